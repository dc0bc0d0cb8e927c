// A paste into the hexadecimal pane read as the bytes it spells: tokens of an even number
// of hexadecimal digits, each optionally after 0x or \x, with spaces, tabs, commas, colons
// and line breaks between them ("DE AD BE EF", "de:ad:be:ef", "0xDE, 0xAD", "\xde\xad",
// "DEADBEEF"). Pure: text in, bytes out.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The bytes, in order; nothing when any part of the text is no such token (an odd digit
// count, a prefix without digits, any other character) or the text holds no token at all.
std::optional<std::vector<std::uint8_t>> parse_hex_paste(std::string_view text);

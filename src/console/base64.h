// Standard base64 with padding (A-Z a-z 0-9 + /, '=' to a multiple of four), as the
// clipboard's escape sequence and the copy as text both send it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

std::string base64_encode(std::span<const std::uint8_t> bytes);
// The length of the encoding of count bytes.
constexpr std::size_t base64_length(std::size_t count) { return (count + 2) / 3 * 4; }

// The selection's bytes as text for the clipboard: uppercase hexadecimal pairs 16 to a
// line, a C array of 12 items a line, or base64 76 characters a line. Lines end in '\n'
// with none after the last. Pure functions: the length of each text is known from the
// byte count alone, so a copy too long for the clipboard is refused before a byte is
// read.
#pragma once
#include <cstdint>
#include <span>
#include <string>

enum class CopyFormat { hex, c_array, base64 };

[[nodiscard]] std::string copy_text(CopyFormat format, std::span<const std::uint8_t> bytes);
// The length of copy_text's text for count bytes.
[[nodiscard]] std::uint64_t copy_text_length(CopyFormat format, std::uint64_t count);
// The words for the format in the bar's note: "hex", "a C array", "base64".
const char* copy_format_words(CopyFormat format);

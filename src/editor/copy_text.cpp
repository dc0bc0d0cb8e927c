/*
 * Turns bytes into hexadecimal, C array or base64 text broken into lines, and works out that
 * text's length from the byte count alone. The copy command checks the length against its limit
 * before it builds the text, so each formula must match its builder character for character. A
 * change to a builder's separators or ending needs the same change in copy_text_length.
 */
#include "editor/copy_text.h"

#include <cstdio>

#include "console/base64.h"
#include "console/hex.h"

namespace {

constexpr std::uint64_t hex_per_line = 16;
constexpr std::uint64_t c_items_per_line = 12;
constexpr std::uint64_t base64_per_line = 76;

std::uint64_t lines_of(std::uint64_t items, std::uint64_t per_line) { return (items + per_line - 1) / per_line; }

// Shared by the builder and the length formula, since the head grows with the digits of count.
std::string c_array_head(std::uint64_t count)
{
    return "unsigned char data[" + std::to_string(count) + "] = {\n";
}

std::string hex_lines(std::span<const std::uint8_t> bytes)
{
    std::string text;
    text.reserve(bytes.size() * 3);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A blank and a line break are one character each, so hex_per_line doesn't affect the
        // length.
        if (i > 0)
            text += i % hex_per_line == 0 ? '\n' : ' ';
        auto digits = hex_byte_text(bytes[i]);
        text.append(digits.data(), 2);
    }
    return text;
}

std::string c_array_lines(std::span<const std::uint8_t> bytes)
{
    std::string text = c_array_head(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            text += i % c_items_per_line == 0 ? "\n" : " ";
        auto digits = hex_byte_text(bytes[i]);
        text += "0x";
        text.append(digits.data(), 2);
        if (i + 1 < bytes.size())
            text += ',';
    }
    return text + "\n};";
}

std::string base64_lines(std::span<const std::uint8_t> bytes)
{
    std::string flat = base64_encode(bytes);
    std::string text;
    text.reserve(flat.size() + flat.size() / base64_per_line);
    for (std::size_t i = 0; i < flat.size(); i += base64_per_line) {
        if (i > 0)
            text += '\n';
        // append stops at the end of flat, so the last line may be shorter.
        text.append(flat, i, base64_per_line);
    }
    return text;
}

}  // namespace

std::string copy_text(CopyFormat format, std::span<const std::uint8_t> bytes)
{
    switch (format) {
    case CopyFormat::hex: return hex_lines(bytes);
    case CopyFormat::c_array: return c_array_lines(bytes);
    case CopyFormat::base64: return base64_lines(bytes);
    }
    return {};
}

std::uint64_t copy_text_length(CopyFormat format, std::uint64_t count)
{
    // The formulas below subtract 1 and would wrap round at zero; an empty array still has its
    // head and "\n};".
    if (count == 0)
        return format == CopyFormat::c_array ? c_array_head(0).size() + 3 : 0;
    switch (format) {
    case CopyFormat::hex: return 3 * count - 1;
    case CopyFormat::c_array:
        // "0xDE," for each item but the last, one blank or line break between items.
        return c_array_head(count).size() + 5 * count - 1 + (count - 1) + 3;
    case CopyFormat::base64: {
        // Padding fills the last group of four: 58 bytes give 80 digits on two lines, 81
        // characters with the break.
        std::uint64_t digits = (count + 2) / 3 * 4;
        return digits + lines_of(digits, base64_per_line) - 1;
    }
    }
    return 0;
}

const char* copy_format_words(CopyFormat format)
{
    switch (format) {
    case CopyFormat::hex: return "hex";
    case CopyFormat::c_array: return "a C array";
    case CopyFormat::base64: return "base64";
    }
    return "";
}

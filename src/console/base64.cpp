/*
 * Packs each three bytes into a 24-bit group written as four 6-bit digits, then pads a shorter
 * tail with '='.
 */
#include "console/base64.h"

std::string base64_encode(std::span<const std::uint8_t> bytes)
{
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve(base64_length(bytes.size()));
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        std::uint32_t group = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6)
            text += digits[(group >> shift) & 0x3F];
    }
    std::size_t left = bytes.size() - i;
    if (left == 0)
        return text;
    // Missing bytes count as zero bits, so a lone 0xFF gives digits 63 and 48, then two pads:
    // "/w==".
    std::uint32_t group = bytes[i] << 16 | (left == 2 ? bytes[i + 1] << 8 : 0);
    text += digits[(group >> 18) & 0x3F];
    text += digits[(group >> 12) & 0x3F];
    text += left == 2 ? digits[(group >> 6) & 0x3F] : '=';
    text += '=';
    return text;
}

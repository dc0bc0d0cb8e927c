// Hexadecimal digits, and the one case rule qob applies to letters: a-z and A-Z, whatever
// the locale, every other byte as it is.
#pragma once
#include <array>
#include <cstdint>

// a-z upper-cased, every other byte as it is.
inline constexpr std::uint8_t upper_case(std::uint8_t c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
}

// 0-9, A-F and a-f.
inline constexpr bool is_hex_digit(std::uint8_t c)
{
    std::uint8_t upper = upper_case(c);
    return (c >= '0' && c <= '9') || (upper >= 'A' && upper <= 'F');
}

// The value 0-15 of a hexadecimal digit of either case.
inline constexpr int hex_digit_value(std::uint8_t digit)
{
    return digit <= '9' ? digit - '0' : upper_case(digit) - 'A' + 10;
}

// The upper-case digit of the low four bits.
inline constexpr char hex_digit(int value) { return "0123456789ABCDEF"[value & 0xF]; }

// A byte as two upper-case digits, as "%02X" writes it, and a terminating 0.
inline constexpr std::array<char, 3> hex_byte_text(std::uint8_t b) { return {hex_digit(b >> 4), hex_digit(b), 0}; }

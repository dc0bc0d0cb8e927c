/*
 * Puts the byte-to-hex helpers through all 256 byte values, so a wrong range limit shows up at the
 * character where it happens.
 */
#include "console/hex.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

TEST(HexTest, DigitsOfEitherCaseAndNothingAroundThem)
{
    std::string digits;
    // The counter is an int because it has to reach 256 to end the loop; a std::uint8_t would wrap
    // from 255 to 0.
    for (int c = 0; c < 256; ++c)
        if (is_hex_digit(static_cast<std::uint8_t>(c)))
            digits += static_cast<char>(c);
    EXPECT_EQ(digits, "0123456789ABCDEFabcdef");
    for (char c : digits)
        EXPECT_EQ(hex_digit(hex_digit_value(static_cast<std::uint8_t>(c))), upper_case(static_cast<std::uint8_t>(c)));
}

TEST(HexTest, UpperCaseTouchesOnlyAToZ)
{
    for (int c = 0; c < 256; ++c) {
        auto b = static_cast<std::uint8_t>(c);
        EXPECT_EQ(upper_case(b), c >= 'a' && c <= 'z' ? c - 32 : c) << c;
    }
}

TEST(HexTest, ByteTextIsTwoUpperCaseDigits)
{
    for (int b = 0; b < 256; ++b) {
        char expected[3];
        std::snprintf(expected, sizeof expected, "%02X", b);
        EXPECT_STREQ(hex_byte_text(static_cast<std::uint8_t>(b)).data(), expected);
    }
}

}  // namespace

/*
 * Tests that key words and their written names convert both ways without loss. A table pins the
 * exact spelling for each sort of key and checks both directions on every row. A sweep over all
 * 16-bit words then relies on the fallback to a hexadecimal number, which gives even words without
 * a key a name that parses. The rest covers texts that must be refused and how GoogleTest prints
 * key words.
 */
#include "platform/key_names.h"

#include <gtest/gtest.h>

#include "support/fixture.h"

namespace qob_test {
namespace {

struct NameCase {
    const char* name;
    KeyWord key;
    const char* text;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

const NameCase name_cases[] = {
    {"alt_with_a_letter", key_alt_f, "Alt+F"},
    {"alt_with_a_digit", 0x7800, "Alt+1"},
    {"alt_with_the_last_key_of_the_digit_row", 0x8300, "Alt+="},
    {"shift_with_an_f_key", key_shift_f3, "Shift+F3"},
    {"an_f_key", key_f10, "F10"},
    {"ctrl_with_a_letter", 0x1E01, "Ctrl+A"},
    {"ctrl_z", key_ctrl_z, "Ctrl+Z"},
    {"ctrl_with_a_key_that_is_no_letter", key_ctrl_2, "Ctrl+2"},
    {"page_down", key_page_down, "PgDn"},
    {"esc", key_esc, "Esc"},
    {"space", key_space, "Space"},
    {"a_small_letter", 0x1E61, "a"},
    {"a_capital", 0x1E41, "A"},
    {"a_sign", 0x0D2B, "+"},
    {"the_keypad_with_numlock", key_keypad_7, "Keypad 7"},
    {"the_keypad_without_numlock", key_keypad_center, "Keypad Center"},
    // Words that no key gives so on a US keyboard go by their number.
    {"a_letter_with_another_keys_scan_code", 0x2A41, "0x2A41"},
    {"a_byte_typed_with_alt_and_the_keypad", 0x00E9, "0x00E9"},
    {"no_key", key_none, "0x0000"},
};

class KeyNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(KeyNames, NameAndParseAgree)
{
    const NameCase& c = GetParam();
    EXPECT_EQ(platform::key_name(c.key), c.text);
    // Comparing optionals makes a text that fails to parse an ordinary mismatch, with no empty
    // value read.
    EXPECT_EQ(platform::parse_key_name(c.text), std::optional<KeyWord>(c.key));
}

INSTANTIATE_TEST_SUITE_P(KeyNamesTest, KeyNames, ::testing::ValuesIn(name_cases), case_name<NameCase>);

// The counter is wider than 16 bits so that it can pass 0xFFFF and end the loop. Asserting stops
// at the first bad word instead of reporting thousands.
TEST(KeyNamesTest, EveryKeyWordComesBackFromItsName)
{
    for (unsigned word = 0; word <= 0xFFFF; ++word) {
        KeyWord key = static_cast<KeyWord>(word);
        std::string name = platform::key_name(key);
        std::optional<KeyWord> back = platform::parse_key_name(name);
        ASSERT_TRUE(back.has_value()) << name;
        ASSERT_EQ(static_cast<unsigned>(*back), word) << name;
    }
}

// Near misses: parsing respects case, allows no trailing blank, and takes a number only with
// exactly four hex digits, so both 0x123 and 0x12345 fail.
TEST(KeyNamesTest, TextsThatNameNoKey)
{
    for (const char* text : {"", " ", "Alt+", "Ctrl+", "Ctrl+1", "Ctrl+J", "alt+f", "Alt+;", "Keypad", "F13", "0x",
                             "0x123", "0x12345", "0x12G4", "Enter "})
        EXPECT_FALSE(platform::parse_key_name(text).has_value()) << '"' << text << '"';
}

// The vector shows that the names also appear inside containers, as in the decoder's key lists.
TEST(KeyNamesTest, AKeyWordInAFailedTestPrintsByName)
{
    EXPECT_EQ(::testing::PrintToString(key_alt_f), "Alt+F");
    EXPECT_EQ(::testing::PrintToString(std::vector<KeyWord>{key_esc, char_key('x')}), "{ Esc, x }");
}

}  // namespace
}  // namespace qob_test

/*
 * Checks that parse_hex_paste reads pasted hex digits in several notations and gives no bytes at
 * all when some part of the text doesn't fit. A table pairs each text with its expected result,
 * and one parameterized test compares the two for every row.
 */
#include "editor/hex_paste.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct HexCase {
    const char* name;
    std::string text;
    // Without a value the text must be refused, which differs from an empty list of bytes.
    std::optional<Bytes> bytes;
};

const Bytes deadbeef{0xDE, 0xAD, 0xBE, 0xEF};

// Digits must pair up within each run: "DE A BE" is refused for its lone A, though DE and BE are
// whole.
const HexCase hex_cases[] = {
    {"run_of_digits", "DEADBEEF", deadbeef},
    {"spaced_pairs", "DE AD BE EF", deadbeef},
    {"colons_lower_case", "de:ad:be:ef", deadbeef},
    {"c_style", "0xDE, 0xAD,\t0XBE,0xef", deadbeef},
    {"escaped_without_separators", "\\xde\\xad\\xBE\\xEF", deadbeef},
    {"prefix_on_a_longer_run", "0xDEAD 0xBEEF", deadbeef},
    {"lines_with_cr_lf_and_trailing_break", "DE AD\r\nBE\rEF\n", deadbeef},
    {"one_byte", "  7f  ", Bytes{0x7F}},
    {"odd_digit_count", "DE A BE", std::nullopt},
    {"odd_run", "DEADBEE", std::nullopt},
    {"prefix_alone", "DE 0x AD", std::nullopt},
    {"not_a_digit", "DE AG", std::nullopt},
    {"other_separator", "DE-AD", std::nullopt},
    {"text", "hello", std::nullopt},
    {"nothing_but_separators", " ,\r\n", std::nullopt},
    {"empty", "", std::nullopt},
    {"backslash_without_x", "DE\\AD", std::nullopt},
};

class HexPaste : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexPaste, ReadsTheBytesOrRefusesWhole) { EXPECT_EQ(parse_hex_paste(GetParam().text), GetParam().bytes); }

INSTANTIATE_TEST_SUITE_P(Forms, HexPaste, ::testing::ValuesIn(hex_cases), qob_test::case_name<HexCase>);

}  // namespace

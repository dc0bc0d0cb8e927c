/*
 * Checks evaluate_expression against a table of texts, each paired with the status it must give
 * and the value or reason that goes with that status. gtest turns each row into a test of its own,
 * so a wrong row fails under its own name while the others still run. The rows share one pair of
 * name values, 0x1234 and 1000, and those that use pos or len are written against them.
 */
#include "entry/expression.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The name becomes part of a gtest test name, so it must be unique in the table and hold only
// letters, digits and underscores. The column that doesn't belong to the row's status is filler
// and is not compared.
struct ExpressionCase {
    const char* name;
    const char* text;
    ExpressionStatus status;
    std::uint64_t value;  // with status value
    const char* reason;   // with status error
};
// gtest finds this through the argument's namespace, so it must stay beside ExpressionCase. A
// failing row is then printed by name, not as the raw bytes of the struct.
void PrintTo(const ExpressionCase& c, std::ostream* os) { *os << c.name; }

constexpr ExpressionStatus V = ExpressionStatus::value;
constexpr ExpressionStatus E = ExpressionStatus::error;
constexpr ExpressionStatus N = ExpressionStatus::empty;
// 2^64-1, or 18446744073709551615. Unary minus wraps to it from 1, so "-1 >> 60" keeps the top
// four one bits and gives 15.
constexpr std::uint64_t all_ones = ~std::uint64_t{0};

// Precedence rows work by giving another number under another grouping: "6 ^ 3 & 1" is 6 ^ 1 = 7,
// while (6 ^ 3) & 1 would be 1. "-2*3" overflows because -2 is already 2^64-2 when it is
// multiplied.
const ExpressionCase cases[] = {
    {"Empty", "", N, 0, nullptr},
    {"OnlyBlanks", "   ", N, 0, nullptr},
    {"Decimal", "496", V, 496, nullptr},
    {"HexPrefix", "0x1F0", V, 0x1F0, nullptr},
    {"HexPrefixUpperCase", "0X1f0", V, 0x1F0, nullptr},
    {"HexSuffix", "1F0h", V, 0x1F0, nullptr},
    {"HexSuffixStartingWithZero", "0FFH", V, 0xFF, nullptr},
    {"HexSuffixBeatsBinaryPrefix", "0b1h", V, 0xB1, nullptr},
    {"Octal", "0o17", V, 15, nullptr},
    {"Binary", "0b1010", V, 10, nullptr},
    {"Character", "'A'", V, 65, nullptr},
    {"QuoteCharacter", "'''", V, 39, nullptr},
    {"CharacterBeyondAscii", "'\xE9'", V, 0xE9, nullptr},
    {"Names", "pos + len", V, 0x1234 + 1000, nullptr},
    {"NamesIgnoreCase", "POS*2", V, 0x1234 * 2, nullptr},
    {"Largest", "18446744073709551615", V, all_ones, nullptr},
    {"LargestHex", "0xFFFFFFFFFFFFFFFF", V, all_ones, nullptr},
    // C's precedence: * over +, + over <<, << over &, & over ^, ^ over |.
    {"MultiplyBeforeAdd", "2+3*4", V, 14, nullptr},
    {"AddBeforeShift", "1<<2+1", V, 8, nullptr},
    {"ShiftBeforeAnd", "0xFF & 1 << 4", V, 0x10, nullptr},
    {"AndBeforeXor", "6 ^ 3 & 1", V, 7, nullptr},
    {"XorBeforeOr", "1 | 3 ^ 3", V, 1, nullptr},
    {"LeftToRight", "100 - 10 - 1", V, 89, nullptr},
    {"DivideLeftToRight", "100 / 10 / 5", V, 2, nullptr},
    {"Parentheses", "(2+3)*4", V, 20, nullptr},
    {"Remainder", "17 % 5", V, 2, nullptr},
    {"ShiftRight", "0x100 >> 4", V, 0x10, nullptr},
    {"Complement", "~0", V, all_ones, nullptr},
    {"UnaryMinusIsTwosComplement", "-1", V, all_ones, nullptr},
    {"UnaryBindsTighterThanShift", "-1 >> 60", V, 15, nullptr},
    {"NegativeTimesIsOverflow", "-2*3", E, 0, "overflow"},
    {"Blanks", "  ( 1 +2 ) ", V, 3, nullptr},
    // Faults in arithmetic.
    {"DivisionByZero", "5/0", E, 0, "division by zero"},
    {"RemainderByZero", "5%(3-3)", E, 0, "division by zero"},
    {"AddOverflows", "0xFFFFFFFFFFFFFFFF + 1", E, 0, "overflow"},
    {"MultiplyOverflows", "0x100000000 * 0x100000000", E, 0, "overflow"},
    {"ShiftLosesBits", "3 << 63", E, 0, "overflow"},
    {"ShiftTooFar", "1 << 64", E, 0, "shift of 64 or more"},
    {"ShiftRightTooFar", "1 >> 64", E, 0, "shift of 64 or more"},
    {"BelowZero", "3 - 5", E, 0, "below zero"},
    {"LiteralTooLarge", "18446744073709551616", E, 0, "overflow"},
    {"HexLiteralTooLarge", "0x10000000000000000", E, 0, "overflow"},
    // Malformed text.
    {"TrailingOperator", "1 +", E, 0, "missing number"},
    {"LeadingOperator", "* 2", E, 0, "missing number"},
    {"MissingParenthesis", "(1+2", E, 0, "missing )"},
    {"UnmatchedParenthesis", "1+2)", E, 0, "unmatched )"},
    {"EmptyParentheses", "()", E, 0, "missing number"},
    {"UnknownName", "foo + 1", E, 0, "unknown name"},
    {"HexDigitsWithoutSuffixOrPrefix", "FF", E, 0, "unknown name"},
    {"HexSuffixStartingWithALetter", "FFh", E, 0, "unknown name"},
    {"BadDecimal", "12z", E, 0, "bad number"},
    {"BadBinaryDigit", "0b102", E, 0, "bad number"},
    {"BadOctalDigit", "0o8", E, 0, "bad number"},
    {"PrefixWithoutDigits", "0x", E, 0, "bad number"},
    {"UnknownPrefix", "0q12", E, 0, "bad number"},
    {"UnclosedQuote", "'A", E, 0, "missing '"},
    {"TwoCharacters", "'AB'", E, 0, "missing '"},
    {"LoneLessThan", "1 < 2", E, 0, "unexpected character"},
    {"TwoNumbers", "1 2", E, 0, "unexpected character"},
    // A malformed tail wins over a fault met on the way: the user is still typing.
    {"SyntaxBeforeArithmetic", "1/0 +", E, 0, "missing number"},
};

class ExpressionTest : public ::testing::TestWithParam<ExpressionCase> {};

TEST_P(ExpressionTest, Evaluates)
{
    const ExpressionCase& c = GetParam();
    ExpressionResult result = evaluate_expression(c.text, ExpressionNames{0x1234, 1000});
    // A wrong status ends the test here, so value and reason are compared only once the status is
    // known to match. The message carries the evaluator's reason, with an empty text in place of
    // null.
    ASSERT_EQ(result.status, c.status) << (result.reason ? result.reason : "");
    if (c.status == V) {
        EXPECT_EQ(result.value, c.value);
    }
    if (c.status == E) {
        // Compares the characters, not the pointers, so the wording of a reason is part of what
        // the table pins down.
        EXPECT_STREQ(result.reason, c.reason);
    }
}

// Without the lambda gtest would number the rows; with it, a filter can pick one, such as
// Table/ExpressionTest.Evaluates/Octal.
INSTANTIATE_TEST_SUITE_P(Table, ExpressionTest, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

#include "search/matcher.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "console/hex.h"

namespace {

std::size_t first_match_by_hand(const std::vector<std::uint8_t>& bytes, std::size_t starts,
                                const std::vector<std::uint8_t>& pattern, bool fold)
{
    for (std::size_t s = 0; s < starts && s + pattern.size() <= bytes.size(); ++s) {
        std::size_t j = 0;
        while (j < pattern.size() &&
               (fold ? upper_case(bytes[s + j]) == upper_case(pattern[j]) : bytes[s + j] == pattern[j]))
            ++j;
        if (j == pattern.size())
            return s;
    }
    return no_match;
}

TEST(MatcherTest, AgreesWithAByteByByteSearchOnEverySizeAndStartLimit)
{
    // Few distinct bytes, so that the 16- and 64-start steps meet partial and full
    // matches in every lane and at every tail length.
    static constexpr std::uint8_t alphabet[] = {'q', 'Q', 'z', 0xF1, 0xD1, '1'};
    std::mt19937 random(42);
    for (int round = 0; round < 20000; ++round) {
        std::vector<std::uint8_t> bytes(random() % 300);
        for (auto& b : bytes)
            b = alphabet[random() % 4 + (round % 3)];
        std::vector<std::uint8_t> pattern(1 + random() % 20);
        for (auto& b : pattern)
            b = alphabet[random() % 4 + (round % 3)];
        bool fold = random() % 2 == 1;
        std::size_t starts = random() % 320;
        PatternMatcher matcher =
            make_matcher(exact_pattern(pattern.data(), pattern.size(), fold ? CaseRule::either_case : CaseRule::exact));
        ASSERT_EQ(find_match(matcher, bytes.data(), bytes.size(), starts),
                  first_match_by_hand(bytes, starts, pattern, fold))
            << "round " << round;
    }
}

struct RuleCase {
    const char* text;
    const char* pattern;
    bool fold;
    std::size_t expected;
};

TEST(MatcherTest, OnlyTheLettersAToZFoldUnderTheEitherCaseRule)
{
    const RuleCase cases[] = {
        {"xxABCxx", "abc", true, 2},     {"xxaBcxx", "ABC", true, 2},   {"xxABCxx", "abc", false, no_match},
        {"xxabcxx", "abc", false, 2},    {"@[`{", "`", true, 2},        {"@[`{", "{", true, 3},
        {"\xC1\xE1", "\xE1", true, 1},   {"\xC1\xE1", "\xC1", true, 0}, {"a", "ab", true, no_match},
        {"xyz\xE1", "\xC1", true, no_match},
    };
    for (const RuleCase& c : cases) {
        std::vector<std::uint8_t> text(c.text, c.text + std::char_traits<char>::length(c.text));
        PatternMatcher matcher = make_matcher(exact_pattern(reinterpret_cast<const std::uint8_t*>(c.pattern),
                                                            std::char_traits<char>::length(c.pattern),
                                                            c.fold ? CaseRule::either_case : CaseRule::exact));
        EXPECT_EQ(find_match(matcher, text.data(), text.size(), text.size()), c.expected) << c.text << " / " << c.pattern;
    }
}

}  // namespace

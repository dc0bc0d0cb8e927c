/*
 * Searches small byte strings with find_match and find_last_match and holds the answers against
 * plain loops or against offsets written into tables. A Pattern is built first, make_matcher turns
 * it into a PatternMatcher, and that is run over the bytes with a count of starts, the offsets at
 * which a match may begin. The parameterised cases go through this once for each vector unit,
 * which SetUp puts into the shared matcher_settings before a matcher is made. Random cases use
 * fixed seeds, so a failing round can be met again by its number.
 */
#include "search/matcher.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/hex.h"

namespace {

// Two limits hold: a match must begin below starts and end within the bytes. With 10 bytes and a
// pattern of 3, starts 5 lets it begin at 0 to 4, and starts 320 at 0 to 7.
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

// Each vector unit the matcher may use, the widest first; those the processor lacks
// fall back to the next, so every path is run on any machine.
class VectorMatcherTest : public ::testing::TestWithParam<VectorUnit> {
protected:
    void SetUp() override { matcher_settings.widest = GetParam(); }
    // The settings outlive a test, so without this the plain TEST cases could run under the last
    // unit chosen here.
    void TearDown() override { matcher_settings = {}; }
};

INSTANTIATE_TEST_SUITE_P(EveryVectorUnit, VectorMatcherTest,
                         ::testing::Values(VectorUnit::avx512, VectorUnit::avx2, VectorUnit::portable));

TEST_P(VectorMatcherTest, AgreesWithAByteByByteSearchOnEverySizeAndStartLimit)
{
    // Few distinct bytes, so that the 16- and 64-start steps meet partial and full
    // matches in every lane and at every tail length.
    static constexpr std::uint8_t alphabet[] = {'q', 'Q', 'z', 0xF1, 0xD1, '1'};
    std::mt19937 random(42);
    for (int round = 0; round < 20000; ++round) {
        std::vector<std::uint8_t> bytes(random() % 300);
        // Four neighbours of the six, moved along by the round. q and Q fold together; F1 and D1
        // differ in the same bit, 0x20, but are no letters and have to stay apart.
        for (auto& b : bytes)
            b = alphabet[random() % 4 + (round % 3)];
        std::vector<std::uint8_t> pattern(1 + random() % 20);
        for (auto& b : pattern)
            b = alphabet[random() % 4 + (round % 3)];
        bool fold = random() % 2 == 1;
        // May be 0, which must find nothing, or greater than the number of bytes, where their end
        // is the limit.
        std::size_t starts = random() % 320;
        PatternMatcher matcher =
            make_matcher(exact_pattern(pattern.data(), pattern.size(), fold ? CaseRule::either_case : CaseRule::exact));
        ASSERT_EQ(find_match(matcher, bytes.data(), bytes.size(), starts),
                  first_match_by_hand(bytes, starts, pattern, fold))
            << "round " << round;
    }
}

// Both strings are measured up to their first zero byte, so a case here cannot hold a 00; MaskCase
// has a std::string for that.
struct RuleCase {
    const char* text;
    const char* pattern;
    bool fold;
    std::size_t expected;
};

TEST(MatcherTest, OnlyTheLettersAToZFoldUnderTheEitherCaseRule)
{
    // @ and `, like [ and {, differ in bit 0x20 as the two cases of a letter do, yet are no
    // letters: the ` has to be found at 2, not at the @ at 0.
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

// A pattern written as its Byte line shows it: two digits a byte, ? for one unknown.
Pattern pattern_of(const char* line, CaseRule rule)
{
    Pattern p;
    p.case_rule = rule;
    for (const char* c = line; c[0] != 0 && c[1] != 0; c += c[2] == ' ' ? 3 : 2) {
        std::uint8_t value = 0, known = 0;
        for (int d = 0; d < 2; ++d) {
            // An unknown digit leaves 0 in both halves: 6? becomes value 60 with known F0, and ?D
            // becomes 0D with 0F.
            value <<= 4;
            known <<= 4;
            if (c[d] != '?') {
                value |= static_cast<std::uint8_t>(hex_digit_value(static_cast<std::uint8_t>(c[d])));
                known |= 0xF;
            }
        }
        p.bytes[p.length] = value;
        p.known[p.length++] = known;
        if (c[2] == 0)
            break;
    }
    return p;
}

struct MaskCase {
    const char* name;
    std::string text;
    const char* pattern;  // as the Byte line shows it
    CaseRule rule;
    std::size_t expected;
};

TEST(MatcherTest, MaskedBytesMatchOnTheirKnownDigitAsTheyStand)
{
    // In the near misses eight A's fail on the closing 42, and with a B at offset 8 the match
    // begins at 1. Ten bytes ending in 01 meet the eight of zeros_then_one at 2. M is 4D, so 6?
    // passes it by even where case is ignored, since a half-known byte is not folded.
    constexpr CaseRule exact = CaseRule::exact, either = CaseRule::either_case;
    const MaskCase cases[] = {
        {"any_byte", "\xDE\x01\xBE\xEF", "DE ?? BE EF", exact, 0},
        {"any_byte_not_a_missing_one", "\xDE\xBE\xEF", "DE ?? BE EF", exact, no_match},
        {"high_digit", "xx\x6D", "6?", exact, 2},
        {"low_digit", "xx\x4D", "?D", exact, 2},
        {"high_digit_is_not_folded", "M", "6?", either, no_match},
        {"high_digit_as_it_stands", "m", "6?", either, 0},
        {"a_whole_letter_folds_beside_a_mask", "xMz", "6D ??", either, 1},
        {"a_whole_letter_beside_a_mask_without_folding", "xMz", "6D ??", exact, no_match},
        {"only_masks_match_at_once", "abc", "?? ??", exact, 0},
        {"only_masks_longer_than_the_text", "a", "?? ??", exact, no_match},
        {"a_nibble_after_a_near_miss", "AAAAAAAA", "41 ?? 41 41 41 41 41 42", exact, no_match},
        {"a_nibble_after_a_near_miss_found", "AAAAAAAAB", "41 ?? 41 41 41 41 41 42", exact, 1},
        {"zeros_then_one", std::string(9, '\0') + "\x01", "00 00 00 00 00 00 00 01", exact, 2},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.name);
        PatternMatcher matcher = make_matcher(pattern_of(c.pattern, c.rule));
        auto bytes = reinterpret_cast<const std::uint8_t*>(c.text.data());
        EXPECT_EQ(find_match(matcher, bytes, c.text.size(), c.text.size()), c.expected);
    }
}

// The reference: each pattern byte compared by hand.
bool byte_by_hand(std::uint8_t b, std::uint8_t p, std::uint8_t known, bool fold)
{
    // Folding is for wholly known bytes; with known 00 both sides become 0 and the byte always
    // matches.
    if (known != 0xFF)
        return (b & known) == (p & known);
    return fold ? upper_case(b) == upper_case(p) : b == p;
}

TEST_P(VectorMatcherTest, MaskedPatternsAgreeWithAByteByByteSearchBothWays)
{
    // Bytes that differ in one digit, one bit or one case, so that masks, folding and
    // anchors meet near-misses everywhere.
    static constexpr std::uint8_t alphabet[] = {'m', 'M', 'm' ^ 0x10, 0x6E, 0xE6, 0x00};
    static constexpr std::uint8_t masks[] = {0xFF, 0xFF, 0xF0, 0x0F, 0x00};
    std::mt19937 random(7);
    for (int round = 0; round < 20000; ++round) {
        std::vector<std::uint8_t> bytes(random() % 400);
        for (auto& b : bytes)
            b = alphabet[random() % 6];
        Pattern p;
        p.length = 1 + random() % 20;
        p.case_rule = random() % 2 == 1 ? CaseRule::either_case : CaseRule::exact;
        for (std::size_t j = 0; j < p.length; ++j) {
            p.known[j] = masks[random() % 5];
            p.bytes[j] = alphabet[random() % 6] & p.known[j];
        }
        std::size_t starts = random() % 420;
        std::size_t first = no_match, last = no_match;
        for (std::size_t s = 0; s < starts && s + p.length <= bytes.size(); ++s) {
            bool all = true;
            for (std::size_t j = 0; all && j < p.length; ++j)
                all = byte_by_hand(bytes[s + j], p.bytes[j], p.known[j], p.case_rule == CaseRule::either_case);
            if (all) {
                // One pass gives both answers: first is set once, last is overwritten by each
                // later match.
                first = first == no_match ? s : first;
                last = s;
            }
        }
        PatternMatcher matcher = make_matcher(p);
        ASSERT_EQ(find_match(matcher, bytes.data(), bytes.size(), starts), first) << "round " << round;
        ASSERT_EQ(find_last_match(matcher, bytes.data(), bytes.size(), starts), last) << "round " << round;
    }
}

TEST_P(VectorMatcherTest, OneMatchInALongRunOfMissesIsFoundWhereverItLies)
{
    // Bytes that never start a match, so that only the planted one passes the anchors:
    // every position of it is met in each of the steps that are screened together, at
    // the screens' edges, and in the starts left over after them, both ways.
    const std::string word = "Qob-8";
    for (CaseRule rule : {CaseRule::exact, CaseRule::either_case}) {
        PatternMatcher matcher = make_matcher(exact_pattern(reinterpret_cast<const std::uint8_t*>(word.data()),
                                                            word.size(), rule));
        for (std::size_t size : {300u, 700u}) {
            for (std::size_t at = 0; at + word.size() <= size; ++at) {
                std::vector<std::uint8_t> bytes(size);
                // The filler shares Qob- with the word but has no 8, so the planted word's last
                // byte is the one place where a match can end.
                for (std::size_t i = 0; i < size; ++i)
                    bytes[i] = "Qob-7q0B"[i % 8];
                std::copy(word.begin(), word.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
                EXPECT_EQ(find_match(matcher, bytes.data(), size, size), at) << size << " at " << at;
                EXPECT_EQ(find_last_match(matcher, bytes.data(), size, size), at) << size << " at " << at;
                // With starts equal to at, the offsets 0 to at - 1 are allowed and the word begins
                // just past them; at 0 no start is left.
                EXPECT_EQ(find_match(matcher, bytes.data(), size, at), no_match) << size << " below " << at;
                EXPECT_EQ(find_last_match(matcher, bytes.data(), size, at), no_match) << size << " below " << at;
            }
        }
    }
}

}  // namespace

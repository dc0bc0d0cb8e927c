// The finder's counts against a plain loop over every shift, with OTHER's bytes cut at
// both ends and windows of every length round the words of 8 bytes; and its choice.
#include "search/shift_finder.h"

#include <gtest/gtest.h>

#include <random>

namespace qob_test {
namespace {

TEST(ShiftFinder, CountsMatchAPlainLoop)
{
    std::mt19937 random(37);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        std::size_t w = random() % 40;
        std::size_t shifts = 1 + random() % 50;
        std::vector<std::uint8_t> window(w), other(shifts - 1 + w);
        for (auto& b : window)
            b = static_cast<std::uint8_t>(random() % 3);
        for (auto& b : other)
            b = static_cast<std::uint8_t>(random() % 3);
        std::size_t to = random() % (other.size() + 1);
        std::size_t from = random() % (to + 1);
        auto counts = count_agreements(window, other, from, to, shifts);
        for (std::size_t k = 0; k < shifts; ++k) {
            std::uint32_t plain = 0;
            for (std::size_t i = 0; i < w; ++i)
                plain += i + k >= from && i + k < to && window[i] == other[i + k] ? 1 : 0;
            EXPECT_EQ(counts[k], plain) << k;
        }
    }
}

TEST(ShiftFinder, PicksTheHighestNearestThenHigherBeyondTheMargin)
{
    struct Case {
        std::vector<std::uint32_t> counts;
        std::size_t current;
        std::uint32_t margin;
        std::size_t index;
    } cases[] = {
        {{1, 9, 3, 9, 2}, 2, 0, 3},   // tie at equal distance: the higher
        {{1, 9, 3, 2, 9}, 2, 0, 1},   // tie: the nearer
        {{1, 9, 3, 2, 9}, 3, 0, 4},
        {{1, 9, 5, 2, 2}, 2, 4, 1},   // beats it by the margin
        {{1, 9, 6, 2, 2}, 2, 4, 2},   // by less: the current stays
        {{7, 7, 7}, 1, 0, 1},         // all equal: the current
    };
    for (const Case& c : cases)
        EXPECT_EQ(pick_shift(c.counts, c.current, c.margin).index, c.index);
}

}  // namespace
}  // namespace qob_test

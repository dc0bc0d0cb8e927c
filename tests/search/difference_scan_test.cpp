// The compare's scan against a plain walk over both files: random pairs with runs around
// the scan's block edges, OTHER shorter or longer, pending changes that make and unmake
// differences, on every thread count; Alt+D's and Alt+Shift+D's targets from cursors on
// both sides of run edges must be the walk's.
#include <algorithm>
#include <random>

#include "document/other_file.h"
#include "search/difference_from_cursor.h"
#include "search/difference_runs.h"
#include "search/file_scan.h"
#include "window/page.h"
#include "support/fixture.h"

namespace qob_test {
namespace {

// Run edges and cursors below are put within 2 bytes of multiples of this, 262144, so it has to
// follow the scan's own block size or the edges are no longer met.
constexpr std::size_t block = 256 * 1024;

struct Pair {
    std::vector<std::uint8_t> shown;  // FILE with the changes laid over
    std::vector<std::uint8_t> other;
};

// A byte past OTHER's end counts as different, so a shorter OTHER gives a run up to FILE's end;
// OTHER's surplus bytes are never looked at. With 5 bytes shown, 3 in OTHER and a difference at 1,
// the starts are 1 and 3.
std::vector<std::uint64_t> plain_run_starts(const Pair& pair)
{
    auto differs = [&](std::size_t i) { return i >= pair.other.size() || pair.shown[i] != pair.other[i]; };
    std::vector<std::uint64_t> starts;
    for (std::size_t i = 0; i < pair.shown.size(); ++i)
        if (differs(i) && (i == 0 || !differs(i - 1)))
            starts.push_back(i);
    return starts;
}

class DifferenceScanTest : public QobTest {
protected:
    // FILE of random bytes; OTHER a copy with runs flipped near the block edges and at
    // random, cut short or run on; then pending changes on FILE.
    Pair make_pair(std::mt19937& random, int round)
    {
        // May come out as 0, so the loops below test for it before taking a remainder by it, and
        // the caller skips an empty pair.
        std::size_t size = block * (random() % 4) + random() % 3000;
        auto file = pattern_bytes(size, static_cast<std::uint32_t>(round + 1));
        auto other = file;
        int runs = static_cast<int>(random() % 12);
        for (int r = 0; r < runs && size > 0; ++r) {
            // For block 0 the sum may fall below 0 and wrap to a huge number; the loop below then
            // starts past its limit and flips nothing.
            std::size_t at = r % 2 == 0 ? block * (random() % 4) + random() % 5 - 2 : random() % size;
            std::size_t length = random() % 3 == 0 ? 1 + random() % 600000 : 1 + random() % 4;
            // XOR with 1 to 255 always changes a byte, but a later run across it may change it
            // back, so the expected starts are worked out from the bytes.
            for (std::size_t i = at; i < std::min(at + length, size); ++i)
                other[i] = static_cast<std::uint8_t>(other[i] ^ (1 + random() % 255));
        }
        if (round % 3 == 1)
            other.resize(random() % (size + 1));
        // Up to 4999 bytes more, which must add no run because FILE has ended by then.
        if (round % 3 == 2)
            other.resize(size + random() % 5000, 0x5A);
        auto path = make_file(file, "file.bin");
        EXPECT_EQ(open_other_file(make_file(other, "other.bin").c_str()), 0);
        open_editor(path);
        for (int c = 0; c < 20 && size > 0; ++c) {
            std::size_t at = random() % size;
            // Even tries aim for OTHER's byte at that place, which unmakes a difference if there
            // was one; odd tries take a random byte, which mostly makes one.
            std::uint8_t value = at < other.size() && c % 2 == 0 ? other[at] : static_cast<std::uint8_t>(random());
            // Each place is changed once at most, so the old byte given to add_change is still the
            // one on disk.
            if (value != file[at] && change_at(at) == nullptr) {
                add_change(at, file[at], value);
                file[at] = value;
            }
        }
        return {file, other};
    }
};

TEST_F(DifferenceScanTest, NextAndPreviousRunStartsAgreeWithThePlainWalk)
{
    std::mt19937 random(28);
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        reset_all_state();
        // Thread counts go round in 8 and OTHER's three forms in 3, so 24 of the 30 rounds already
        // meet each count with each form.
        scan_settings.threads = 1 + static_cast<std::size_t>(round) % 8;
        Pair pair = make_pair(random, round);
        if (pair.shown.empty())
            continue;
        auto starts = plain_run_starts(pair);
        for (int k = 0; k < 8; ++k) {
            std::uint64_t cursor = k % 2 == 0 && !starts.empty() ? starts[random() % starts.size()] + random() % 3 - 1
                                                                 : block * (random() % 4) + random() % 5 - 2;
            // Start 0 less 1 wraps to the largest 64-bit number, and this brings it, like a block
            // edge past the end, back to FILE's last byte.
            cursor = std::min<std::uint64_t>(cursor, pair.shown.size() - 1);
            SCOPED_TRACE(cursor);
            place_cursor_on(static_cast<std::uint32_t>(cursor));
            CompareResult next = find_difference_from_cursor(SearchDirection::forward);
            CompareResult previous = find_difference_from_cursor(SearchDirection::backward);
            EXPECT_EQ(next.file_end, pair.shown.size());
            if (starts.empty()) {
                EXPECT_EQ(next.outcome, CompareOutcome::none);
                EXPECT_EQ(previous.outcome, CompareOutcome::none);
                continue;
            }
            // A start under the cursor is not its own next. With starts 10 and 50, cursor 10 gives
            // 50 as found, and cursor 50 gives 10 as wrapped.
            auto after = std::upper_bound(starts.begin(), starts.end(), cursor);
            EXPECT_EQ(next.outcome, after != starts.end() ? CompareOutcome::found : CompareOutcome::wrapped);
            EXPECT_EQ(next.offset, after != starts.end() ? *after : starts.front());
            // Strictly before, so from inside a run the target is that run's own start: with
            // starts 10 and 50, cursor 30 gives 10, and cursor 10 wraps to 50.
            auto before = std::lower_bound(starts.begin(), starts.end(), cursor);
            EXPECT_EQ(previous.outcome, before != starts.begin() ? CompareOutcome::found : CompareOutcome::wrapped);
            EXPECT_EQ(previous.offset, before != starts.begin() ? *(before - 1) : starts.back());
        }
        if (HasFailure())
            return;
    }
}

// With one run only, its first byte under the cursor, Alt+Shift+D finds nothing before
// it and wraps round onto it, wherever it stands against the scan's blocks.
TEST_F(DifferenceScanTest, APreviousFromTheOnlyRunsStartWrapsOntoIt)
{
    // In turn: inside the first block, on the first byte of the second and of the third, and one
    // past an edge, where the equal byte that makes it a start is itself a block's first.
    for (std::uint64_t start : {std::uint64_t{700}, std::uint64_t{block}, std::uint64_t{2 * block}, std::uint64_t{block + 1}}) {
        SCOPED_TRACE(start);
        reset_all_state();
        auto file = pattern_bytes(3 * block);
        auto other = file;
        for (std::uint64_t i = start; i < start + 10; ++i)
            other[i] ^= 0x11;
        ASSERT_EQ(open_other_file(make_file(other, "other.bin").c_str()), 0);
        open_editor(make_file(file, "file.bin"));
        place_cursor_on(static_cast<std::uint32_t>(start));
        CompareResult previous = find_difference_from_cursor(SearchDirection::backward);
        EXPECT_EQ(previous.outcome, CompareOutcome::wrapped);
        EXPECT_EQ(previous.offset, start);
    }
}

// The block functions on their own: every run start in a stretch, from either end,
// against the same walk, with words of 8 bytes met at every alignment.
TEST(DifferenceRuns, FirstAndLastRunStartsMatchTheWalk)
{
    std::mt19937 random(7);
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        std::size_t count = 1 + random() % 70;
        Pair pair{pattern_bytes(count, static_cast<std::uint32_t>(round)), {}};
        pair.other = pair.shown;
        for (std::size_t i = 0; i < count; ++i)
            if (random() % 4 == 0)
                pair.other[i] ^= 0x80;
        pair.other.resize(round % 2 == 0 ? count : random() % (count + 1));
        ByteStretch stretch{pair.shown.data(), pair.other.data(), count, pair.other.size()};
        auto starts = plain_run_starts(pair);
        // from is at least 1, since whether a byte starts a run depends on the one before it. It
        // may equal count, which leaves nothing to find.
        std::size_t from = 1 + random() % count;
        std::size_t to = from + random() % count;
        auto first = std::lower_bound(starts.begin(), starts.end(), from);
        EXPECT_EQ(first_run_start(stretch, from), first != starts.end() ? *first : no_run);
        auto last = std::upper_bound(starts.begin(), starts.end(), to);
        // The last start up to to may still lie before from: with starts 3 and 9, from 5 and to 8
        // it is 3, and the answer has to be no_run.
        bool in_range = last != starts.begin() && *(last - 1) >= from;
        EXPECT_EQ(last_run_start(stretch, from, to), in_range ? *(last - 1) : no_run);
    }
}

// Under a shift S FILE's byte i meets OTHER's byte i + S, and differs where that lies
// outside OTHER.
std::vector<std::uint64_t> plain_run_starts(const Pair& pair, std::int64_t shift)
{
    auto differs = [&](std::size_t i) {
        // Signed, so that a place before OTHER's start shows as negative: under shift -2 FILE's
        // bytes 0 and 1 meet nothing and a run starts at 0.
        std::int64_t at = static_cast<std::int64_t>(i) + shift;
        return at < 0 || at >= static_cast<std::int64_t>(pair.other.size()) ||
               pair.shown[i] != pair.other[static_cast<std::size_t>(at)];
    };
    std::vector<std::uint64_t> starts;
    for (std::size_t i = 0; i < pair.shown.size(); ++i)
        if (differs(i) && (i == 0 || !differs(i - 1)))
            starts.push_back(i);
    return starts;
}

// OTHER is FILE with bytes put in and taken out at random places, across the blocks'
// edges; the shifts are the ones that line its parts up, negative ones, 0, and ones
// that put FILE wholly before or past OTHER.
TEST_F(DifferenceScanTest, RunStartsUnderAShiftAgreeWithThePlainWalk)
{
    std::mt19937 random(37);
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        reset_all_state();
        scan_settings.threads = 1 + static_cast<std::size_t>(round) % 4;
        std::size_t size = block * (random() % 3) + random() % 3000 + 1;
        auto file = pattern_bytes(size, static_cast<std::uint32_t>(round + 100));
        std::vector<std::uint8_t> other = file;
        // The third puts FILE's last byte at -6, so no byte meets OTHER and the one run starts at
        // 0; the size plus 3 added below does the same past OTHER's end.
        std::vector<std::int64_t> shifts = {0, -1, -static_cast<std::int64_t>(size) - 5};
        // Bytes put in less bytes taken out so far, which is the shift for FILE's bytes past the
        // edits: 10 in and then 4 out give the shifts 10 and 6.
        std::int64_t lined_up = 0;
        for (int edit = 0; edit < 3; ++edit) {
            std::size_t at = random() % other.size();
            std::size_t length = 1 + random() % 40;
            if (random() % 2 == 0) {
                other.insert(other.begin() + static_cast<std::ptrdiff_t>(at), length, 0xA5);
                lined_up += static_cast<std::int64_t>(length);
            } else {
                length = std::min(length, other.size() - at);
                other.erase(other.begin() + static_cast<std::ptrdiff_t>(at),
                            other.begin() + static_cast<std::ptrdiff_t>(at + length));
                lined_up -= static_cast<std::int64_t>(length);
            }
            shifts.push_back(lined_up);
            // The next edit takes a remainder by the size, which must not be 0.
            if (other.empty())
                other.push_back(0);
        }
        shifts.push_back(static_cast<std::int64_t>(other.size()) + 3);
        shifts.push_back(-static_cast<std::int64_t>(random() % 600000));
        EXPECT_EQ(open_other_file(make_file(other, "other.bin").c_str()), 0);
        open_editor(make_file(file, "file.bin"));
        for (std::int64_t shift : shifts) {
            SCOPED_TRACE(shift);
            // Set anew on files that stay open, so each search has to go by the present shift and
            // not by one met earlier.
            other_file.shift = shift;
            auto starts = plain_run_starts({file, other}, shift);
            for (int k = 0; k < 4; ++k) {
                std::uint64_t cursor = k % 2 == 0 && !starts.empty() ? starts[random() % starts.size()] + random() % 3 - 1
                                                                     : random() % size;
                cursor = std::min<std::uint64_t>(cursor, size - 1);
                place_cursor_on(static_cast<std::uint32_t>(cursor));
                CompareResult next = find_difference_from_cursor(SearchDirection::forward);
                CompareResult previous = find_difference_from_cursor(SearchDirection::backward);
                if (starts.empty()) {
                    EXPECT_EQ(next.outcome, CompareOutcome::none);
                    EXPECT_EQ(previous.outcome, CompareOutcome::none);
                    continue;
                }
                auto after = std::upper_bound(starts.begin(), starts.end(), cursor);
                EXPECT_EQ(next.offset, after != starts.end() ? *after : starts.front()) << cursor;
                auto before = std::lower_bound(starts.begin(), starts.end(), cursor);
                EXPECT_EQ(previous.offset, before != starts.begin() ? *(before - 1) : starts.back()) << cursor;
            }
            if (HasFailure())
                return;
        }
    }
}

// A stretch whose first bytes meet none of OTHER's (other_from) at every alignment.
TEST(DifferenceRuns, RunStartsBeforeOthersStartMatchTheWalk)
{
    std::mt19937 random(71);
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        std::size_t count = 1 + random() % 70;
        auto file = pattern_bytes(count, static_cast<std::uint32_t>(round));
        auto other = file;
        for (std::size_t i = 0; i < count; ++i)
            if (random() % 5 == 0)
                other[i] ^= 0x80;
        std::size_t to = round % 2 == 0 ? count : random() % (count + 1);
        std::size_t from = random() % (to + 1);
        // Both arrays hold all count bytes, so comparing outside from and to would read real and
        // mostly equal bytes and miss the differences expected there.
        ByteStretch stretch{file.data(), other.data(), count, to, from};
        auto differs = [&](std::size_t i) { return i < from || i >= to || file[i] != other[i]; };
        std::vector<std::size_t> starts;
        // Byte 0 is left out, as low is at least 1 and a start is judged by the byte before it.
        for (std::size_t i = 1; i < count; ++i)
            if (differs(i) && !differs(i - 1))
                starts.push_back(i);
        std::size_t low = 1 + random() % count;
        std::size_t high = low + random() % count;
        auto first = std::lower_bound(starts.begin(), starts.end(), low);
        EXPECT_EQ(first_run_start(stretch, low), first != starts.end() ? *first : no_run);
        auto last = std::upper_bound(starts.begin(), starts.end(), high);
        bool in_range = last != starts.begin() && *(last - 1) >= low;
        EXPECT_EQ(last_run_start(stretch, low, high), in_range ? *(last - 1) : no_run);
    }
}

}  // namespace
}  // namespace qob_test

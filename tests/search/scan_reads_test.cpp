// The scan's reads over files of several blocks, read ahead on a second thread: a read
// that fails shows the device-error box on the main thread when the scan gets to it, and
// Retry or Abort work as for any read; a file shortened or extended while the scan runs gives the matches its bytes
// hold when the scan gets there, never one from bytes read ahead that are gone.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "console/keyboard.h"
#include "console/screen.h"
#include "hooks/critical_error.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "entry/goto.h"
#include "search/file_scan.h"
#include "search/find_from_cursor.h"
#include "search/search.h"
#include "support/fixture.h"
#include "window/page.h"

namespace qob_test {
namespace {

constexpr std::size_t block = scan_block_starts;
const std::vector<std::uint8_t> pattern = {'q', 'o', 'b', '-', 'm', 'a', 'r', 'k'};
constexpr KeyWord retry_key = 0x1372;  // r
constexpr KeyWord abort_key = 0x1E61;  // a

int program_ends = 0;
void record_end() { ++program_ends; }

std::uint64_t fake_ms = 0;
std::uint64_t scripted_clock() { return fake_ms += 11; }

// What the user saw: each match's offset, the boxes, and the count of the end message.
struct Seen {
    std::vector<FileOffset> matches;
    int boxes = 0;
    std::size_t box_after_matches = 0;  // the matches shown before the first box
    bool ended = false;
    std::uint64_t found_at_end = 0;
};

class ScanReadsTest : public QobTest {
protected:
    void SetUp() override
    {
        QobTest::SetUp();
        program_ends = 0;
        fake_ms = 0;
        install_critical_error_handler();
        critical_error.end_program = record_end;
        box_seen = nullptr;
    }

    // size bytes without the pattern, and the pattern at each offset given.
    std::filesystem::path make_marked_file(std::size_t size, const std::vector<std::size_t>& marks)
    {
        auto bytes = pattern_bytes(size, 5);
        for (std::size_t at : marks)
            std::copy(pattern.begin(), pattern.end(), bytes.begin() + static_cast<long>(at));
        return make_file(bytes);
    }

    std::function<void()> box_seen;

    // Runs the search for the pattern to its end message, answering the device-error box
    // with box_answer (after box_seen), Enter at each match, and a key at the end.
    Seen search_all(const std::filesystem::path& path, KeyWord box_answer = retry_key)
    {
        open_editor(path);
        Seen seen;
        user.on_wait = [&] {
            if (screen_text(9).find("Read Fault") != std::string::npos) {
                if (seen.boxes++ == 0)
                    seen.box_after_matches = seen.matches.size();
                if (box_seen)
                    box_seen();
                user.answers.push_back(box_answer);
            } else if (screen_text(23).starts_with(" Press Enter To Continue.")) {
                seen.matches.push_back(search.search_window_offset + search.search_index);
                user.answers.push_back(key_enter);
            } else if (screen_text(23).starts_with(" Press Any Key To Continue.")) {
                seen.ended = true;
                seen.found_at_end = search.found_count;
                user.answers.push_back(char_key('x'));
            } else {
                ADD_FAILURE() << "unexpected wait with row 23: " << screen_text(23);
                user.answers.push_back(key_esc);
            }
        };
        user.take_keyboard();
        platform::set_clock_seam({scripted_clock, nullptr});
        search.search_pattern = exact_pattern(pattern.data(), pattern.size());
        search.search_window_offset = 0;
        search.search_index = 0;
        search.found_count = 0;
        run_search();
        return seen;
    }
};

// Gives the read-ahead the time to fill its buffers, so that a change made now finds
// blocks read before it (the outcome must not depend on whether it did).
void let_the_read_ahead_fill() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

const std::vector<std::size_t> marks = {100, 3 * block - 4, 5 * block + 1000, 8 * block - 8};
const std::size_t marked_size = 8 * block;

// A bad spot in the sixth block: the box shows when the scan gets there, however often
// the read-ahead met it before, and the spot heals after the third box.
constexpr FileOffset bad_spot = 5 * block + 10;

TEST_F(ScanReadsTest, ABadSpotShowsTheBoxWhenTheScanGetsThereAndRetryGoesOnWithNothingMissed)
{
    auto path = make_marked_file(marked_size, marks);
    platform::inject_read_fault_at(bad_spot, EIO);
    int boxes = 0;
    box_seen = [&] {
        if (++boxes == 3)
            platform::clear_faults();
    };
    Seen seen = search_all(path);
    EXPECT_EQ(seen.boxes, 3);
    EXPECT_EQ(seen.matches, (std::vector<FileOffset>(marks.begin(), marks.end())));
    EXPECT_EQ(seen.box_after_matches, 2u);  // the ones before the bad spot
    EXPECT_TRUE(seen.ended);
    EXPECT_EQ(seen.found_at_end, marks.size());
    EXPECT_EQ(program_ends, 0);
}

TEST_F(ScanReadsTest, AbortAtABadSpotEndsTheProgramFromTheBox)
{
    auto path = make_marked_file(marked_size, marks);
    platform::inject_read_fault_at(bad_spot, EIO);
    Seen seen = search_all(path, abort_key);
    EXPECT_EQ(seen.boxes, 1);
    EXPECT_EQ(program_ends, 1);
    // Where the program goes on (here, its end stubbed), the failed block counts as the
    // end of the file: the matches before it are shown, in order, none twice.
    EXPECT_TRUE(seen.ended);
    EXPECT_EQ(seen.matches, (std::vector<FileOffset>{marks[0], marks[1]}));
}

TEST_F(ScanReadsTest, AFileShortenedDuringTheScanShowsNoMatchPastItsNewEnd)
{
    // No match in the first block; once it is tested, the file is cut to a block and a
    // bit, while blocks past that may already be read ahead with their matches.
    auto path = make_marked_file(marked_size, {3 * block + 7, 5 * block + 1000, 8 * block - 8});
    int polls = 0;
    user.on_poll = [&] {
        if (++polls != 2)
            return;
        let_the_read_ahead_fill();
        std::filesystem::resize_file(path, block + 100);
    };
    Seen seen = search_all(path);
    EXPECT_TRUE(seen.matches.empty());
    EXPECT_TRUE(seen.ended);
    EXPECT_EQ(seen.found_at_end, 0u);
}

TEST_F(ScanReadsTest, AFileExtendedDuringTheScanIsSearchedToItsNewEnd)
{
    // The file ends inside its third block when the run begins; after the first block it
    // grows by five blocks, the pattern in them, while the short third block may already
    // be read ahead. (A match shown before would start the read-ahead afresh.)
    auto path = make_marked_file(2 * block + 100, {});
    int polls = 0;
    user.on_poll = [&] {
        if (++polls != 2)
            return;
        let_the_read_ahead_fill();
        auto more = pattern_bytes(5 * block, 9);
        std::copy(pattern.begin(), pattern.end(), more.begin() + 4 * block);
        std::ofstream(path, std::ios::binary | std::ios::app)
            .write(reinterpret_cast<const char*>(more.data()), static_cast<std::streamsize>(more.size()));
    };
    Seen seen = search_all(path);
    EXPECT_EQ(seen.matches, (std::vector<FileOffset>{6 * block + 100}));
    EXPECT_TRUE(seen.ended);
}

// Alt+N and Alt+P over a bad spot, with a change pending so that Abort fails the read
// instead of ending the program: the failed block stands for the end of the leg, the
// search goes on round the file and finds the match there, in both directions. (A hang
// here ends the test by its alarm.)
TEST_F(ScanReadsTest, AbortAtABadSpotEndsTheLegOfAnAltNOrAltPSearch)
{
    struct Case {
        SearchDirection direction;
        std::size_t cursor;
        FileOffset found;
    };
    for (Case c : {Case{SearchDirection::forward, marks[1], marks[0]}, Case{SearchDirection::backward, marks[2], marks[3]}}) {
        program_ends = 0;
        open_editor(make_marked_file(marked_size, marks));
        press({key_alt_e, char_key('4'), char_key('1')});
        int boxes = 0;
        user.on_wait = [&] {
            EXPECT_NE(screen_text(9).find("Read Fault"), std::string::npos) << "a wait for no box";
            ++boxes;
            user.answers.push_back(abort_key);
        };
        user.take_keyboard();
        search.last_pattern = exact_pattern(pattern.data(), pattern.size());
        show_file_offset(c.cursor);
        platform::inject_read_fault_at(bad_spot, EIO);
        ::alarm(60);
        FindResult result = find_from_cursor(c.direction);
        ::alarm(0);
        platform::clear_faults();
        EXPECT_EQ(boxes, 1);
        EXPECT_EQ(result.outcome, FindOutcome::wrapped);
        EXPECT_EQ(result.offset, c.found);
        EXPECT_EQ(program_ends, 0);
        EXPECT_EQ(change_count(), 1u);
    }
}

}  // namespace
}  // namespace qob_test

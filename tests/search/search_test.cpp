/*
 * Drives the pattern search as a user would and checks it by the screen, the page and the search
 * state it leaves. The helpers queue the keys for the Alt+F dialog and give user the answers for
 * later waits; the run then records a screen at each wait, and the tests compare those records.
 * The search place and count outlive a run, so Alt+R can go on from them, and several tests set
 * them by hand instead of typing a pattern. The last tests replace the clock and the present hook
 * to check the progress bar and the pacing of a scan.
 */
#include "search/search.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/screen.h"
#include "console/text.h"
#include "platform/clock.h"
#include "support/fixture.h"
#include "window/page.h"

namespace qob_test {
namespace {

const std::string command_bar_23 =
    "Alt+ \xB3 (G)oto File Offset    (C)alculator       (M)ode Of Edit        \xB3 Home End";

// Row 23 as it stands at a match, exactly 80 columns wide while the numbers fit. The blank in "%
// 9ld" puts a space before a positive number, so a number of nine digits takes ten columns and
// makes the line too long; larger counts need their text written out.
std::string match_line(long found, long bytes)
{
    char line[128];
    std::snprintf(line, sizeof line, " Press Enter To Continue.             Found : % 9ld      Bytes : % 9ld  ", found, bytes);
    return line;
}

// Both counts start in the same columns as in match_line: the longer prompt is followed by two
// blanks fewer.
std::string end_line(long found, long bytes)
{
    char line[128];
    std::snprintf(line, sizeof line, " Press Any Key To Continue.           Found : % 9ld      Bytes : % 9ld  ", found, bytes);
    return line;
}

// Keys pushed into the queue are read by the dialog without counting as waits, while answers given
// to user serve the waits that come once the queue is dry. So user.waits holds only the stops of
// the run: the matches and the end message.
class SearchTest : public QobTest {
protected:
    void SetUp() override
    {
        QobTest::SetUp();
        user.take_keyboard();
    }

    // Alt+F with a pattern typed on the Byte line in hexadecimal, then the answer given.
    void find_hex(const char* hex, char answer, std::initializer_list<KeyWord> at_waits = {})
    {
        // The whole dialog is queued before Alt+F is pressed, because the command reads these keys
        // while it runs: the digits, Enter to accept them, then the answer to the question about
        // case.
        type_text(hex);
        push_key(key_enter);
        push_key(char_key(answer));
        user.answer(at_waits);
        press(key_alt_f);
    }

    void find_text(const char* text, char answer, std::initializer_list<KeyWord> at_waits = {})
    {
        // The dialog opens on the Byte line, so Down has to come first; without it the characters
        // would be typed where hexadecimal digits are expected.
        push_key(key_down);
        type_text(text);
        push_key(key_enter);
        push_key(char_key(answer));
        user.answer(at_waits);
        press(key_alt_f);
    }

    // The (page, cursor) of every match shown since the last clear.
    std::vector<std::pair<std::uint32_t, int>> matches_seen()
    {
        // The end message starts with " Press Any Key", so the filter leaves it out and a test can
        // give an 'x' for it without counting it as a match. Page plus cursor is the file offset
        // of a match: (608, 92) is offset 700.
        std::vector<std::pair<std::uint32_t, int>> found;
        for (const Wait& w : user.waits)
            if (w.text(23).starts_with(" Press Enter"))
                found.emplace_back(w.page_base, w.cursor_index);
        return found;
    }
};

using Matches = std::vector<std::pair<std::uint32_t, int>>;
// The plain 'x' that often follows it in the lists is a character code with no scan code in the
// high byte, which will do at the end message because any key closes it.
const KeyWord enter = key_enter;

TEST_F(SearchTest, APatternAsLongAsTheFileIsSearchedOneByteLongerIsRefusedSilently)
{
    open_editor(std::vector<std::uint8_t>{0x41, 0x42, 0x43});
    find_hex("414243", 'y', {enter, 'x'});
    EXPECT_EQ(matches_seen(), (Matches{{0, 0}}));
    ASSERT_EQ(user.waits.size(), 2u);
    EXPECT_EQ(user.waits[1].text(23), end_line(1, 3));

    // Four bytes cannot fit in a file of three. No answer to the case question is queued here: the
    // refusal comes straight after Enter, so the run must leave no wait, no key in the buffer and
    // the old pattern in place.
    user.waits.clear();
    type_text("41424344");
    push_key(key_enter);
    press(key_alt_f);
    EXPECT_TRUE(user.waits.empty());
    EXPECT_EQ(screen_text(23), command_bar_23);
    EXPECT_EQ(search.search_pattern.length, 3u);  // the earlier search is kept
    EXPECT_EQ(keyboard.buffer.size(), 0u);
}

// The keys are those typed at the question about case. The expected number is the CaseRule as an
// integer: 0 after y, where case counts, and 1 after n, where it does not.
struct QuestionCase {
    const char* name;
    std::vector<KeyWord> keys;
    int case_insensitive;  // -1: cancelled
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const QuestionCase& c, std::ostream* os) { *os << c.name; }

const QuestionCase question_cases[] = {
    {"y", {char_key('y')}, 0},
    {"Y", {char_key('Y')}, 0},
    {"n", {char_key('n')}, 1},
    {"N", {char_key('N')}, 1},
    {"other_keys_wait_on", {char_key('x'), key_enter, char_key('1'), char_key('n')}, 1},
    {"esc", {key_esc}, -1},
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one that comes through SearchTest.
class Question : public SearchTest, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(Question, TakesYNAndEscOnly)
{
    const QuestionCase& c = GetParam();
    open_editor(std::vector<std::uint8_t>{0x41, 0x42, 0x43});
    search.search_pattern.length = 7;  // an earlier search, which a cancel must keep
    search.search_pattern.case_rule = CaseRule::either_case;
    type_text("42");
    push_key(key_enter);
    for (KeyWord k : c.keys)
        push_key(k);
    // Used only where the question is answered: it stops the run at its first match, the 0x42 at
    // index 1. After a cancel no run starts, so the answer is left unused and no wait is recorded.
    user.answer({key_esc});
    press(key_alt_f);
    if (c.case_insensitive < 0) {
        EXPECT_EQ(search.search_pattern.length, 7u);
        EXPECT_EQ(search.search_pattern.case_rule, CaseRule::either_case);
        EXPECT_TRUE(user.waits.empty());
        EXPECT_EQ(screen_text(23), command_bar_23);
    } else {
        EXPECT_EQ(search.search_pattern.length, 1u);
        EXPECT_EQ(static_cast<int>(search.search_pattern.case_rule), c.case_insensitive);
        EXPECT_EQ(matches_seen(), (Matches{{0, 1}}));
    }
}

INSTANTIATE_TEST_SUITE_P(SearchTest, Question, ::testing::ValuesIn(question_cases), case_name<QuestionCase>);

TEST_F(SearchTest, OnlyLettersMatchEitherCaseAndOnlyUnderN)
{
    // The three words start at 2, 7 and 12. The last two bytes, at 15 and 16, differ only in bit
    // 0x20, as a capital and its small letter do, so a search that folded that bit for every byte
    // would wrongly find E1 at 15 too.
    std::string text = "xxABCxxaBcxxabc\xC1\xE1";
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    open_editor(bytes);
    find_text("abc", 'n', {enter, enter, enter, 'x'});
    EXPECT_EQ(matches_seen(), (Matches{{0, 2}, {0, 7}, {0, 12}}));
    user.waits.clear();
    find_text("abc", 'y', {enter, 'x'});
    EXPECT_EQ(matches_seen(), (Matches{{0, 12}}));
    user.waits.clear();
    find_hex("E1", 'n', {enter, 'x'});
    EXPECT_EQ(matches_seen(), (Matches{{0, 16}}));
}

// After a match the search goes on one byte further, not after the whole pattern, so four equal
// bytes hold three pairs. Bytes is the count times the pattern's length, here 3 * 2 = 6, though
// the matches share bytes.
TEST_F(SearchTest, OverlappingMatchesAreEachShownWithTheCountsGoingUp)
{
    open_editor(std::vector<std::uint8_t>{0x41, 0x41, 0x41, 0x41});
    find_hex("4141", 'y', {enter, enter, enter, 'x'});
    EXPECT_EQ(matches_seen(), (Matches{{0, 0}, {0, 1}, {0, 2}}));
    ASSERT_EQ(user.waits.size(), 4u);
    EXPECT_EQ(user.waits[0].text(23), match_line(1, 2));
    EXPECT_EQ(user.waits[2].text(23), match_line(3, 6));
    EXPECT_EQ(user.waits[2].text(24), " Press <ESC> To Stop Any Time.                                                  ");
    EXPECT_EQ(user.waits[3].text(23), end_line(3, 6));
    EXPECT_EQ(user.waits[3].text(24), std::string(80, ' '));
    // The run ends on the page of the last match, the cursor on its first byte.
    EXPECT_EQ(page.cursor_index, 2);
    EXPECT_EQ(screen_text(23), command_bar_23);
    EXPECT_EQ(search.found_count, 0u);
}

// The offset of the one match, and the window and index where it must be shown; page plus cursor
// always equals at.
struct OccurrenceCase {
    const char* name;
    std::size_t file_size;
    std::uint32_t at;
    std::uint32_t page;
    int cursor;
};

void PrintTo(const OccurrenceCase& c, std::ostream* os) { *os << c.name; }

// A window holds 320 bytes but the next starts 304 further on, so its last 16 starts are left to
// the next window unless it reaches the end of the file. Offset 623 shows both: in a file of 624
// bytes window 304 ends the file and has it at index 319, while with 640 bytes it belongs to
// window 608, at index 15.
const OccurrenceCase occurrence_cases[] = {
    {"last_start_of_the_first_window", 1000, 303, 0, 303},
    {"first_start_of_the_second_window", 1000, 304, 304, 0},
    {"inside_the_look_ahead_of_the_first_window", 1000, 319, 304, 15},
    {"start_of_a_later_window", 1000, 912, 912, 0},
    {"starts_304_to_319_of_the_last_window_are_its_own", 620, 610, 304, 306},
    {"last_byte_of_a_window_that_ends_the_file", 624, 623, 304, 319},
    {"last_byte_in_a_window_that_does_not_end_the_file", 640, 623, 608, 15},
    {"page_and_a_byte_last_start_of_the_first_window", 321, 303, 0, 303},
    {"page_and_a_byte_in_the_last_window", 321, 305, 304, 1},
};

class Occurrence : public SearchTest, public ::testing::WithParamInterface<OccurrenceCase> {};

TEST_P(Occurrence, IsShownInTheWindowThatTestsItsStart)
{
    const OccurrenceCase& c = GetParam();
    std::vector<std::uint8_t> bytes(c.file_size, 0x11);
    bytes[c.at] = 0x99;
    open_editor(bytes);
    find_hex("99", 'y', {enter, 'x'});
    EXPECT_EQ(matches_seen(), (Matches{{c.page, c.cursor}}));
}

INSTANTIATE_TEST_SUITE_P(SearchTest, Occurrence, ::testing::ValuesIn(occurrence_cases), case_name<OccurrenceCase>);

TEST_F(SearchTest, ALongMatchPastTheWindowIsLitUpToTheEndOfThePage)
{
    // The 20 bytes fill offsets 303 to 322. Index 303 is the last start the first window tests, so
    // the match is shown on page 0, where only its first 17 bytes are visible.
    std::vector<std::uint8_t> bytes(1000, 0x11);
    for (int j = 0; j < 20; ++j)
        bytes[303 + j] = static_cast<std::uint8_t>(0xA0 + j);
    open_editor(bytes);
    find_hex("A0A1A2A3A4A5A6A7A8A9AAABACADAEAFB0B1B2B3", 'y');
    ASSERT_EQ(user.waits.size(), 1u);
    EXPECT_EQ(user.waits[0].page_base, 0u);
    EXPECT_EQ(user.waits[0].cursor_index, 303);
    // Row 21 holds indexes 288-303, row 22 holds 304-319: index 303 and all of row 22 lit.
    EXPECT_TRUE(shows({.column = 59,
                       .row = 21,
                       .text = {"11 A0"},
                       .colours = {"...HH................H"},
                       .legend = {{'.', 0x17}, {'H', 0x4F}}},
                      user.waits[0].screen));
    // Both the hexadecimal digits and the characters of the 16 bytes are lit; the gaps between
    // them and the dash in the middle keep their own colours.
    EXPECT_TRUE(shows({.column = 17,
                       .row = 22,
                       .text = {},
                       .colours = {"HH.HH.HH.HH.HH.HH.HH.HH-HH.HH.HH.HH.HH.HH.HH.HH.HHHHHHHHHHHHHHHH"},
                       .legend = {{'.', 0x17}, {'-', 0x1E}, {'H', 0x4F}}},
                      user.waits[0].screen));
    EXPECT_EQ(search.search_index, 304u);  // Esc at the match: go on after it
}

TEST_F(SearchTest, WithoutAMatchTheEndShowsZerosAndGivesBackThePageAndCursor)
{
    open_editor(pattern_bytes(2000, 3));
    press({key_page_down, key_right, key_right});
    find_hex("00112233445566778899", 'n', {'x'});
    ASSERT_EQ(user.waits.size(), 1u);
    EXPECT_EQ(user.waits[0].text(23), end_line(0, 0));
    // 320 is no multiple of 304, so this page cannot be a window the scan happened to stop on: it
    // has to be the one that was open before.
    EXPECT_EQ(page.page_base, 320u);
    EXPECT_EQ(page.cursor_index, 2);
    EXPECT_EQ(screen_text(23), command_bar_23);
    EXPECT_EQ(console.cursor_shape, cursor_block);
}

TEST_F(SearchTest, EscAtAMatchThenAltRGoesOnCountingAfterIt)
{
    // The windows start at multiples of 304, so 700 is shown as 608 + 92 and 2990 as 2736 + 254.
    // The count runs on over each Alt+R until the end message has been shown.
    std::vector<std::uint8_t> bytes(3000, 0);
    for (std::size_t at : {10u, 700u, 2990u})
        bytes[at] = 0x55;
    open_editor(bytes);
    find_hex("55", 'y', {key_esc});
    EXPECT_EQ(matches_seen(), (Matches{{0, 10}}));
    EXPECT_EQ(screen_text(23), command_bar_23);
    EXPECT_EQ(page.cursor_index, 10);
    user.waits.clear();
    user.answer({enter, key_esc});
    press(key_alt_r);
    EXPECT_EQ(matches_seen(), (Matches{{608, 92}, {2736, 254}}));
    EXPECT_EQ(user.waits[1].text(23), match_line(3, 3));
    EXPECT_EQ(page.page_base, 2736u);
    user.waits.clear();
    user.answer({'x'});
    press(key_alt_r);
    ASSERT_EQ(user.waits.size(), 1u);
    EXPECT_EQ(user.waits[0].text(23), end_line(3, 3));
    // Reached the end: the next Alt+R searches the file again from its start.
    user.waits.clear();
    user.answer({key_esc});
    press(key_alt_r);
    EXPECT_EQ(matches_seen(), (Matches{{0, 10}}));
    EXPECT_EQ(user.waits[0].text(23), match_line(1, 1));
}

TEST_F(SearchTest, CountsTooWideForTheirColumnsPushOnInsteadOfOverwriting)
{
    std::vector<std::uint8_t> bytes(400, 0);
    bytes[100] = 0x55;
    open_editor(bytes);
    search.search_pattern.bytes[0] = 0x55;
    search.search_pattern.length = 1;
    struct {
        // The match about to be found adds one: 4294967295 becomes 4294967296, which no longer
        // fits 32 bits, and times 20 gives 85899345920. Wider numbers first use up the blanks
        // after them; in the last case the whole text also starts six columns further left to end
        // at column 80.
        std::uint64_t found_before;
        std::uint16_t length;
        const char* counts;  // row 23 from column 26
    } const cases[] = {
        {999999998, 1, "             Found : 999999999      Bytes : 999999999  "},
        {4294967295, 1, "             Found : 4294967296     Bytes : 4294967296 "},
        {4294967295, 20, "             Found : 4294967296     Bytes : 85899345920"},
        {99999999999999, 20, "       Found : 100000000000000 Bytes : 2000000000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counts);
        search.search_pattern.length = c.length;
        // The file holds zeros after its 0x55, so the pattern padded with zeros matches at offset
        // 100 with length 1 and with length 20.
        std::fill(search.search_pattern.bytes.begin() + 1, search.search_pattern.bytes.end(), 0);
        // Alt+R goes on from the stored place and count, so all three are set again for each case;
        // otherwise it would start after the match of the case before.
        search.search_window_offset = 0;
        search.search_index = 0;
        search.found_count = c.found_before;
        user.waits.clear();
        user.answer({key_esc});
        press(key_alt_r);
        ASSERT_FALSE(user.waits.empty());
        EXPECT_EQ(user.waits[0].text(23, 1, 25), " Press Enter To Continue.");
        EXPECT_EQ(user.waits[0].text(23, 26), c.counts);
    }
}

TEST_F(SearchTest, EscDuringTheScanKeepsThePlaceAndThePage)
{
    std::vector<std::uint8_t> bytes(1000, 0);
    bytes[900] = 0x77;
    open_editor(bytes);
    search.search_pattern.length = 1;
    search.search_pattern.bytes[0] = 0x77;
    search.search_window_offset = 608;
    search.search_index = 17;
    // One Esc, typed before the scan's first look at the keyboard.
    int esc_typed = 0;
    user.when_out = key_enter;
    user.on_poll = [&] {
        if (esc_typed++ == 0)
            push_key(key_esc);
    };
    press({key_down, key_alt_r});
    // The place is still the one set above, not the start of the window or of the file, and the
    // page and cursor are those left by the Down key: a scan that is stopped moves neither.
    EXPECT_EQ(search.search_window_offset, 608u);
    EXPECT_EQ(search.search_index, 17u);
    EXPECT_EQ(page.page_base, 0u);
    EXPECT_EQ(page.cursor_index, 16);
    EXPECT_EQ(screen_text(23), command_bar_23);
    // Drops the poll callback, which refers to the local counter, along with the recorded waits;
    // the keyboard then has to be taken again. The next Alt+R finds offset 900, 608 + 292, from
    // the place that was kept.
    user = {};
    user.take_keyboard();
    press(key_alt_r);
    EXPECT_EQ(matches_seen(), (Matches{{608, 292}}));
}

TEST_F(SearchTest, APendingChangeIsSearchedWithItsNewValue)
{
    auto bytes = std::vector<std::uint8_t>(700, 0x20);
    auto path = make_file(bytes);
    open_editor(path);
    // The change is only pending: the search must see 0x3C at 650, 608 + 42, while the file on
    // disk still holds 0x20 there, as the last check confirms.
    add_change(650, 0x20, 0x3C);
    find_hex("3C", 'y', {enter, 'x'});
    EXPECT_EQ(matches_seen(), (Matches{{608, 42}}));
    EXPECT_EQ(read_file(path), bytes);
}

struct ProgressCase {
    const char* name;
    FileOffset file_length;
    FileOffset window;
    const char* text;
    int filled;
};

void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.name; }

// The expected percentage is the offset divided by a hundredth of the length, both in whole
// numbers: for 321 bytes that is 304 / 3 = 101, which leaves no column for the percent sign. The
// filled cells are half of it, rounded up, so 91 gives 46. With 50 bytes the hundredth is 0, and
// the bar must still show 00%.
const ProgressCase progress_cases[] = {
    {"small_file_at_its_start", 50, 0, "00%", 0},
    {"at_the_start", 1000, 0, "00%", 0},
    {"second_window", 1000, 304, "30%", 15},
    {"third_window", 1000, 608, "60%", 30},
    {"last_window", 1000, 912, "91%", 46},
    {"last_window_of_a_page_and_a_byte", 321, 304, "101", 51},
    {"near_the_end_of_a_larger_file", 6099, 5776, "96%", 48},
    // Past 4 GiB the percentages still count from the file's whole length.
    {"half_of_6_gib", 0x180000000, 0xC0000000, "50%", 25},
    {"last_window_of_1_tib", std::uint64_t{1} << 40, (std::uint64_t{1} << 40) - 304, "99%", 50},
    // A file that grew past its length since it was opened keeps the bar in its row.
    {"a_file_that_grew", 1000, 50000, "101", 51},
};

class Progress : public SearchTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(Progress, TheBarShowsTheWindowsOffsetInTwoPercentCells)
{
    const ProgressCase& c = GetParam();
    console.wrap_advance = 0;
    // The bar uses 0x70 for filled cells and 0x07 for empty ones, so a cell that still has 0x4A
    // afterwards was not drawn on.
    set_attr(0x4A);
    put_string_at(std::string(80, ' ').c_str(), 1, 23);
    document.file_length = c.file_length;
    search.search_window_offset = c.window;
    draw_progress();
    EXPECT_EQ(screen_text(23, 27, 29), c.text);
    int filled = 0;
    while (attr_at(2 + filled, 23) == 0x70)
        ++filled;
    EXPECT_EQ(filled, c.filled);
    // Fifty cells of two percent take columns 2 to 51; only a percentage of 101 fills a 51st, in
    // column 52.
    int bar_end = c.filled > 50 ? 52 : 51;
    for (int column = 2 + c.filled; column <= bar_end; ++column)
        EXPECT_EQ(attr_at(column, 23), 0x07) << column;
    for (int column = bar_end + 1; column <= 80; ++column)
        EXPECT_EQ(attr_at(column, 23), 0x4A) << column;
    EXPECT_EQ(attr_at(1, 23), 0x4A);
}

INSTANTIATE_TEST_SUITE_P(SearchTest, Progress, ::testing::ValuesIn(progress_cases), case_name<ProgressCase>);

// At namespace scope so that lambdas without captures can reach them. They outlive a test, so the
// bars are cleared before use; for the clock only the steps matter, not where it starts.
std::vector<std::pair<std::uint32_t, std::string>> bars;
std::uint64_t fake_now = 0;

TEST_F(SearchTest, TheBarFollowsTheWindowUnderScan)
{
    open_editor(pattern_bytes(1200000, 9));
    bars.clear();
    keyboard.present = [] { bars.emplace_back(search.search_window_offset, screen_text(23)); };
    // Each reading moves the clock on by 31 ms, past the 30 ms kept between two showings of the
    // bar, so a short scan still gives several bars to compare.
    platform::set_clock_seam({[] { return fake_now += 31; }, nullptr});
    find_hex("0011223344556677", 'y', {'x'});
    ASSERT_GT(bars.size(), 3u);
    EXPECT_EQ(bars[0].first, 0u);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        SCOPED_TRACE(bars[i].first);
        EXPECT_EQ(bars[i].first % 304, 0u);
        if (i > 0) {
            // Strictly greater: the bar is never shown twice for the same window, and the scan
            // never goes back.
            EXPECT_GT(bars[i].first, bars[i - 1].first);
        }
        char text[16];
        // A hundredth of the 1200000 bytes is 12000. The text is cut to three characters as on the
        // screen, where a three-digit percentage pushes the sign out.
        std::snprintf(text, sizeof text, "%02u%%", bars[i].first / 12000);
        EXPECT_EQ(bars[i].second.substr(26, 3), std::string(text).substr(0, 3));
        EXPECT_EQ(bars[i].second[0], ' ');
    }
}

std::vector<std::uint64_t> polls;
std::vector<std::uint64_t> presents;
std::uint64_t fake_ms = 0;

// The clock moves one millisecond each time it is read, so the pacing of the polls and of
// the bar is checked against the scan's own reading of time, whatever the machine's load;
// the real speed is the benchmark's business.
TEST_F(SearchTest, TheKeyboardIsPolledEvery50MsAtMostAndTheBarShownEvery30MsAtLeast)
{
    // A sparse file reads fast and holds no 'x': the run scans it all to the end message.
    auto path = make_file({}, "big.bin");
    std::filesystem::resize_file(path, 256u << 20);
    open_editor(path);
    polls.clear();
    presents.clear();
    fake_ms = 0;
    platform::set_clock_seam({[] { return ++fake_ms; }, nullptr});
    // Both hooks read the variable itself and not the clock, so taking a note does not move the
    // time being measured.
    user.on_poll = [] { polls.push_back(fake_ms); };
    keyboard.present = [] { presents.push_back(fake_ms); };
    search.search_pattern.length = 1;
    search.search_pattern.bytes[0] = 'x';
    std::uint64_t start = fake_ms;
    // Called directly with the pattern set by hand, so no dialog adds polls or clock readings of
    // its own to the measurement.
    run_search();
    ASSERT_GE(polls.size(), 2u);
    // The wait before the first poll counts as a gap too; otherwise a scan that ignored the
    // keyboard at its start would pass.
    std::uint64_t longest = polls.front() - start;
    for (std::size_t i = 1; i < polls.size(); ++i)
        longest = std::max(longest, polls[i] - polls[i - 1]);
    EXPECT_LT(longest, 50u) << polls.size() << " polls in " << fake_ms - start << " ms";
    for (std::size_t i = 1; i < presents.size(); ++i)
        EXPECT_GE(presents[i] - presents[i - 1], 30u);
    // With fewer than two showings the loop above compares nothing, so this is what makes its
    // check count.
    EXPECT_GE(presents.size(), 2u);
    // 4096 blocks of 64 KiB: the scan reads the clock as it goes and polls all along.
    EXPECT_GE(polls.size(), 100u);
    EXPECT_EQ(search.found_count, 0u);
}

}  // namespace
}  // namespace qob_test

// The compare's commands through the command loop: Alt+D and Alt+Shift+D with their
// notes and Esc, Alt+O with its refusals and its one undo step, Tab's view of OTHER, and
// the side panel's and the title's words.
#include "editor/compare.h"

#include "console/keyboard.h"
#include "console/screen.h"
#include "document/other_file.h"
#include "editor/clipboard.h"
#include "editor/commands.h"
#include "editor/loop.h"
#include "editor/side_panel.h"
#include "editor/startup.h"
#include "editor/state.h"
#include "platform/clock.h"
#include "search/file_scan.h"
#include "window/compare_view.h"
#include "window/edit_state.h"
#include "window/geometry.h"
#include "support/fixture.h"

namespace qob_test {
namespace {

class CompareTest : public QobTest {
protected:
    void open_pair(const std::vector<std::uint8_t>& file, const std::vector<std::uint8_t>& other)
    {
        ASSERT_EQ(open_other_file(make_file(other, "other.bin").c_str()), 0);
        open_editor(make_file(file, "file.bin"));
    }
    // Row 23 without the blanks that pad it.
    static std::string bar_text()
    {
        std::string text = screen_text(23);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    static std::vector<std::uint8_t> shown_bytes(FileOffset offset, std::size_t count)
    {
        std::vector<std::uint8_t> bytes(count);
        bytes.resize(read_span(offset, bytes.data(), count));
        return bytes;
    }
    static std::vector<std::uint8_t> with_runs(std::vector<std::uint8_t> bytes,
                                               std::initializer_list<std::pair<std::size_t, std::size_t>> runs)
    {
        for (auto [at, length] : runs)
            for (std::size_t i = at; i < at + length; ++i)
                bytes[i] ^= 0xFF;
        return bytes;
    }
};

const std::string bar_start = "Alt+ \xB3 (G)oto File Offset";

struct MoveCase {
    std::string name;
    std::size_t other_size;  // of OTHER, a copy of FILE's 2000 bytes cut or run on
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    std::uint32_t cursor;
    KeyWord key;
    std::uint64_t lands_on;
    std::string note;  // "" keeps the bar
};

class MoveToDifference : public CompareTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveToDifference, LandsOnARunsFirstByteWithItsNote)
{
    const MoveCase& c = GetParam();
    auto file = pattern_bytes(2000);
    auto other = file;
    for (auto [at, length] : c.runs)
        for (std::size_t i = at; i < at + length; ++i)
            other[i] ^= 0xFF;
    other.resize(c.other_size, 0x00);
    open_pair(file, other);
    place_cursor_on(c.cursor);
    press(c.key);
    EXPECT_EQ(cursor_file_offset(), c.lands_on);
    if (c.note.empty())
        EXPECT_TRUE(bar_text().starts_with(bar_start)) << bar_text();
    else
        EXPECT_EQ(bar_text(), c.note);
    press(key_right);
    EXPECT_TRUE(bar_text().starts_with(bar_start)) << "the next key puts the bar back";
}

const MoveCase move_cases[] = {
    {"next_run_after_the_cursors_own", 2000, {{10, 5}, {700, 3}}, 12, key_alt_d, 700, ""},
    {"next_from_before_a_run", 2000, {{10, 5}, {700, 3}}, 9, key_f12, 10, ""},
    {"next_past_the_last_wraps", 2000, {{10, 5}, {700, 3}}, 701, key_alt_d, 10, " Compare wrapped round to the start."},
    {"one_run_wraps_onto_its_first_byte", 2000, {{700, 3}}, 701, key_alt_d, 700, " Compare wrapped round to the start."},
    {"previous_is_the_start_of_the_cursors_run", 2000, {{10, 5}, {700, 3}}, 702, key_alt_shift_d, 700, ""},
    {"previous_from_a_runs_start", 2000, {{10, 5}, {700, 3}}, 700, key_shift_f12, 10, ""},
    {"previous_before_the_first_wraps", 2000, {{10, 5}, {700, 3}}, 5, key_alt_shift_d, 700,
     " Compare wrapped round to the end."},
    {"files_tail_past_others_end_is_one_run", 1500, {{10, 5}}, 20, key_alt_d, 1500, ""},
    {"a_run_joins_the_tail", 1500, {{1490, 10}}, 1700, key_alt_shift_d, 1490, ""},
    {"previous_from_the_only_runs_start_wraps_onto_it", 2000, {{700, 3}}, 700, key_alt_shift_d, 700,
     " Compare wrapped round to the end."},
    {"none", 2000, {}, 40, key_alt_d, 40, " No differences."},
    {"none_and_other_longer", 2007, {}, 40, key_alt_shift_d, 40, " No differences; OTHER is 7 bytes longer."},
    {"none_and_other_one_byte_longer", 2001, {}, 40, key_alt_d, 40, " No differences; OTHER is 1 byte longer."},
};

INSTANTIATE_TEST_SUITE_P(CompareTest, MoveToDifference, ::testing::ValuesIn(move_cases), case_name<MoveCase>);

TEST_F(CompareTest, WithoutOtherTheCommandsSayThereIsNothingToCompare)
{
    open_editor(pattern_bytes(100));
    auto before = console.cells;
    press(key_tab);
    EXPECT_EQ(console.cells, before);
    for (KeyWord key : {key_alt_d, key_alt_shift_d, key_alt_o}) {
        press(key);
        EXPECT_EQ(bar_text(), " Nothing to compare: qob -d FILE OTHER compares FILE with OTHER.");
    }
    EXPECT_TRUE(other_panel_lines().empty());
}

// The clock leaps, so that the bar shows at once; Esc is waiting at the first poll.
std::uint64_t leaping_now = 0;
std::uint64_t leaping_clock() { return leaping_now += 300; }

TEST_F(CompareTest, EscStopsALongCompareWithTheCursorWhereItWas)
{
    auto file = pattern_bytes(3 << 20);
    open_pair(file, file);
    scan_settings.threads = 2;
    place_cursor_on(100);
    auto page_before = console.cells;
    bool typed = false;
    user.on_poll = [&typed] {
        if (!typed)
            push_key(key_esc);
        typed = true;
    };
    user.take_keyboard();
    platform::set_clock_seam({leaping_clock, nullptr});
    press(key_alt_d);
    platform::set_clock_seam({});
    EXPECT_EQ(cursor_file_offset(), 100u);
    EXPECT_TRUE(bar_text().starts_with(bar_start)) << bar_text();
    EXPECT_EQ(console.cells, page_before);
}

// Alt+O's scan for the run at the cursor shows the bar once it takes long, and Esc stops
// it with nothing taken.
TEST_F(CompareTest, EscStopsTheScanForTheRunAtTheCursorWithNothingTaken)
{
    auto file = pattern_bytes(2 << 20);
    auto other = file;
    for (std::uint8_t& b : other)
        b = static_cast<std::uint8_t>(~b);
    open_pair(file, other);
    press(key_alt_e);
    place_cursor_on(1 << 20);
    std::string bar_start = bar_text().substr(0, 20);
    bool typed = false;
    user.on_poll = [&typed] {
        if (!typed)
            push_key(key_esc);
        typed = true;
    };
    user.take_keyboard();
    platform::set_clock_seam({leaping_clock, nullptr});
    press(key_alt_o);
    platform::set_clock_seam({});
    EXPECT_TRUE(typed) << "the scan polled the keyboard";
    EXPECT_EQ(run_count(), 0u);
    EXPECT_EQ(change_count(), 0u);
    EXPECT_TRUE(bar_text().starts_with(bar_start)) << bar_text();
}

TEST_F(CompareTest, AltOTakesTheRunAtTheCursorAsOneStep)
{
    auto file = pattern_bytes(640);
    auto other = with_runs(file, {{100, 4}, {300, 2}});
    other.resize(302);  // the second run's bytes past OTHER's end stay FILE's
    open_pair(file, other);
    press(key_alt_e);
    place_cursor_on(102);
    press(key_alt_o);
    EXPECT_EQ(run_bytes(), 4u);
    EXPECT_EQ(change_count(), 0u);
    for (FileOffset at = 100; at < 104; ++at)
        EXPECT_EQ(pending_change_at(at)->new_value, other[at]);
    EXPECT_EQ(attr_at(digit_column(100), pane_row(100)), attr_changed) << "now equal to OTHER's";
    place_cursor_on(300);
    press(key_alt_o);  // 300-301 taken, 302 on lies past OTHER's end
    EXPECT_EQ(run_bytes(), 6u);
    EXPECT_FALSE(byte_pending(302));
    press(key_alt_u);
    EXPECT_EQ(run_bytes(), 4u);
    press(key_alt_u);
    EXPECT_EQ(run_bytes(), 0u) << "one undo step took back the whole run";
    EXPECT_EQ(attr_at(digit_column(101), pane_row(101)), attr_differs);
    place_cursor_on(200);
    press(key_alt_o);
    EXPECT_EQ(bar_text(), " No difference at the cursor: Alt+D (F12) finds the next one.");
}

TEST_F(CompareTest, AltOWithASelectionTakesItsBytesOnly)
{
    auto file = pattern_bytes(640);
    auto other = with_runs(file, {{10, 20}});
    open_pair(file, other);
    press(key_alt_e);
    place_cursor_on(15);
    press({key_alt_k, key_right, key_right, key_right, key_right});  // 15 to 19 selected
    press(key_alt_o);
    EXPECT_EQ(run_bytes(), 5u);
    EXPECT_FALSE(byte_pending(14));
    EXPECT_TRUE(byte_pending(19));
    EXPECT_FALSE(byte_pending(20));
    press(key_alt_u);
    EXPECT_EQ(run_bytes(), 0u);
}

TEST_F(CompareTest, AltORefusals)
{
    auto file = pattern_bytes(4000);
    auto other = with_runs(file, {{0, 3000}});
    open_pair(file, other);
    place_cursor_on(10);
    press(key_alt_o);
    EXPECT_EQ(bar_text(), " Editing is off: Alt+E (F8) turns it on.");
    press(key_alt_e);
    add_change(5, file[5], static_cast<std::uint8_t>(other[5] ^ 1));  // still differs, and has its entry
    add_change(3500, file[3500], 0);
    // The run of 3000 bytes takes over the entry at 5; the one at 3500 stays.
    press(key_alt_o);
    EXPECT_EQ(run_bytes(), 3000u);
    EXPECT_EQ(change_count(), 1u);
    EXPECT_EQ(shown_bytes(0, 3000), std::vector<std::uint8_t>(other.begin(), other.begin() + 3000));
    startup.read_only = true;
    editing.enabled = false;
    press(key_alt_o);
    EXPECT_EQ(bar_text(), " Opened read-only (-r): editing is off.");
}

// An empty FILE has no byte that differs; OTHER is longer by all of its bytes.
TEST_F(CompareTest, AnEmptyFileSaysHowMuchLongerOtherIs)
{
    open_pair({}, pattern_bytes(7));
    for (KeyWord key : {key_alt_d, key_alt_shift_d}) {
        press(key);
        EXPECT_EQ(bar_text(), " No differences; OTHER is 7 bytes longer.") << key;
    }
}

// A run longer than a stretch of the scan is taken whole: Alt+O counts every byte of it,
// from before the cursor's stretch to past the next.
TEST_F(CompareTest, AltOCountsARunOverManyStretches)
{
    auto file = pattern_bytes(300'000);
    auto other = with_runs(file, {{1000, 200'000}});
    open_pair(file, other);
    place_cursor_on(90'000);
    press({key_alt_e, key_alt_o});
    EXPECT_EQ(run_bytes(), 200'000u) << bar_text();
    EXPECT_EQ(shown_bytes(1000, 200'000), std::vector<std::uint8_t>(other.begin() + 1000, other.begin() + 201'000));
    EXPECT_EQ(change_count(), 0u);
}

TEST_F(CompareTest, TabShowsOthersPageAndRefusesEditsMeanwhile)
{
    auto file = pattern_bytes(100);
    auto other = with_runs(file, {{1, 1}});
    other.resize(50);
    open_pair(file, other);
    press({key_alt_e, key_right, key_right});
    auto file_screen = console.cells;
    press(key_tab);
    EXPECT_EQ(code_at(digit_column(1), pane_row(1)), hex_byte_text(other[1])[0]);
    EXPECT_EQ(attr_at(digit_column(1), pane_row(1)), attr_differs) << "the look stays FILE's";
    EXPECT_EQ(screen_text(pane_row(60), digit_column(60), digit_column(60) + 1), "  ") << "blank past OTHER's end";
    EXPECT_EQ(attr_at(digit_column(60), pane_row(60)), attr_differs);
    EXPECT_TRUE(screen_text(25).starts_with("Filename : "));
    EXPECT_NE(screen_text(25).find("OTHER.BIN"), std::string::npos);
    EXPECT_NE(screen_text(25).find("00000032-0000000050"), std::string::npos);
    for (KeyWord key : {char_key('4'), key_alt_o, key_alt_u, key_alt_y, key_f4}) {
        press(key);
        EXPECT_EQ(bar_text(), " Showing OTHER (Tab): editing is off.") << key;
        EXPECT_EQ(change_count(), 0u);
    }
    auto panel_has = [](const std::string& line) {
        auto lines = side_panel_lines(40);
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(panel_has("Edit   off")) << "OTHER's bytes take no edits";
    press({key_tab, key_right, key_left});
    EXPECT_EQ(console.cells, file_screen);
    EXPECT_TRUE(panel_has("Edit   hex"));
}

// Every command that changes FILE's pending bytes, with something for each to do: a
// change to throw away, a copy to paste, a selection to fill, a paste from the terminal.
TEST_F(CompareTest, EveryEditOfThePendingBytesIsRefusedWhileOtherShows)
{
    auto file = pattern_bytes(100);
    open_pair(file, with_runs(file, {{1, 1}}));
    press({key_alt_e, char_key('4'), key_alt_k, key_right, key_right});
    clipboard = {true, {1, 2, 3}};
    press(key_tab);
    auto edits = [&](KeyWord key) {
        if (key != key_paste)
            return press(key);
        push_paste("00 11");
        dispatch_key(command_word(read_input()));
    };
    for (KeyWord key : {key_alt_v, key_shift_f10, key_paste, key_alt_l, key_shift_f1, key_alt_a, key_shift_f8}) {
        edits(key);
        EXPECT_EQ(bar_text(), " Showing OTHER (Tab): editing is off.") << key;
        EXPECT_EQ(change_count(), 1u) << key;
        ASSERT_NE(change_at(0), nullptr);
        EXPECT_EQ(change_at(0)->new_value, 0x40 | (file[0] & 0x0F)) << key;
    }
}

// Alt+W while OTHER shows copies the bytes the panes show: OTHER's, as the shift lines
// them up with FILE's offsets, into qob's clipboard and into a new file alike.
TEST_F(CompareTest, CopyWhileOtherShowsTakesOthersBytesAsShown)
{
    auto file = pattern_bytes(100);
    auto other = with_runs(file, {{0, 100}});
    open_pair(file, other);
    other_file.shift = 3;
    press({key_tab, key_right, key_alt_k, key_right, key_right, key_right});
    queue({char_key('h')});
    press(key_alt_w);
    EXPECT_EQ(clipboard.bytes, std::vector<std::uint8_t>(other.begin() + 4, other.begin() + 8));
    auto out = dir / "out.bin";
    queue({char_key('f')});
    for (char c : out.string())
        queue({char_key(c)});
    queue({key_enter});
    press(key_alt_w);
    EXPECT_EQ(read_file(out), std::vector<std::uint8_t>(other.begin() + 4, other.begin() + 8));
}

// A selection part of which OTHER shows no byte at (before its start under the shift, or
// past its end): Alt+W says so and makes no file, rather than blame the disk.
TEST_F(CompareTest, CopyWhileOtherShowsNoBytesUnderTheSelectionSaysSo)
{
    auto file = pattern_bytes(100);
    for (std::int64_t shift : {-3, 98}) {
        reset_all_state();
        open_pair(file, file);
        other_file.shift = shift;
        clipboard = {};
        press({key_tab, key_alt_k, key_right, key_right, key_right, key_right});
        const std::string note = " OTHER has no bytes at part of the selection: nothing copied.";
        queue({char_key('h')});
        press(key_alt_w);
        EXPECT_EQ(bar_text(), note) << shift;
        EXPECT_FALSE(clipboard.held) << shift;
        auto out = dir / "out.bin";
        queue({char_key('f')});
        for (char c : out.string())
            queue({char_key(c)});
        queue({key_enter});
        press(key_alt_w);
        EXPECT_EQ(bar_text(), note) << shift;
        EXPECT_FALSE(std::filesystem::exists(out)) << shift;
    }
}

TEST_F(CompareTest, SidePanelAndTitleNameOther)
{
    auto file = pattern_bytes(100);
    auto other = file;
    other[3] = 'A';
    other.resize(60);
    file[70] = 0x00;  // past OTHER's end a 00 still differs
    open_pair(file, other);
    place_cursor_on(3);
    auto lines = side_panel_lines(40);
    auto at = std::find(lines.begin(), lines.end(), "Other  " + other_file.path);
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(*(at + 1), "       41h 65 A");
    EXPECT_EQ(*(at + 2), "       60 bytes");
    EXPECT_EQ(*(at + 3), "       Differs");
    place_cursor_on(4);
    EXPECT_EQ(other_panel_lines()[3], "       Same");
    place_cursor_on(70);
    EXPECT_EQ(other_panel_lines()[1], "       --");
    EXPECT_EQ(other_panel_lines()[3], "       Differs");
    EXPECT_EQ(compare_title("a.bin", "b.bin", 0x1A2F), "qob: a.bin vs b.bin @ 1A2F");
    std::filesystem::resize_file(dir / "other.bin", 1);
    take_other_length();
    EXPECT_EQ(other_panel_lines()[2], "       1 byte") << "one byte is worded as the title words it";
}

}  // namespace
}  // namespace qob_test

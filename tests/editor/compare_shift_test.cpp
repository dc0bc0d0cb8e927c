// A compare under a shift through the command loop: Alt+Right/Left/Down/Up and their
// notes, Alt+I's field, Alt+= on insertions, deletions and unrelated bytes, Alt+O under
// a shift (saved), the panel's and the title's words, and Alt+2's stacked view at 25
// and 40 rows.
#include <algorithm>
#include <limits>
#include <optional>

#include "console/keyboard.h"
#include "console/screen.h"
#include "document/other_file.h"
#include "editor/commands.h"
#include "editor/compare.h"
#include "editor/loop.h"
#include "editor/side_panel.h"
#include "editor/startup.h"
#include "editor/state.h"
#include "entry/shift_field.h"
#include "window/compare_view.h"
#include "window/edit_state.h"
#include "window/geometry.h"
#include "window/offset_text.h"
#include "window/page.h"
#include "support/fixture.h"

namespace qob_test {
namespace {

class ShiftTest : public QobTest {
protected:
    void open_pair(const std::vector<std::uint8_t>& file, const std::vector<std::uint8_t>& other)
    {
        ASSERT_EQ(open_other_file(make_file(other, "other.bin").c_str()), 0);
        file_path = make_file(file, "file.bin");
        open_editor(file_path);
    }
    static std::string bar_text()
    {
        std::string text = screen_text(bar_upper_row());
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    static std::string row_text(int row)
    {
        std::string text = screen_text(row);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    // Types a line into Alt+I's field and Enter.
    void enter_shift_text(const std::string& text)
    {
        type_text(text);
        queue({key_enter});
        press(key_alt_i);
    }
    std::filesystem::path file_path;
};

// FILE's bytes with count bytes put in at at: OTHER's bytes from at on lie count further.
std::vector<std::uint8_t> inserted(std::vector<std::uint8_t> bytes, std::size_t at, std::size_t count)
{
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), count, 0xEE);
    return bytes;
}

TEST_F(ShiftTest, AltArrowsShiftWithTheirNoteAndThePageStays)
{
    auto file = pattern_bytes(2000);
    open_pair(file, inserted(file, 0, 3));
    place_cursor_on(40);
    struct Step {
        KeyWord key;
        std::int64_t shift;
        const char* note;
    } steps[] = {
        {key_alt_right, 1, " Shift: +1."}, {key_alt_right, 2, " Shift: +2."}, {key_alt_right, 3, " Shift: +3."},
        {key_alt_down, 19, " Shift: +19."}, {key_alt_up, 3, " Shift: +3."}, {key_alt_up, -13, " Shift: -13."},
        {key_alt_left, -14, " Shift: -14."}, {key_alt_down, 2, " Shift: +2."}, {key_alt_left, 1, " Shift: +1."},
        {key_alt_left, 0, " Shift: 0."},
    };
    for (const Step& step : steps) {
        press(step.key);
        EXPECT_EQ(other_file.shift, step.shift);
        EXPECT_EQ(bar_text(), step.note);
        EXPECT_EQ(cursor_file_offset(), 40u);
        EXPECT_EQ(page.page_base, 0u);
    }
    // At 0 the bytes from 3 on differ; at +3 every byte agrees.
    EXPECT_EQ(attr_at(digit_column(3), pane_row(3)), attr_differs);
    press({key_alt_right, key_alt_right, key_alt_right});
    EXPECT_EQ(attr_at(digit_column(3), pane_row(3)), attr_byte);
    EXPECT_EQ(attr_at(digit_column(0), pane_row(0)), attr_byte);
    press(key_right);
    EXPECT_TRUE(bar_text().starts_with("Alt+ \xB3 (G)oto")) << "the next key takes the note away";
    // At the ends of the range the shift stays.
    other_file.shift = std::numeric_limits<std::int64_t>::max() - 5;
    press(key_alt_down);
    EXPECT_EQ(other_file.shift, std::numeric_limits<std::int64_t>::max() - 5);
    press(key_alt_right);
    EXPECT_EQ(other_file.shift, std::numeric_limits<std::int64_t>::max() - 4);
    other_file.shift = std::numeric_limits<std::int64_t>::min();
    press(key_alt_left);
    EXPECT_EQ(other_file.shift, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(bar_text(), " Shift: -9223372036854775808.");
}

TEST_F(ShiftTest, WithoutOtherAltArrowsMoveAndTheOthersSaySo)
{
    open_editor(pattern_bytes(1000));
    place_cursor_on(100);
    struct Move {
        KeyWord key;
        std::uint64_t lands_on;
    } moves[] = {{key_alt_right, 101}, {key_alt_left, 100}, {key_alt_down, 116}, {key_alt_up, 100}};
    for (const Move& move : moves) {
        press(move.key);
        EXPECT_EQ(cursor_file_offset(), move.lands_on);
    }
    auto before = console.cells;
    for (KeyWord key : {key_alt_i, key_alt_equals, key_alt_2}) {
        press(key);
        EXPECT_EQ(bar_text(), " Nothing to compare: qob -d FILE OTHER compares FILE with OTHER.");
        EXPECT_FALSE(compare_view.stacked);
    }
    press(key_right);
    press(key_left);
    EXPECT_EQ(console.cells, before);
}

struct FormCase {
    std::string name;
    std::string text;
    std::optional<std::int64_t> shift;
};

class ShiftForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(ShiftForms, ReadsTheFormsOfAnOffsetWithASign) { EXPECT_EQ(read_shift(GetParam().text), GetParam().shift); }

const FormCase form_cases[] = {
    {"decimal", "12", 12},
    {"negative", "-28", -28},
    {"plus", "+7", 7},
    {"zero", "0", 0},
    {"hex_prefix", "+0x1C", 28},
    {"hex_prefix_negative", "-0x1c", -28},
    {"hex_suffix_negative", "-1Ch", -28},
    {"hex_suffix_digit_first", "0FFh", 255},
    {"largest", "9223372036854775807", std::numeric_limits<std::int64_t>::max()},
    {"smallest", "-0x8000000000000000", std::numeric_limits<std::int64_t>::min()},
    {"one_past_largest", "9223372036854775808", std::nullopt},
    {"one_past_smallest", "-9223372036854775809", std::nullopt},
    {"past_64_bits", "0x10000000000000000", std::nullopt},
    {"two_signs", "+-5", std::nullopt},
    {"two_minus", "--5", std::nullopt},
    {"hex_digits_bare", "1C", std::nullopt},
    {"hex_suffix_letter_first", "FFh", std::nullopt},
    {"bare_prefix", "0x", std::nullopt},
    {"bare_suffix", "h", std::nullopt},
    {"sign_alone", "-", std::nullopt},
    {"sign_after", "5-", std::nullopt},
    {"binary", "0b101", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(ShiftField, ShiftForms, ::testing::ValuesIn(form_cases), case_name<FormCase>);

TEST_F(ShiftTest, AltIAsksOnTheBarsRowAndTakesOrRefuses)
{
    auto file = pattern_bytes(1000);
    open_pair(file, file);
    place_cursor_on(50);
    queue({key_esc});
    press(key_alt_i);
    EXPECT_EQ(other_file.shift, 0);
    enter_shift_text("-1Ch");
    EXPECT_EQ(other_file.shift, -28);
    EXPECT_EQ(bar_text(), " Shift: -28.");
    EXPECT_EQ(cursor_file_offset(), 50u);
    enter_shift_text("");
    EXPECT_EQ(other_file.shift, -28) << "an empty line changes nothing";
    enter_shift_text("1C");
    EXPECT_EQ(other_file.shift, -28);
    EXPECT_EQ(bar_text(), " Not a shift: type a signed number, as 12, -12, 0x1C or -1Ch.");
    // Characters no form uses are dropped as they are typed.
    enter_shift_text("+z1 2,");
    EXPECT_EQ(other_file.shift, 12);
    EXPECT_EQ(bar_text(), " Shift: +12.");
    // The field takes Alt with an arrow as the arrow.
    type_text("12");
    queue({key_alt_left, char_key('3'), key_enter});
    press(key_alt_i);
    EXPECT_EQ(other_file.shift, 132);
    // Esc after typing changes nothing either.
    type_text("-5");
    queue({key_esc});
    press(key_alt_i);
    EXPECT_EQ(other_file.shift, 132);
}

// Alt+O where OTHER has no byte to give says why: the cursor's byte lies before OTHER's
// start under the shift, or past its end, or no byte of the selection meets one.
TEST_F(ShiftTest, AltOWithNothingToTakeSaysWhereOtherLies)
{
    struct Case {
        std::int64_t shift;
        std::uint32_t cursor;
        int selected;  // bytes selected from the cursor on; 0 for none
        const char* note;
    };
    const Case cases[] = {
        {-100, 10, 0, " OTHER starts after the cursor: nothing to take."},
        {700, 10, 0, " OTHER ends before the cursor: nothing to take."},
        {-100, 10, 5, " OTHER has no bytes at the selection: nothing to take."},
        {700, 10, 5, " OTHER has no bytes at the selection: nothing to take."},
    };
    auto file = pattern_bytes(640);
    auto other = file;
    for (auto& byte : other)
        byte ^= 0xFF;  // every byte differs
    for (const Case& c : cases) {
        reset_all_state();
        open_pair(file, other);
        other_file.shift = c.shift;
        press(key_alt_e);
        place_cursor_on(c.cursor);
        if (c.selected > 0)
            press(key_alt_k);
        for (int i = 1; i < c.selected; ++i)
            press(key_right);
        press(key_alt_o);
        EXPECT_EQ(bar_text(), c.note) << c.shift << " " << c.selected;
        EXPECT_EQ(change_count(), 0u);
    }
}

TEST_F(ShiftTest, AltOUnderAShiftTakesTheBytesItMeetsAndSaves)
{
    auto file = pattern_bytes(640);
    auto other = inserted(file, 0, 3);
    for (std::size_t i = 303; i < 307; ++i)
        other[i] ^= 0xFF;  // FILE's 300-303 under +3
    open_pair(file, other);
    other_file.shift = 3;
    press(key_alt_e);
    place_cursor_on(301);
    press(key_alt_o);
    EXPECT_EQ(run_bytes(), 4u);
    for (FileOffset at = 300; at < 304; ++at)
        EXPECT_EQ(pending_change_at(at)->new_value, other[at + 3]);
    // A selection reaching before OTHER's start under a negative shift: those bytes keep
    // FILE's.
    other_file.shift = -5;
    place_cursor_on(0);
    press({key_alt_k, key_right, key_right, key_right, key_right, key_right, key_right, key_right, key_right,
           key_right});  // 0 to 9
    press(key_alt_o);
    for (FileOffset at = 0; at < 5; ++at)
        EXPECT_FALSE(byte_pending(at)) << at;
    for (FileOffset at = 5; at < 10; ++at) {
        std::uint8_t shown = 0;
        ASSERT_EQ(read_span(at, &shown, 1), 1u);
        EXPECT_EQ(shown, other[at - 5]) << at;
    }
    press(key_esc);
    user.take_keyboard();
    user.answer({char_key('Y')});
    press(key_alt_s);
    auto saved = read_file(file_path);
    auto want = file;
    for (std::size_t at = 300; at < 304; ++at)
        want[at] = other[at + 3];
    for (std::size_t at = 5; at < 10; ++at)
        want[at] = other[at - 5];
    EXPECT_EQ(saved, want);
}

TEST_F(ShiftTest, PanelTitleAndLongerNoteTakeTheShift)
{
    auto file = pattern_bytes(100);
    auto other = inserted(file, 0, 3);
    other.resize(110, 0);  // 7 bytes past FILE's end under +3
    open_pair(file, other);
    other_file.shift = 3;
    place_cursor_on(10);
    auto lines = other_panel_lines();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[1], "Shift  +3");
    EXPECT_EQ(lines[4], "       Same");
    EXPECT_EQ(compare_title("a.bin", "b.bin", 0x1A2F, 3), "qob: a.bin vs b.bin+3 @ 1A2F");
    EXPECT_EQ(compare_title("a.bin", "b.bin", 0x1A2F, -16), "qob: a.bin vs b.bin-16 @ 1A2F");
    EXPECT_EQ(compare_title("a.bin", "b.bin", 0x1A2F, 0), "qob: a.bin vs b.bin @ 1A2F");
    press(key_alt_d);
    EXPECT_EQ(bar_text(), " No differences; OTHER is 10 bytes longer.") << "the 3 put in and the 7 after";
    other_file.shift = 0;
    EXPECT_EQ(other_panel_lines()[0], "Other  " + other_file.path);
    EXPECT_EQ(other_panel_lines()[1].find("Shift"), std::string::npos);
}

// Alt='s search: OTHER's bytes in runs of unrelated bytes around the ones that line up,
// so that a single shift wins only where it should.
struct FinderCase {
    std::string name;
    std::int64_t start;  // the shift before Alt+=
    std::vector<std::uint8_t> (*make_other)(const std::vector<std::uint8_t>& file);
    std::int64_t after;
    std::string note;
};

std::vector<std::uint8_t> with_insertion(const std::vector<std::uint8_t>& file) { return inserted(file, 50, 700); }
std::vector<std::uint8_t> with_deletion(const std::vector<std::uint8_t>& file)
{
    auto other = file;
    other.erase(other.begin() + 50, other.begin() + 90);
    return other;
}
std::vector<std::uint8_t> unrelated(const std::vector<std::uint8_t>& file) { return pattern_bytes(file.size(), 999); }
// Two copies of the window, at -400 and +400: a tie, nearest first, then higher.
std::vector<std::uint8_t> two_copies(const std::vector<std::uint8_t>& file)
{
    auto other = pattern_bytes(file.size(), 5);
    std::copy(file.begin() + 1000, file.begin() + 1320, other.begin() + 600);
    std::copy(file.begin() + 1000, file.begin() + 1320, other.begin() + 1400);
    return other;
}
// The window at 0 with flipped bytes, and whole at +400: +400 wins only by W/16 (20).
template <int flipped>
std::vector<std::uint8_t> near_copy(const std::vector<std::uint8_t>& file)
{
    auto other = pattern_bytes(file.size(), 5);
    std::copy(file.begin() + 1000, file.begin() + 1320, other.begin() + 1000);
    std::copy(file.begin() + 1000, file.begin() + 1320, other.begin() + 1400);
    for (int i = 0; i < flipped; ++i)
        other[1000 + 16 * static_cast<std::size_t>(i)] ^= 0x11;
    return other;
}

class ShiftFinder : public ShiftTest, public ::testing::WithParamInterface<FinderCase> {};

TEST_P(ShiftFinder, FindsTheShiftThatLinesUpTheWindow)
{
    const FinderCase& c = GetParam();
    auto file = pattern_bytes(6000, 3);
    open_pair(file, c.make_other(file));
    other_file.shift = c.start;
    place_cursor_on(1000);
    press(key_alt_equals);
    EXPECT_EQ(other_file.shift, c.after);
    EXPECT_EQ(bar_text(), c.note);
    EXPECT_EQ(cursor_file_offset(), 1000u);
}

const FinderCase finder_cases[] = {
    {"insertion", 0, with_insertion, 700, " Best shift +700: 320 of 320 bytes equal."},
    {"insertion_from_afar", -3000, with_insertion, 700, " Best shift +700: 320 of 320 bytes equal."},
    {"deletion", 0, with_deletion, -40, " Best shift -40: 320 of 320 bytes equal."},
    {"unrelated", 0, unrelated, 0, " No shift makes the bytes agree."},
    {"tie_to_the_higher", 0, two_copies, 400, " Best shift +400: 320 of 320 bytes equal."},
    {"tie_to_the_nearest", 10, two_copies, 400, " Best shift +400: 320 of 320 bytes equal."},
    {"tie_nearest_below", -7, two_copies, -400, " Best shift -400: 320 of 320 bytes equal."},
    {"below_the_margin_the_shift_stays", 0, near_copy<19>, 0, " Best shift 0: 301 of 320 bytes equal."},
    {"at_the_margin_the_best_wins", 0, near_copy<20>, 400, " Best shift +400: 320 of 320 bytes equal."},
};

INSTANTIATE_TEST_SUITE_P(ShiftTest, ShiftFinder, ::testing::ValuesIn(finder_cases), case_name<FinderCase>);

TEST_F(ShiftTest, AltEqualsLaysThePendingChangesOverTheWindow)
{
    auto file = pattern_bytes(2000, 3);
    auto other = inserted(file, 0, 5);
    auto on_disk = file;
    for (std::size_t i = 500; i < 820; ++i)
        on_disk[i] ^= 0x5A;
    open_pair(on_disk, other);
    for (std::size_t i = 500; i < 820; ++i)
        add_change(i, on_disk[i], file[i]);
    place_cursor_on(500);
    press(key_alt_equals);
    EXPECT_EQ(other_file.shift, 5);
    EXPECT_EQ(bar_text(), " Best shift +5: 320 of 320 bytes equal.");
}

// The stacked view's rows: FILE's n lines from row 3, the divider on row n + 3, OTHER's
// n lines after it, a row left blank when the single view's lines are even.
// The stacked view's divider: "OTHER: ", OTHER's name and the shift, a name too long for
// the row shown from "\xAE" (code page 437's "«") on with its end and the shift whole.
std::string divider(const std::string& shift)
{
    std::string text = "OTHER: " + other_file.path + shift;
    if (text.size() > 80)
        text = "OTHER: \xAE" + text.substr(text.size() - 72);
    return text;
}

struct StackCase {
    std::string name;
    int rows;
    int lines;  // n
    int cursor_line;  // the cursor's line after Alt+2 from offset 2000
};

class StackedView : public ShiftTest, public ::testing::WithParamInterface<StackCase> {
protected:
    void TearDown() override
    {
        resize_screen(25);
        ShiftTest::TearDown();
    }
};

TEST_P(StackedView, RowsDividerAndOthersLines)
{
    const StackCase& c = GetParam();
    resize_screen(c.rows);
    auto file = pattern_bytes(8000);
    auto other = inserted(file, 0, 3);
    other[2003 + 1] ^= 0xFF;  // FILE's 2001 differs under +3
    open_pair(file, other);
    other_file.shift = 3;
    place_cursor_on(2000);
    press(key_alt_2);
    int n = c.lines;
    EXPECT_EQ(page_lines(), n);
    EXPECT_EQ(pane_row(page.cursor_index), first_pane_row + c.cursor_line);
    FileOffset base = page.page_base;
    EXPECT_EQ(base, 2000u - 16u * static_cast<unsigned>(c.cursor_line));
    EXPECT_EQ(row_text(n + 3), divider("+3"));
    EXPECT_EQ(attr_at(1, n + 3), attr_frame);
    // OTHER's first line: its offset (FILE's + 3) and its bytes.
    char offset[32];
    std::snprintf(offset, sizeof offset, "%06llX-%08llu", static_cast<unsigned long long>(base + 3),
                  static_cast<unsigned long long>(base + 3));
    EXPECT_EQ(screen_text(n + 4, 1, 15), offset);
    EXPECT_EQ(screen_text(n + 4, digit_column(0), digit_column(0) + 1), std::string(hex_byte_text(other[base + 3]).data()));
    EXPECT_EQ(screen_text(2 * n + 3, 1, 6).substr(0, 6), offset_line_text(base + 3 + 16 * (n - 1)).substr(0, 6));
    int blank_row = 2 * n + 4;
    if (blank_row <= screen_rows() - 3) {
        EXPECT_EQ(row_text(blank_row), "") << "the row left over";
    }
    // The cursor's byte of OTHER in the highlight's look in both panes; the differing one
    // beside it in the difference look.
    int cursor = page.cursor_index;
    int other_row = n + 4 + cursor / 16;
    EXPECT_EQ(attr_at(digit_column(cursor), other_row), attr_highlight);
    EXPECT_EQ(attr_at(char_column(cursor), other_row), attr_highlight);
    EXPECT_EQ(attr_at(digit_column(cursor + 1), other_row), attr_differs);
    EXPECT_EQ(attr_at(digit_column(cursor + 1), pane_row(cursor + 1)), attr_differs);
    // A move redraws both: the highlight follows on OTHER's lines.
    press(key_right);
    EXPECT_EQ(attr_at(digit_column(cursor), other_row), attr_byte);
    EXPECT_EQ(attr_at(digit_column(cursor + 1), other_row), attr_highlight);
    // An edit that makes FILE's byte agree takes the difference look off OTHER's byte;
    // its undo puts it back.
    press(key_alt_e);
    std::uint8_t wanted = other[base + 3 + static_cast<unsigned>(cursor) + 1];
    press({char_key(hex_byte_text(wanted)[0]), char_key(hex_byte_text(wanted)[1])});
    EXPECT_EQ(attr_at(digit_column(cursor + 1), other_row), attr_changed);
    press({key_alt_u, key_alt_e, key_right});
    EXPECT_EQ(attr_at(digit_column(cursor + 1), other_row), attr_differs);
    // PgDn by n lines; a shift redraws OTHER's lines.
    press(key_page_down);
    EXPECT_EQ(page.page_base, base + 16u * static_cast<unsigned>(n));
    press(key_alt_left);
    EXPECT_EQ(row_text(n + 3), divider("+2"));
    EXPECT_EQ(screen_text(n + 4, digit_column(0), digit_column(0) + 1),
              std::string(hex_byte_text(other[page.page_base + 2]).data()));
    // Tab changes nothing; a click on OTHER's lines does nothing.
    auto before = console.cells;
    press(key_tab);
    EXPECT_EQ(bar_text(), " Both files show: Alt+2 goes back to one.");
    EXPECT_FALSE(compare_view.showing_other);
    int index = page.cursor_index;
    push_mouse({MouseAction::press, MouseButton::left, digit_column(3) - 1, n + 4});
    dispatch_key(command_word(read_input()));
    push_mouse({MouseAction::release, MouseButton::left, digit_column(3) - 1, n + 4});
    dispatch_key(command_word(read_input()));
    EXPECT_EQ(page.cursor_index, index);
    // Alt+2 again: the single view from the same line, the cursor's byte on it.
    FileOffset at = cursor_file_offset();
    press(key_alt_2);
    EXPECT_EQ(page_lines(), single_view_lines());
    EXPECT_EQ(cursor_file_offset(), at);
    EXPECT_TRUE(row_text(n + 3).find("OTHER:") == std::string::npos);
}

const StackCase stack_cases[] = {
    {"rows_25", 25, 9, 4},
    {"rows_24", 24, 9, 4},
    {"rows_40", 40, 17, 8},
};

INSTANTIATE_TEST_SUITE_P(ShiftTest, StackedView, ::testing::ValuesIn(stack_cases), case_name<StackCase>);

// A long name of OTHER loses its start on the divider, never the shift's last digits,
// which would read as another shift.
TEST_F(ShiftTest, TheDividerKeepsTheShiftWholeBesideALongName)
{
    auto file = pattern_bytes(640);
    std::filesystem::path folder = dir / std::string(70, 'd');
    std::filesystem::create_directory(folder);
    auto other = folder / "other.bin";
    write_file(other, file);
    ASSERT_EQ(open_other_file(other.c_str()), 0);
    open_editor(make_file(file, "file.bin"));
    other_file.shift = -123456789;
    press(key_alt_2);
    std::string row = row_text(12);
    EXPECT_EQ(row.size(), 80u);
    EXPECT_TRUE(row.starts_with("OTHER: \xAE")) << row;
    EXPECT_TRUE(row.ends_with("/other.bin-123456789")) << row;
}

TEST_F(ShiftTest, StackedViewBlanksOutsideOtherAndTabGoesStacked)
{
    auto file = pattern_bytes(300);
    open_pair(file, file);
    other_file.shift = -20;
    press(key_tab);
    press(key_alt_2);
    EXPECT_FALSE(compare_view.showing_other) << "FILE on top";
    EXPECT_NE(screen_text(25).find("FILE.BIN"), std::string::npos);
    int n = page_lines();
    EXPECT_EQ(screen_text(n + 4, 1, 15), std::string(15, ' ')) << "OTHER's line starts before its start";
    EXPECT_EQ(screen_text(n + 4, digit_column(3), digit_column(3) + 1), "  ");
    EXPECT_EQ(screen_text(n + 5, digit_column(4), digit_column(4) + 1),
              std::string(hex_byte_text(file[0]).data())) << "FILE's 20 meets OTHER's 0";
    EXPECT_EQ(screen_text(n + 5, 1, 15), std::string(15, ' ')) << "FILE's 16 meets OTHER's -4";
    EXPECT_EQ(screen_text(n + 6, 1, 15), "00000C-00000012");
}

}  // namespace
}  // namespace qob_test

// The mouse in the command loop, through the keyboard as the terminal's reports come:
// clicks on either pane, drags, the wheel.
#include "editor/mouse.h"

#include <vector>

#include "console/keyboard.h"
#include "console/screen.h"
#include "document/document.h"
#include "editor/commands.h"
#include "editor/loop.h"
#include "window/edit_state.h"
#include "window/page.h"
#include "window/selection.h"
#include "support/fixture.h"

namespace qob_test {
namespace {

class MouseTest : public QobTest {
protected:
    // A report as the loop takes it. Cells are 0-based, as the terminal's reports are
    // once decoded: the hex pane's first digit is column 16, the first page row 2.
    void report(MouseAction action, int column, int row, MouseButton button = MouseButton::left)
    {
        push_mouse({action, button, column, row});
        dispatch_key(command_word(read_input()));
    }
    void click(int column, int row, MouseButton button = MouseButton::left)
    {
        report(MouseAction::press, column, row, button);
        report(MouseAction::release, column, row, button);
    }
};

struct ClickCase {
    const char* name;
    int column, row;
    MouseButton button;
    int index;  // the cursor after the click; the start is index 40, hex mode
    EditMode mode;
};

const ClickCase click_cases[] = {
    {"high_digit", 16, 2, MouseButton::left, 0, hex_mode},
    {"low_digit", 17, 2, MouseButton::left, 0, hex_mode},
    {"blank_after_a_byte", 18, 3, MouseButton::left, 16, hex_mode},
    {"last_digit_of_a_line", 63, 2, MouseButton::left, 15, hex_mode},
    {"first_glyph", 64, 2, MouseButton::left, 0, char_mode},
    {"last_glyph_of_the_last_line", 79, 21, MouseButton::left, 319, char_mode},
    {"offset_column", 5, 4, MouseButton::left, 40, hex_mode},
    {"header_row", 20, 1, MouseButton::left, 40, hex_mode},
    {"command_bar", 20, 22, MouseButton::left, 40, hex_mode},
    {"right_button", 16, 2, MouseButton::right, 40, hex_mode},
    {"middle_button", 70, 5, MouseButton::middle, 40, hex_mode},
};

class Click : public MouseTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(Click, PutsTheCursorOnTheByteAndTheModeOnItsPane)
{
    const ClickCase& c = GetParam();
    start_at(1000, 0, 40);
    click(c.column, c.row, c.button);
    EXPECT_EQ(page.cursor_index, c.index);
    EXPECT_EQ(editing.mode, c.mode);
    EXPECT_EQ(page.page_base, 0u);
}

INSTANTIATE_TEST_SUITE_P(MouseTest, Click, ::testing::ValuesIn(click_cases), case_name<ClickCase>);

// On the last line of a short file, a click on its blank end means its last byte; a
// typed character then goes into the pane clicked.
TEST_F(MouseTest, ClickPastTheLastByteAndTypeThere)
{
    std::vector<std::uint8_t> bytes(40, 0x11);
    auto path = make_file(bytes);
    open_editor(path);
    press(key_alt_e);
    click(75, 4);
    EXPECT_EQ(page.cursor_index, 39);
    EXPECT_EQ(editing.mode, char_mode);
    click(64 + 5, 3);
    press(char_key('A'));
    ASSERT_NE(change_at(21), nullptr);
    EXPECT_EQ(change_at(21)->new_value, 'A');
    click(16 + 3 * 2, 2);
    press({char_key('7'), char_key('f')});
    ASSERT_NE(change_at(2), nullptr);
    EXPECT_EQ(change_at(2)->new_value, 0x7F);
}

TEST_F(MouseTest, DragMovesTheCursorWithThePointerInsideThePage)
{
    start_at(1000, 0, 0);
    report(MouseAction::press, 16 + 3 * 4, 3);
    report(MouseAction::drag, 16 + 3 * 9, 3);
    EXPECT_EQ(page.cursor_index, 25);
    report(MouseAction::drag, 10, 3);  // off the panes: nothing
    EXPECT_EQ(page.cursor_index, 25);
    report(MouseAction::drag, 64 + 2, 40);  // below the page: its last line
    EXPECT_EQ(page.cursor_index, 306);
    report(MouseAction::release, 64 + 2, 40);
    EXPECT_EQ(page.page_base, 0u);
    report(MouseAction::drag, 16, 2);  // no button held any more
    EXPECT_EQ(page.cursor_index, 306);
}

TEST_F(MouseTest, DragSelectsFromThePressAndWithASelectionMovesItsCursorEnd)
{
    start_at(1000, 0, 0);
    click(16 + 3 * 4, 2);
    EXPECT_FALSE(selection_active()) << "a click selects nothing";
    report(MouseAction::press, 16 + 3 * 4, 3);
    report(MouseAction::drag, 16 + 3 * 9, 3);
    report(MouseAction::release, 64 + 12, 4);
    ASSERT_TRUE(selection_range());
    EXPECT_EQ(selection_range()->first, 20u);
    EXPECT_EQ(selection_range()->last, 44u);
    // With one of Alt+K: the press and the drag move the cursor end; the anchor stays.
    press({key_esc, key_alt_k});
    report(MouseAction::press, 16, 2);
    report(MouseAction::drag, 16 + 3, 2);
    report(MouseAction::release, 16 + 3, 2);
    EXPECT_EQ(selection_range()->first, 1u);
    EXPECT_EQ(selection_range()->last, 44u);
}

// A drag's selection is complete at the release: the wheel, moves and clicks leave it;
// a new drag, Alt+K or Shift with a move start another, and Esc ends it.
TEST_F(MouseTest, ADragsSelectionIsFixedAtTheRelease)
{
    start_at(1000, 0, 0);
    auto drag = [&](int from, int to) {
        report(MouseAction::press, 16 + 3 * from, 2);
        report(MouseAction::drag, 16 + 3 * to, 2);
        report(MouseAction::release, 16 + 3 * to, 2);
    };
    auto selected = [] { return std::pair{selection_range()->first, selection_range()->last}; };
    drag(2, 9);
    report(MouseAction::wheel_down, 40, 10);
    report(MouseAction::wheel_down, 40, 10);
    press({key_down, key_right, key_page_down});
    click(16 + 3 * 12, 5);
    ASSERT_TRUE(selection_active());
    EXPECT_EQ(selected(), (std::pair<FileOffset, FileOffset>{2, 9}));
    press(key_home);
    EXPECT_EQ(selected(), (std::pair<FileOffset, FileOffset>{2, 9}));
    drag(11, 5);
    EXPECT_EQ(selected(), (std::pair<FileOffset, FileOffset>{5, 11})) << "a new drag";
    press({key_right, key_alt_k, key_right, key_right});
    EXPECT_EQ(selected(), (std::pair<FileOffset, FileOffset>{6, 8})) << "Alt+K from the cursor, growing";
    press(key_esc);
    drag(0, 1);
    press({key_shift_right, key_right});
    EXPECT_EQ(selected(), (std::pair<FileOffset, FileOffset>{1, 3})) << "Shift+Right from the cursor, growing";
    drag(0, 1);
    press(key_esc);
    EXPECT_FALSE(selection_active());
}

// On a taller screen the page has a line for every row but the five of the header, the
// command bar and the name line: a click reaches the last of them, not the bar below.
TEST_F(MouseTest, ClicksReachEveryLineOfATallPage)
{
    ASSERT_TRUE(resize_screen(40));
    start_at(10000, 0, 0);
    click(64, 36);
    EXPECT_EQ(page.cursor_index, 34 * 16);
    click(16, 37);
    EXPECT_EQ(page.cursor_index, 34 * 16);
    EXPECT_EQ(editing.mode, char_mode);
}

// Each notch moves as three Up or Down presses would, at the page's edges too.
TEST_F(MouseTest, WheelNotchIsThreeLines)
{
    struct Notch {
        MouseAction action;
        KeyWord key;
    };
    for (Notch notch : {Notch{MouseAction::wheel_down, key_down}, Notch{MouseAction::wheel_up, key_up}}) {
        for (int index : {5, 300, 310}) {
            start_at(10000, 320, index);
            press({notch.key, notch.key, notch.key});
            FileOffset by_keys = cursor_file_offset();
            FileOffset base_by_keys = page.page_base;
            start_at(10000, 320, index);
            report(notch.action, 40, 10);
            EXPECT_EQ(cursor_file_offset(), by_keys) << index;
            EXPECT_EQ(page.page_base, base_by_keys) << index;
        }
    }
}

}  // namespace
}  // namespace qob_test

/*
 * Sends keys to the editor's key dispatcher and checks what comes out: the page base and cursor
 * index, the cells and colours on the screen, and the edit state. A test first opens a file with
 * start_at or open_editor, then presses keys, then reads shared globals such as page, editing and
 * console. Keys meant for a dialog have to be queued before the key that opens it, because the
 * dialog reads them while that key is still being handled. Cursor movement, the refused keys and
 * the F-key twins run as parameterized suites, one test for each table row.
 */
#include "editor/loop.h"

#include "console/keyboard.h"
#include "console/screen.h"
#include "editor/edit.h"
#include "editor/commands.h"
#include "editor/startup.h"
#include "platform/key_names.h"
#include "window/cursor.h"
#include "window/edit_state.h"
#include "window/page.h"
#include "window/render.h"
#include "support/fixture.h"

namespace qob_test {
namespace {

class LoopTest : public QobTest {
protected:
    // Rows 23 and 24 show what they showed in the screen given.
    void expect_bar_as(const decltype(console.cells)& screen)
    {
        // Cells lie row after row, 80 to a row, while rows and columns count from 1. Column 1 of
        // row 23 is therefore index 22 * 80 = 1760, and column 80 of row 24 is index 1919.
        for (int row = 23; row <= 24; ++row)
            for (int column = 1; column <= 80; ++column)
                EXPECT_EQ(cell_at(column, row), screen[(row - 1) * 80 + column - 1]) << column << "," << row;
    }
};

// A start position, the keys pressed from there and the position wanted afterwards. The index
// counts from the page base, so the cursor's file offset is base + index: a base of 16 with index
// 304 is offset 320.
struct MoveCase {
    const char* name;
    std::size_t size;
    std::uint32_t base;
    int index;
    std::vector<KeyWord> keys;
    std::uint32_t want_base;
    int want_index;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

constexpr KeyWord H = key_home, E = key_end, U = key_page_up, D = key_page_down;
constexpr KeyWord up = key_up, down = key_down, left = key_left, right = key_right, bs = key_backspace;

// A line is 16 bytes and a page 20 lines, so 320 bytes. The last page starts on a line boundary:
// 1000 bytes round up to 1008, less 320 gives base 688, and the last byte, 999, is index 311
// there. Page Down steps by whole pages instead, from 640 to 960, where only 40 bytes are left and
// index 100 is cut to 39. Down from 305 in a file of 321 bytes would reach 321, one past the end,
// so it lands on 320, which is base 16, index 304.
const MoveCase move_cases[] = {
    // An empty file: nothing moves anywhere.
    {"empty_file_moves_nowhere", 0, 0, 0, {right, down, left, up, U, D, H, E}, 0, 0},
    // Shorter than a page: no scrolling, End on the last byte.
    {"short_file_end_on_the_last_byte", 100, 0, 0, {E}, 0, 99},
    {"short_file_page_down_stays", 100, 0, 0, {D}, 0, 0},
    {"short_file_down_below_the_last_line_stays", 100, 0, 84, {down}, 0, 84},
    {"short_file_down_onto_a_short_line_takes_the_last_byte", 100, 0, 83, {down}, 0, 99},
    {"short_file_right_at_the_last_byte_stays", 100, 0, 99, {right}, 0, 99},
    {"one_full_page_end_end_page_down", 320, 0, 5, {E, E, D}, 0, 319},
    {"one_full_page_down_on_the_last_line_stays", 320, 0, 304, {down, right}, 0, 305},
    // One byte more than a page: the forward scrolls reach it.
    {"page_and_a_byte_right_scrolls_a_line", 321, 0, 319, {right}, 16, 304},
    {"page_and_a_byte_down_scrolls_onto_the_last_byte", 321, 0, 305, {down}, 16, 304},
    {"page_and_a_byte_page_down_reaches_it", 321, 0, 0, {D}, 320, 0},
    // End shows the last page keeping the index, then goes to the last byte.
    {"end_shows_the_last_page", 1000, 0, 37, {E}, 688, 37},
    {"end_twice_goes_to_the_last_byte", 1000, 0, 37, {E, E}, 688, 311},
    {"end_on_two_pages", 640, 0, 10, {E}, 320, 10},
    {"page_down_on_two_pages", 640, 0, 10, {D}, 320, 10},
    {"page_down_twice_on_two_pages_stops_at_the_last", 640, 0, 10, {D, D}, 320, 10},
    // Page Down onto a last page shorter than the index.
    {"page_down_onto_a_short_last_page", 1000, 640, 100, {D}, 960, 39},
    // Page Up never goes before offset 0.
    {"page_up_stops_at_offset_0", 1000, 160, 7, {U}, 0, 7},
    {"page_up_on_the_first_page_stays", 1000, 0, 7, {U}, 0, 7},
    {"page_up_three_times_from_the_last_page", 1000, 688, 7, {U, U, U}, 0, 7},
    // Home: first the first page, then offset 0.
    {"home_shows_the_first_page", 1000, 320, 50, {H}, 0, 50},
    {"home_twice_goes_to_offset_0", 1000, 320, 50, {H, H}, 0, 0},
    // Line scrolls at the top and bottom of a page, and byte moves across them.
    {"up_on_the_top_line_scrolls_back_a_line", 1000, 32, 5, {up}, 16, 5},
    {"up_and_left_at_offset_0_stop", 1000, 0, 5, {up, left, left, left, left, left, left}, 0, 0},
    {"down_on_the_bottom_line_scrolls_a_line", 1000, 0, 310, {down}, 16, 310},
    {"down_from_303_to_the_last_line", 1000, 0, 303, {down}, 0, 319},
    {"left_at_the_page_start_scrolls_back", 1000, 16, 0, {left}, 0, 15},
    {"backspace_at_the_page_start_scrolls_back", 1000, 16, 0, {bs}, 0, 15},
    {"right_at_the_page_end_scrolls_a_line", 1000, 0, 319, {right}, 16, 304},
    {"right_and_down_at_the_last_byte_stay", 1000, 688, 311, {right, down}, 688, 311},
};

class Movement : public LoopTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(Movement, ThroughTheFile)
{
    const MoveCase& c = GetParam();
    start_at(c.size, c.base, c.index);
    for (KeyWord key : c.keys)
        dispatch_key(key);
    // Base and index are checked apart, because the same file offset can be shown by different
    // pages. Offset 320 is base 16, index 304 after a line scroll, but base 320, index 0 after
    // Page Down.
    EXPECT_EQ(page.page_base, c.want_base);
    EXPECT_EQ(page.cursor_index, c.want_index);
    // The screen cursor must agree with the index. The first line of bytes is on row 3, and each
    // byte takes three columns from column 17 on, so index 37 is row 3 + 2 = 5 and column 17 + 3 *
    // 5 = 32.
    EXPECT_EQ(cursor_row(), 3 + c.want_index / 16);
    EXPECT_EQ(cursor_column(), 17 + 3 * (c.want_index % 16));
}

INSTANTIATE_TEST_SUITE_P(LoopTest, Movement, ::testing::ValuesIn(move_cases), case_name<MoveCase>);

TEST_F(LoopTest, LeftAfterAHalfTypedByteReturnsToItsHighDigit)
{
    start_at(1000, 0, 40);
    // Set directly, so the test needs neither editing switched on nor a changed byte to stand on a
    // low digit.
    editing.next_digit = low_digit;
    // The first Backspace only goes back from the low digit to the high digit of byte 40. The
    // second one, now on the high digit, moves to byte 39.
    press(key_backspace);
    EXPECT_EQ(page.cursor_index, 40);
    EXPECT_EQ(editing.next_digit, high_digit);
    press(key_backspace);
    EXPECT_EQ(page.cursor_index, 39);
}

TEST_F(LoopTest, CursorHighlightFollowsTheModeAndRestoresCells)
{
    // Index 0 is shown twice on row 3: its digits from column 17 and its character at column 65.
    // In the colours below, 0x5E is the highlight and 0x17 the plain look.
    start_at(1000, 0, 0);
    // Hexadecimal mode: the highlight is on the character cell, the cursor on the digits.
    EXPECT_EQ(attr_at(65, 3), 0x5E);
    EXPECT_EQ(attr_at(17, 3), 0x17);
    // A move has to do two things: give the cell it leaves its plain colour back and highlight the
    // new one. The digits column goes up by three, from 17 to 20, but the character column only by
    // one, from 65 to 66.
    press(key_right);
    EXPECT_EQ(attr_at(65, 3), 0x17);
    EXPECT_EQ(attr_at(66, 3), 0x5E);
    EXPECT_EQ(cursor_column(), 20);
    // Character mode: the highlight moves to the digits, the cursor to the character.
    press(key_alt_m);
    EXPECT_EQ(attr_at(66, 3), 0x17);
    EXPECT_EQ(attr_at(20, 3), 0x5E);
    // In character mode the highlight covers both digits of the byte, columns 20 and 21 for index
    // 1.
    EXPECT_EQ(attr_at(21, 3), 0x5E);
    EXPECT_EQ(cursor_column(), 66);
    // Down takes index 1 to 17, the same columns one row lower. Switching back to hexadecimal mode
    // there must clear the digits on row 4 and highlight the character at column 66.
    press(key_down);
    EXPECT_EQ(attr_at(20, 3), 0x17);
    EXPECT_EQ(attr_at(20, 4), 0x5E);
    press(key_alt_m);
    EXPECT_EQ(attr_at(20, 4), 0x17);
    EXPECT_EQ(attr_at(66, 4), 0x5E);
}

TEST_F(LoopTest, ChangedByteKeepsItsColourWhenTheHighlightLeaves)
{
    auto bytes = pattern_bytes(1000);
    open_editor(bytes);
    // The change is recorded and the page buffer patched by hand, in place of typing.
    // refresh_cursor then has to draw the byte from both: its new value and the note about its
    // change.
    add_change(0, bytes[0], 0x42);
    page.buffer[0] = 0x42;
    refresh_cursor();
    EXPECT_EQ(screen_text(1, 65, 75), "Byte Change");
    char status[16];
    // The note gives the old value and then the new one, ten characters in all, which fill columns
    // 65 to 74 of row 2.
    std::snprintf(status, sizeof status, "%02X ---> 42", bytes[0]);
    EXPECT_EQ(screen_text(2, 65, 74), status);
    press(key_right);
    // The note belongs to the byte under the cursor, so moving to an unchanged byte must blank
    // both of its rows.
    EXPECT_EQ(screen_text(1, 65, 75), std::string(11, ' '));
    EXPECT_EQ(screen_text(2, 65, 74), std::string(10, ' '));
    EXPECT_EQ(screen_text(3, 17, 18), "42");
    EXPECT_EQ(attr_at(65, 3), 0x4F);
    EXPECT_EQ(attr_at(17, 3), 0x4F);
    // The same check from the other mode: Left returns to byte 0, Alt+M puts the highlight on its
    // digits, and Right leaves it. Both the digits and the character must go back to the changed
    // colour 0x4F, not to the plain 0x17.
    press({key_left, key_alt_m, key_right});
    EXPECT_EQ(attr_at(17, 3), 0x4F);
    EXPECT_EQ(attr_at(65, 3), 0x4F);
}

TEST_F(LoopTest, RefreshTwiceChangesNothing)
{
    start_at(1000, 0, 21);
    auto before = console.cells;
    // Drawing again with the cursor unmoved must give the same cells, colours and highlight
    // included.
    refresh_cursor();
    EXPECT_EQ(console.cells, before);
}

TEST_F(LoopTest, AltEToggleShowsTheEditStateOnTheCommandBar)
{
    start_at(100, 0, 3);
    EXPECT_EQ(screen_text(23), "Alt+ \xB3 (G)oto File Offset    (C)alculator       (M)ode Of Edit        \xB3 Home End");
    EXPECT_EQ(screen_text(24), "     \xB3 (F)ind Byte(s)/Text   (R)estart Search   (E)dit Enable/Disable \xB3 F1=Help ");
    // The word for the current state is in 0x5F and the other one in 0x4A. "Enable" takes columns
    // 56 to 61 and "Disable" columns 63 to 69, with the slash at 62 between them. Editing starts
    // off, so "Disable" is the lit one here.
    EXPECT_EQ(attr_at(63, 24), 0x5F);
    EXPECT_EQ(attr_at(56, 24), 0x4A);
    press(key_alt_e);
    EXPECT_TRUE(editing.enabled);
    for (int column = 56; column <= 61; ++column)
        EXPECT_EQ(attr_at(column, 24), 0x5F);
    for (int column = 63; column <= 69; ++column)
        EXPECT_EQ(attr_at(column, 24), 0x4A);
    // Redrawing the bar must not leave the screen cursor on it: index 3 is still at column 17 + 3
    // * 3 = 26.
    EXPECT_EQ(cursor_column(), 26);
    EXPECT_EQ(cursor_row(), 3);
    press(key_alt_e);
    EXPECT_EQ(attr_at(63, 24), 0x5F);
}

TEST_F(LoopTest, HelpScreenShowsAndPutsEverythingBack)
{
    start_at(1000, 0, 21);
    auto before = console.cells;
    // Queued first, because press returns only once the help screen has been left.
    queue({key_esc});
    press(key_f1);
    EXPECT_EQ(console.cells, before);
    EXPECT_EQ(cursor_column(), 17 + 3 * 5);
    // The one queued Esc was enough: help asked for no second key.
    EXPECT_EQ(keyboard.ran_dry, 0u);
}

TEST_F(LoopTest, HelpScreenTurnsToItsSecondPageAndBack)
{
    start_at(100, 0, 0);
    auto before = console.cells;
    // Read each page while it waits for its key: PgDn turns on twice, PgUp back twice,
    // Enter leaves.
    user.answer({key_page_down, key_page_down, key_page_up, key_page_up, key_enter});
    // From here on the answers above are given one for each wait, and the screen at each wait is
    // kept in user.waits.
    user.take_keyboard();
    press(key_f1);
    // The lines below index up to waits[4], so a wrong count must stop the test here. The pages in
    // order of the waits are first, second, third, second, first.
    ASSERT_EQ(user.waits.size(), 5u);
    const std::vector<std::string> first_page = {
        "┌─┤ QOB 1.25 ├─────────────────────────────────────────────────────────────────┐",
        "│                                     HELP                                     │",
        "│  Description               Key(s)          Explanation                       │",
        "│                                                                              │",
        "│  Cursor Movement           ↑,↓,►,◄         Moves Cursor                      │",
        "│  Search                    ALT-F           Search For Bytes And/Or Text      │",
        "│  Search Restart            ALT-R           Will Allow A Discontinued Search  │",
        "│                                               To Continue Searching          │",
        "│  Goto Offset               ALT-G           Will Directly Go To An Offset     │",
        "│  Edit Toggle               ALT-E           Change Edit Toggle ON/OFF         │",
        "│  Mode Of Edit              ALT-M           Change The Editing Mode           │",
        "│                                               Byte/Character Field           │",
        "│  Home, End                 HOME            Will Position The File At The     │",
        "│                                               Start, End                     │",
        "│  PgUp, PgDn                PgUp,PgDn       Scrolls Up/Down The Next Page     │",
        "│  Save,Abort Changes        ALT-S,ALT-A     Save Changes To File,             │",
        "│                                            Abort Changes And Reload File     │",
        "│                                                                              │",
        "│  Calculator                ALT-C           Self-Explanatory                  │",
        "│  File Browser              ALT-B           Browse Your Disk For Files        │",
        "│  Undo, Redo                ALT-U,ALT-Y     Takes An Edit Back,               │",
        "│                                               Or Makes It Again              │",
        "│  Next, Previous            ALT-N,ALT-P     Finds The Last Pattern            │",
        "│                                               After, Before The Cursor       │",
        "└┤ Press Any Key To Continue. ├─────────────────┤ PgDn: More Keys ├────────────┘"};
    EXPECT_TRUE(shows({.text = first_page}, user.waits[0].screen));
    EXPECT_TRUE(shows({.text = {
        "┌─┤ QOB 1.25 ├─────────────────────────────────────────────────────────────────┐",
        "│                                   MORE KEYS                                  │",
        "│  Key                       F-Key Twin      Explanation                       │",
        "│                                                                              │",
        "│  Backspace                                 Moves Back A Byte, As ◄           │",
        "│  Esc                       F10             Leaves, Asking First With Changes │",
        "│  Insert                                    Notes That Nothing Is Inserted    │",
        "│  Delete                                    Notes That Nothing Is Deleted     │",
        "│  F1                                        Shows This Help                   │",
        "│  Alt+K                     Shift+F5        Starts Or Ends A Selection        │",
        "│  Alt+W                     Shift+F6        Copies The Selection              │",
        "│  Alt+V                     Shift+F10       Pastes What Alt+W Copied          │",
        "│  Alt+L                     Shift+F1        Fills The Selection               │",
        "│  Alt+D                     F12             With -d: The Next Difference      │",
        "│  Alt+Shift+D               Shift+F12       With -d: The Previous Difference  │",
        "│  Alt+O                     Shift+F11       With -d: Takes OTHER's Bytes      │",
        "│  Tab                                       With -d: Shows OTHER Or FILE      │",
        "│  Alt+Right                                 With -d: Shifts OTHER By +1       │",
        "│  Alt+Left                                  With -d: Shifts OTHER By -1       │",
        "│  Alt+Down                                  With -d: Shifts OTHER By +16      │",
        "│  Alt+Up                                    With -d: Shifts OTHER By -16      │",
        "│  Alt+I                                     With -d: Asks For OTHER's Shift   │",
        "│  Alt+=                                     With -d: Finds The Best Shift     │",
        "│  Alt+2                                     With -d: Stacks FILE Over OTHER   │",
        "└┤ Press Any Key To Continue. ├─────────────────┤ PgDn: More, PgUp: Back ├─────┘"}},
                      user.waits[1].screen));
    // The frame character is several bytes in the string but one cell on the screen, so 78 spaces
    // between two of them make a row of 80 columns.
    const std::string blank_row = "│" + std::string(78, ' ') + "│";
    std::vector<std::string> third_page = {
        "┌─┤ QOB 1.25 ├─────────────────────────────────────────────────────────────────┐",
        "│                                   MORE KEYS                                  │",
        "│  Key                       F-Key Twin      Explanation                       │",
        blank_row,
        "│  Alt+H                                     Checksums Of The Selection Or File│",
        "│  Alt+X                                     Transforms The Selection          │",
        "│  Alt+Z                                     Colours The Bytes By Class        │",
        "│  Alt+T                                     Marks The Byte Or The Selection   │",
        "│  Alt+J                                     Lists The Marks                   │",
        blank_row,
        "│  F-Key Twins Of The First Page's Keys                                        │",
        "│  F4 Alt+U       Shift+F4 Alt+Y F3 Alt+N       Shift+F3 Alt+P F9 Alt+C        │",
        "│  Shift+F9 Alt+B F2 Alt+S       F5 Alt+G       F6 Alt+M       F7 Alt+F        │",
        "│  Shift+F7 Alt+R F8 Alt+E       Shift+F8 Alt+A                                │"};
    // Fourteen rows of text, ten blank ones and the bottom frame make up the 25 rows of the
    // screen.
    third_page.insert(third_page.end(), 10, blank_row);
    third_page.push_back("└┤ Press Any Key To Continue. ├─────────────────┤ PgUp: Back ├─────────────────┘");
    EXPECT_TRUE(shows({.text = third_page}, user.waits[2].screen));
    EXPECT_EQ(user.waits[3].screen, user.waits[1].screen) << "PgUp back to the second page";
    EXPECT_TRUE(shows({.text = first_page}, user.waits[4].screen));
    // Help uses one colour throughout, so a cell with another one would be left over from the
    // editor's page below.
    for (const Wait& wait : user.waits)
        for (const Cell& cell : wait.screen)
            EXPECT_EQ(cell.attr, 0x1F);
    EXPECT_EQ(console.cells, before);
}

struct RefusedKeyCase {
    const char* name;
    KeyWord key;
};

void PrintTo(const RefusedKeyCase& c, std::ostream* os) { *os << c.name; }

class RefusedKey : public LoopTest, public ::testing::WithParamInterface<RefusedKeyCase> {};

TEST_P(RefusedKey, SaysWhyAndTheNextKeyPutsTheBarBack)
{
    // Exactly 80 characters, so it fills the whole row and can be compared without padding.
    const std::string note = " qob edits in place and never changes a file's length: it can't insert or delete";
    const KeyWord key = GetParam().key;
    start_at(1000, 0, 21);
    // In the character field with editing on, neither key may type a byte either.
    press({key_alt_e, key_alt_m});
    // Taken after Alt+E and Alt+M, because Alt+E recolours the bar. This is the bar that has to
    // come back later.
    auto bar = console.cells;
    press(key);
    EXPECT_EQ(screen_text(23), note);
    EXPECT_EQ(screen_attrs(23), std::vector<std::uint8_t>(80, 0x4A));
    EXPECT_EQ(change_count(), 0u);
    // In character mode the cursor stands on the character: index 21 is the second line, sixth
    // byte, so column 70 of row 4.
    EXPECT_EQ(cursor_column(), 65 + 5);
    EXPECT_EQ(cursor_row(), 4);
    press(key);  // pressed again, the note stays
    EXPECT_EQ(screen_text(23), note);
    // The key that clears the note still does its own work: the bar comes back and the cursor
    // moves from 21 to 22.
    press(key_right);
    expect_bar_as(bar);
    EXPECT_EQ(page.cursor_index, 22);
}

INSTANTIATE_TEST_SUITE_P(InsertAndDelete, RefusedKey,
                         ::testing::Values(RefusedKeyCase{"insert", key_insert}, RefusedKeyCase{"delete", key_delete}),
                         case_name<RefusedKeyCase>);

TEST_F(LoopTest, ReadOnlyKeepsEditingOffWithANoteTheNextKeyClears)
{
    std::string note = " Opened read-only (-r): editing is off.";
    // The note is padded to the full 80 columns, since the row is compared whole and nothing of
    // the command bar may show behind it.
    note.resize(80, ' ');
    // Set before start_at, so the file is opened with the read-only option already in force.
    startup.read_only = true;
    start_at(1000, 0, 21);
    auto bar = console.cells;
    // Alt+E and its twin F8 are refused alike. On the second round the note is already up and must
    // stay.
    for (KeyWord key : {key_alt_e, key_f8}) {
        press(key);
        EXPECT_EQ(screen_text(23), note) << key;
        EXPECT_EQ(screen_attrs(23), std::vector<std::uint8_t>(80, 0x4A));
        EXPECT_FALSE(editing.enabled);
        EXPECT_EQ(cursor_column(), 17 + 3 * 5);
    }
    // Typing says why nothing changes.
    press({char_key('4'), char_key('1')});
    EXPECT_EQ(change_count(), 0u);
    EXPECT_EQ(screen_text(23), note);
    // Alt+E puts the note up once more, so that Right has one to clear. Right also moves, from 21
    // to 22.
    press({key_alt_e, key_right});
    EXPECT_EQ(page.cursor_index, 22);
    // One cell is enough to tell the two apart: the bar starts with the "A" of "Alt+", the note
    // with a space.
    EXPECT_EQ(cell_at(1, 23), bar[22 * 80]);
}

// Every row of the command table with an F-key twin; Esc's twin, which leaves, has a
// test of its own.
std::vector<Command> commands_with_twins()
{
    std::vector<Command> rows;
    // Runs while GoogleTest registers the tests, before any fixture exists, so it may rely only on
    // the command table itself.
    for (const Command& command : commands())
        if (command.twin != key_none && command.run)
            rows.push_back(command);
    return rows;
}

std::string twin_case_name(const ::testing::TestParamInfo<Command>& info)
{
    std::string name = platform::key_name(info.param.twin) + "_as_" + platform::key_name(info.param.key);
    // GoogleTest takes only letters, digits and underscores in the name of a parameterized test,
    // so a "Shift+F4" has to become "Shift_F4".
    for (char& c : name)
        if (c == '+')
            c = '_';
    return name;
}

class FKeyTwin : public LoopTest, public ::testing::WithParamInterface<Command> {
protected:
    // What a key does to an editor with one byte changed, editing on, with Esc and Y
    // for whatever dialog it opens.
    struct Outcome {
        std::vector<std::uint8_t> file;
        decltype(console.cells) cells;
        bool editing_on;
        EditMode mode;
        std::uint32_t change_count;
        int cursor_index;
        // How many of the queued keys were not read. Two keys that draw the same screen but open
        // dialogs taking a different number of keys still count as different.
        std::size_t keys_left;
        bool operator==(const Outcome&) const = default;
    };

    // Runs one key from a fresh start and returns what it left behind. It is called once for the
    // Alt key and once for its twin, so nothing of the first run may reach the second.
    Outcome outcome_of(KeyWord key)
    {
        reset_all_state();
        // Both runs use the same file name and contents, so a name shown on the screen can't make
        // the outcomes differ.
        auto path = make_file(pattern_bytes(1000), "twin.bin");
        open_editor(path);
        press({key_alt_e, char_key('4'), char_key('1'), key_right});
        queue({key_esc, char_key('Y'), key_esc});
        press(key);
        // Collected before close_file, while the editor's state still stands. The file is read
        // back from disk, so a key that saves shows up in its bytes.
        Outcome got{read_file(path), console.cells, editing.enabled, editing.mode, change_count(),
                    page.cursor_index, keyboard.buffer.size()};
        close_file();
        return got;
    }
};

TEST_P(FKeyTwin, DoesWhatItsAltCommandDoes)
{
    Outcome by_alt = outcome_of(GetParam().key);
    Outcome by_f_key = outcome_of(GetParam().twin);
    // This reports only that the outcomes differ. To find out which member does, compare them one
    // by one.
    EXPECT_TRUE(by_f_key == by_alt);
}

INSTANTIATE_TEST_SUITE_P(LoopTest, FKeyTwin, ::testing::ValuesIn(commands_with_twins()), twin_case_name);

TEST_F(LoopTest, F10LeavesAsEscAndOtherKeysStayThemselves)
{
    // Esc's twin is tested through the mapping alone, because pressing it would leave the editor.
    // Keys without a twin, and the command keys themselves, must come out unchanged.
    EXPECT_EQ(command_word(key_f10), key_esc);
    for (KeyWord key : {key_f1, key_f11, key_shift_f2, key_esc, key_alt_s, char_key('a')})
        EXPECT_EQ(command_word(key), key);
}

TEST_F(LoopTest, EscWithoutChangesEndsWithTheUnderlineCursor)
{
    open_editor(pattern_bytes(100));
    // No key is queued, since without changes there is nothing to ask. Afterwards the file is
    // closed, with its handle at -1.
    finish_editor();
    EXPECT_EQ(document.file_handle, -1);
    EXPECT_EQ(console.cursor_shape, cursor_underline);
}

}  // namespace
}  // namespace qob_test

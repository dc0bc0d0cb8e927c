/*
 * Drives the calculator box through the command loop and checks what it draws, what it leaves
 * behind and where Enter takes the cursor. Tests queue keys before pressing Alt+C, because the box
 * reads them while that press is still running. Most look through look_at, which keeps the screen
 * of the moment the keys ran out and then lets Esc close the box, so text and line read that kept
 * screen and not the live one. Tests of Enter queue the closing key themselves and check the page
 * afterwards.
 */
#include "entry/calculator.h"

#include <array>

#include "console/keyboard.h"
#include "console/screen.h"
#include "window/page.h"
#include "support/fixture.h"

namespace qob_test {
namespace {

using Cells = Screen;

// Holds the screen last seen with the box open. A test may call look_at several times; each call
// replaces that screen.
class CalculatorTest : public QobTest {
protected:
    // Types text into the box, takes the screen, and closes the box with Esc.
    void look_at(const std::string& text, std::initializer_list<KeyWord> keys = {})
    {
        type_text(text);
        for (KeyWord key : keys)
            push_key(key);
        // Forgets the waits of an earlier call, so that waits[0] belongs to this one.
        user = {};
        user.take_keyboard();
        press(key_alt_c);
        // Detached again, so that a later press in the same test gets only the keys queued for it.
        keyboard.pump = nullptr;
        // A single wait means the box took the queued keys in one go and Esc closed it. On failure
        // only this helper returns, and shown keeps its earlier content.
        ASSERT_EQ(user.waits.size(), 1u);
        shown = user.waits[0].screen;
    }
    std::string text(int row, int from, int to) const { return screen_text(shown, row, from, to); }
    // The expression field is 59 columns wide, one more than the 58 characters it accepts.
    std::string line() const { return text(4, 18, 76); }
    Cells shown{};
};

// s must not be longer than width: the subtraction is unsigned and would wrap to a huge count.
std::string padded(const std::string& s, std::size_t width) { return s + std::string(width - s.size(), ' '); }

TEST_F(CalculatorTest, EscPutsBackEveryCellAndTheCursor)
{
    start_at(1000, 320, 37);
    Cells before = console.cells;
    int column = cursor_column(), row = cursor_row();
    look_at("1+2*pos");
    // Shows that the box was really drawn; without it the comparison of the restored cells would
    // pass even if nothing had opened.
    EXPECT_NE(shown, before);
    EXPECT_EQ(console.cells, before);
    EXPECT_EQ(cursor_column(), column);
    EXPECT_EQ(cursor_row(), row);
    EXPECT_EQ(console.cursor_shape, cursor_block);
    EXPECT_EQ(page.page_base, 320u);
    EXPECT_EQ(page.cursor_index, 37);
}

TEST_F(CalculatorTest, BoxInsideThePanesRows)
{
    start_at(1000, 0, 0);
    Cells before = console.cells;
    look_at("");
    // Rows 1-2 (heading, change status) and 23-25 (command bar, name, size) are never covered.
    for (int row : {1, 2, 23, 24, 25})
        for (int column = 1; column <= 80; ++column)
            EXPECT_EQ(shown[(row - 1) * 80 + column - 1], before[(row - 1) * 80 + column - 1]) << column << "," << row;
    EXPECT_EQ(text(3, 3, 3), "\xC9");
    EXPECT_EQ(text(22, 78, 78), "\xBC");
    EXPECT_EQ(text(3, 5, 56), " Calculator: pos = cursor offset, len = file length ");
    EXPECT_EQ(text(8, 3, 5), "\xC7\xC4\xC4");
    // Cells are counted from 0 and rows and columns from 1, so this is row 4, column 18.
    EXPECT_EQ(shown[3 * 80 + 17].attr, 0x5F);  // the expression line
}

TEST_F(CalculatorTest, ShowsTheValueInEveryBaseAsItIsTyped)
{
    start_at(1000, 0, 0);
    // Both ways of writing hex in one sum: 1F0 is 496, and 1 more gives 497, which is 1F1 in hex
    // and 761 in octal.
    look_at("0x1F0+1h");
    EXPECT_EQ(line(), padded("0x1F0+1h", 59));
    EXPECT_EQ(text(5, 5, 26), "Hex : 1F1             ");
    EXPECT_EQ(text(5, 30, 55), "Dec : 497                 ");
    EXPECT_EQ(text(5, 60, 66), "Chr :  ");
    EXPECT_EQ(text(6, 5, 19), "Oct : 761      ");
    EXPECT_EQ(text(7, 5, 24), "Bin : 111110001     ");
    look_at("'A'");
    EXPECT_EQ(text(5, 66, 66), "A");
    // All 64 bits set is the largest value, and so the longest text in each base: 16 hex, 20
    // decimal, 22 octal and 64 binary digits.
    look_at("~0");
    EXPECT_EQ(text(5, 11, 26), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(text(5, 36, 55), "18446744073709551615");
    EXPECT_EQ(text(6, 11, 32), "1777777777777777777777");
    EXPECT_EQ(text(7, 11, 74), std::string(64, '1'));
    // 1 (a smiley in code page 437) is shown as its glyph, the code itself.
    look_at("1");
    EXPECT_EQ(text(5, 66, 66), "\x01");
}

TEST_F(CalculatorTest, NamesAreTheCursorOffsetAndTheFileLength)
{
    start_at(10000, 320, 5);
    look_at("pos");
    // The offset counts from the start of the file, not of the page: 320 + 5.
    EXPECT_EQ(text(5, 36, 38), "325");
    look_at("len - 1");
    EXPECT_EQ(text(5, 36, 39), "9999");
}

TEST_F(CalculatorTest, FaultsAreShownInPlace)
{
    start_at(1000, 0, 0);
    const std::pair<const char*, const char*> cases[] = {
        {"1/0", "division by zero"},
        {"len * 0xFFFFFFFFFFFFFFFF", "overflow"},
        {"(1+", "missing number"},
        {"2 +* 3", "missing number"},
    };
    for (auto [typed, reason] : cases) {
        SCOPED_TRACE(typed);
        look_at(typed);
        EXPECT_EQ(text(5, 5, 76), padded(std::string("Error : ") + reason, 72));
        // The two rows below must be blank, so that no value in another base stands beside an
        // error.
        EXPECT_EQ(text(6, 5, 76), std::string(72, ' '));
        EXPECT_EQ(text(7, 5, 76), std::string(72, ' '));
    }
}

TEST_F(CalculatorTest, EditingKeysAsInTheEntryFields)
{
    start_at(1000, 0, 0);
    // The line goes from 12 to 132, then 9132, and Backspace at the end leaves 913.
    look_at("12", {key_left, char_key('3'), key_home, char_key('9'), key_end, key_backspace});
    EXPECT_EQ(line(), padded("913", 59));
    // Delete leaves 13, and after Insert the 5 overwrites the 1, giving 53. The second Right has
    // nowhere to go, so 7 is added at the end: 537.
    look_at("913", {key_home, key_delete, key_insert, char_key('5'), key_right, key_right, char_key('7')});
    EXPECT_EQ(line(), padded("537", 59));
    EXPECT_EQ(text(5, 36, 38), "537");
    look_at("1", {key_insert});
    EXPECT_EQ(console.cursor_shape, cursor_block);  // given back when the box closes
    // The line holds 58 characters; more are refused.
    look_at(std::string(70, '1'));
    EXPECT_EQ(line(), padded(std::string(58, '1'), 59));
    EXPECT_EQ(text(5, 5, 76), padded("Error : overflow", 72));
}

TEST_F(CalculatorTest, EqualsPutsTheResultOnTheLine)
{
    start_at(1000, 0, 0);
    // The equals sign replaces 2*3 by its result in hex, 0x6, and typing goes on behind it, so the
    // value becomes 7.
    look_at("2*3=+1");
    EXPECT_EQ(line(), padded("0x6+1", 59));
    EXPECT_EQ(text(5, 36, 36), "7");
    // Without a value there is nothing to put there.
    look_at("1/0=");
    EXPECT_EQ(line(), padded("1/0", 59));
}

TEST_F(CalculatorTest, InspectorReadsTheBytesAtTheCursorWithPendingChanges)
{
    std::vector<std::uint8_t> bytes(1000, 0);
    for (int i = 0; i < 8; ++i)
        bytes[500 + i] = static_cast<std::uint8_t>(i + 1);
    start_at(bytes, 320, 180);
    // The cursor is at 320 + 180 = 500, or 1F4. The pending FF must be shown there in place of the
    // 01 on disk.
    add_change(500, 1, 0xFF);
    add_change(600, 0, 0xEE);  // elsewhere: not read
    look_at("");
    EXPECT_EQ(text(9, 5, 50), "Bytes at 000001F4 : FF 02 03 04 05 06 07 08   ");
    EXPECT_EQ(text(10, 11, 23), "Little-endian");
    EXPECT_EQ(text(11, 5, 14), "u8    255 ");
    EXPECT_EQ(text(12, 5, 14), "s8    -1  ");
    // The first two bytes are FF 02: 02FF, or 767, with the low byte first, and FF02, or 65282,
    // with the high byte first.
    EXPECT_EQ(text(13, 11, 16), "767   ");
    EXPECT_EQ(text(13, 45, 50), "65282 ");
    EXPECT_EQ(text(20, 5, 7), "f64");
}

TEST_F(CalculatorTest, InspectorNearTheEndOfTheFile)
{
    start_at(std::vector<std::uint8_t>{0x10, 0x20, 0x30}, 0, 1);
    look_at("");
    EXPECT_EQ(text(9, 5, 30), "Bytes at 00000001 : 20 30 ");
    // Two bytes are left from the cursor on, just enough for 3020, which is 12320. A value that
    // needs more shows dashes.
    EXPECT_EQ(text(13, 11, 15), "12320");
    EXPECT_EQ(text(15, 11, 13), "-- ");
}

// A target past the end goes to the last byte; the target's line is the 11th.
struct EnterCase {
    const char* name;
    const char* typed;
    std::uint32_t base;
    int index;
};

void PrintTo(const EnterCase& c, std::ostream* os) { *os << c.name; }

// For 0x200, which is 512, ten lines above give base 352 and index 160. len+5 is 1005 and becomes
// 999, whose line starts at 992: base 832, index 167. Targets within the first ten lines keep base
// 0.
const EnterCase enter_cases[] = {
    {"target_on_the_eleventh_line", "0x200", 352, 160},
    {"past_the_end_goes_to_the_last_byte", "len+5", 832, 167},
    {"the_cursor_offset_moves_nothing", "pos", 0, 37},
    {"zero", "0", 0, 0},
};

class EnterResult : public CalculatorTest, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(EnterResult, GoesToTheResultByTheRulesOfGoTo)
{
    const EnterCase& c = GetParam();
    start_at(1000, 0, 37);
    type_text(c.typed);
    queue({key_enter});
    press(key_alt_c);
    EXPECT_EQ(page.page_base, c.base);
    EXPECT_EQ(page.cursor_index, c.index);
    // A byte takes three columns in the hex pane, the first starting at column 17. Index 160 is
    // thus column 17, row 13.
    EXPECT_EQ(cursor_column(), 17 + 3 * (c.index % 16));
    EXPECT_EQ(cursor_row(), 3 + c.index / 16);
    EXPECT_EQ(code_at(3, 3), '0');  // the box is gone: the offset column shows again
    EXPECT_EQ(keyboard.ran_dry, 0u);
}

INSTANTIATE_TEST_SUITE_P(CalculatorTest, EnterResult, ::testing::ValuesIn(enter_cases), case_name<EnterCase>);

TEST_F(CalculatorTest, EnterWithoutAValueKeepsTheBoxOpen)
{
    start_at(1000, 320, 5);
    Cells before = console.cells;
    type_text("1/0");
    // Enter must leave the box open here, so the Esc after it is what closes it, and the two
    // queued keys are enough.
    queue({key_enter, key_esc});
    press(key_alt_c);
    EXPECT_EQ(console.cells, before);
    EXPECT_EQ(page.page_base, 320u);
    EXPECT_EQ(keyboard.ran_dry, 0u);
}

TEST_F(CalculatorTest, EmptyFile)
{
    start_at(std::vector<std::uint8_t>{}, 0, 0);
    Cells before = console.cells;
    look_at("");
    // The heading keeps its offset but lists no bytes. Enter on a value then has no byte to go to,
    // and screen and cursor stay as they were.
    EXPECT_EQ(text(9, 5, 25), "Bytes at 00000000 :  ");
    type_text("5");
    queue({key_enter});
    press(key_alt_c);
    EXPECT_EQ(console.cells, before);
    EXPECT_EQ(page.cursor_index, 0);
}

}  // namespace
}  // namespace qob_test

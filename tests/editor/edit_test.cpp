/*
 * Checks how keys pressed in the editor become byte edits held in memory. The first group calls
 * the two key filters directly. The rest open a file, send keys through the editor loop, then read
 * back the page buffer, the change list and the drawn screen, state that one key press leaves for
 * the next. Tests that expect edits to go in turn editing on before they type, and they follow the
 * cursor, because a completed byte moves it on and a check of that byte's panel needs it moved
 * back.
 */
#include "editor/edit.h"

#include "console/screen.h"
#include "editor/loop.h"
#include "window/cursor.h"
#include "window/edit_state.h"
#include "window/page.h"
#include "window/render.h"
#include "support/fixture.h"

namespace qob_test {
namespace {

// The mask keeps the low four bits, so a caller can pass a whole byte for its low digit: 0x5A
// gives 'A'.
KeyWord hex_key(int digit) { return char_key("0123456789ABCDEF"[digit & 15]); }

// Mode 0 is the hex field, where two keys make a byte, and mode 1 the character field, where one
// key does.
class EditTest : public QobTest {
protected:
    // Opens the bytes with editing on in the field given and the cursor at index of the
    // page at base.
    void start(const std::vector<std::uint8_t>& bytes, int mode, std::uint32_t base = 0, int index = 0)
    {
        // The file has to be open before Alt+E. Alt+M comes last and only for mode 1, since the
        // hex field is the one active at first.
        start_at(bytes, base, index);
        file = dir / "data.bin";
        press(key_alt_e);
        if (mode == 1)
            press(key_alt_m);
    }
    // High digit first, so the editor must be waiting for a high digit. Each call normally leaves
    // the cursor on the following byte.
    void type_byte(std::uint8_t value) { press({hex_key(value >> 4), hex_key(value)}); }
    // A UTF-8 terminal's é and €: the key of the first byte, the others waiting behind it.
    void type_e_acute()
    {
        // The follow byte is queued before the first key is pressed, so it is already waiting when
        // the edit handles 0xC3.
        queue({utf8_follow_key(0xA9)});
        press(0x00C3);
    }
    void type_euro()
    {
        queue({utf8_follow_key(0x82), utf8_follow_key(0xAC)});
        press(0x00E2);
    }

    // Set by start() only, so a test that opens its file in another way can't use it.
    std::filesystem::path file;
};

TEST(KeyFilterTest, HexFieldTakesDigitsAndLettersAToFOfAnyKey)
{
    for (char c : std::string("0123456789abcdefABCDEF"))
        EXPECT_EQ(check_hex_key(char_key(c)), KeyCheck::accepted) << c;
    // The low byte of a key word is its character, here 0x37 or '7', and the hex filter goes by
    // that, whatever the scan code above it.
    EXPECT_EQ(check_hex_key(0x4737), KeyCheck::accepted);  // keypad 7 with NumLock on
    for (char c : std::string("gGzZ -=x"))
        EXPECT_EQ(check_hex_key(char_key(c)), KeyCheck::refused) << c;
    EXPECT_EQ(check_hex_key(0x2100), KeyCheck::refused);  // Alt+F: a letter's scan code, no character
    EXPECT_EQ(check_hex_key(0x0300), KeyCheck::refused);  // Ctrl+2: character byte 0
}

TEST(KeyFilterTest, CharacterFieldTakesTheKeysThatTypeACharacter)
{
    struct Case {
        KeyWord key;
        KeyCheck want;
    };
    constexpr KeyCheck ok = KeyCheck::accepted, no = KeyCheck::refused;
    // The character filter weighs both bytes together. Scan code 0x37 is taken with '*' (0x372A)
    // but not with 'A' (0x3741), and 0x39 with a space but not with '!'. Scan code 0 is taken with
    // any nonzero character listed here.
    const Case cases[] = {
        {0x0231, ok}, {0x0D2B, ok}, {0x1071, ok}, {0x1B7D, ok}, {0x1E01, ok}, {0x2827, ok}, {0x2960, ok},
        {0x2B5C, ok}, {0x2C1A, ok}, {0x352F, ok}, {0x372A, ok}, {0x3920, ok}, {0x4737, ok}, {0x532E, ok},
        {0x4A2D, ok}, {0x4E2B, ok}, {0x00E9, ok}, {0x0001, ok}, {0x00FF, ok},
        // Keys without a character, and the keys that have one but type none.
        {0x0000, no}, {0x0300, no}, {0x1E00, no}, {0x3B00, no}, {0x4800, no}, {0x011B, no}, {0x0E08, no},
        {0x0F09, no}, {0x1C0D, no}, {0x1C0A, no}, {0x565C, no}, {0x2A41, no}, {0x3741, no}, {0x3921, no},
    };
    for (const Case& c : cases)
        EXPECT_EQ(check_char_key(c.key), c.want) << std::hex << c.key;
}

TEST(KeyFilterTest, EveryTypedByteButTheLoopsOwnKeysReachesTheCharacterField)
{
    // The terminal turns Ctrl+H, Ctrl+I, Ctrl+J, Ctrl+M and Ctrl+[ into Backspace, Tab,
    // Enter and Esc, which the loop keeps for itself.
    for (int c = 1; c < 256; ++c) {
        bool loop_key = c == 0x08 || c == 0x09 || c == 0x0A || c == 0x0D || c == 0x1B || c == 0x7F;
        EXPECT_EQ(check_char_key(char_key(static_cast<char>(c))), loop_key ? KeyCheck::refused : KeyCheck::accepted) << c;
    }
}

TEST(KeyFilterTest, CommandKeysNeverReachAnEdit)
{
    // key_none is in the list too: the absence of a key must not count as typing.
    for (KeyWord key : {key_none, key_home, key_page_up, key_page_down, key_end, key_alt_e, key_alt_m, key_up,
                        key_down, key_left, key_backspace, key_right, key_alt_f, key_alt_r, key_alt_g, key_alt_a,
                        key_alt_s, key_f1, key_esc}) {
        EXPECT_EQ(check_hex_key(key), KeyCheck::refused) << std::hex << key;
        EXPECT_EQ(check_char_key(key), KeyCheck::refused) << std::hex << key;
    }
}

TEST_F(EditTest, TwoHexDigitsMakeAByteOneDrawnStepAtATime)
{
    std::vector<std::uint8_t> bytes(64, 0x00);
    // Byte 3 has its digits at columns 17 + 3 * 3 = 26 and 27, and its character at 65 + 3 = 68.
    // Row 3 is the first line of the page.
    start(bytes, 0, 0, 3);
    press(char_key('4'));
    EXPECT_EQ(screen_text(3, 26, 27), "40");
    EXPECT_EQ(screen_attrs(3, 26, 27), (std::vector<std::uint8_t>{0x4F, 0x4F}));
    EXPECT_EQ(code_at(68, 3), 0x40);
    EXPECT_EQ(attr_at(68, 3), 0x4F);
    // The panel describes the byte under the cursor, so it shows after the first digit and is
    // blank again once the cursor moves to the unchanged byte 4.
    EXPECT_EQ(screen_text(1, 65, 75), "Byte Change");
    EXPECT_EQ(screen_text(2, 65, 74), "00 ---> 40");
    EXPECT_EQ(cursor_column(), 27);
    EXPECT_EQ(cursor_row(), 3);
    EXPECT_EQ(editing.next_digit, low_digit);

    press(char_key('1'));
    EXPECT_EQ(screen_text(3, 26, 27), "41");
    EXPECT_EQ(screen_attrs(3, 26, 27), (std::vector<std::uint8_t>{0x4F, 0x4F}));
    EXPECT_EQ(code_at(68, 3), 'A');
    EXPECT_EQ(attr_at(68, 3), 0x4F);
    EXPECT_EQ(page.cursor_index, 4);
    EXPECT_EQ(cursor_column(), 29);
    EXPECT_EQ(attr_at(69, 3), 0x5E);
    EXPECT_EQ(screen_text(1, 65, 75), std::string(11, ' '));
    EXPECT_EQ(editing.next_digit, high_digit);
    // Two digits make one entry, holding the value from before the first digit and the value after
    // the second.
    ASSERT_EQ(change_count(), 1u);
    EXPECT_EQ(changes_in_order()[0].offset, 3u);
    EXPECT_EQ(changes_in_order()[0].old_value, 0x00);
    EXPECT_EQ(changes_in_order()[0].new_value, 0x41);
    // The disk still has the old bytes: an edit stays in memory until it is saved.
    EXPECT_EQ(read_file(file), bytes);
}

TEST_F(EditTest, LowercaseDigitsAreUpperCasedAndAByteEditedAgainKeepsItsFirstOldValueUntilTypedBack)
{
    start(std::vector<std::uint8_t>(64, 0x12), 0, 0, 5);
    // Each finished byte moves the cursor to byte 6, so key_left brings it back to byte 5. The
    // second edit replaces AB with CD, yet the panel must give 12 as the old value, not AB.
    press({char_key('a'), char_key('b'), key_left, char_key('c'), char_key('d'), key_left});
    EXPECT_EQ(screen_text(3, 32, 33), "CD");
    EXPECT_EQ(screen_text(2, 65, 74), "12 ---> CD");
    ASSERT_EQ(change_count(), 1u);
    // Typed back to its old value: unchanged again, its entry freed.
    type_byte(0x12);
    press(key_left);
    EXPECT_EQ(change_count(), 0u);
    EXPECT_EQ(screen_text(1, 65, 75), std::string(11, ' '));
    EXPECT_EQ(screen_text(2, 65, 74), std::string(10, ' '));
    // Moves the highlight off byte 5, so that its own colour can be read: 0x17 for unchanged, not
    // the 0x4F of a changed byte.
    press(key_right);
    EXPECT_EQ(screen_attrs(3, 32, 33), (std::vector<std::uint8_t>{0x17, 0x17}));
    EXPECT_EQ(attr_at(70, 3), 0x17);
}

TEST_F(EditTest, CharacterFieldTypesTheKeysCharacterByte)
{
    start(std::vector<std::uint8_t>(64, 0x00), 1, 0, 0);
    // 0x00E9 has no follow key waiting behind it, so it goes in as the single byte 0xE9.
    press({char_key('A'), 0x1E01, 0x00E9, char_key(' ')});
    // Ctrl+2 gives character byte 0, which the field never takes.
    press(0x0300);
    ASSERT_EQ(change_count(), 4u);
    EXPECT_EQ(page.cursor_index, 4);
    EXPECT_EQ(std::vector<std::uint8_t>(page.buffer.begin(), page.buffer.begin() + 5),
              (std::vector<std::uint8_t>{'A', 0x01, 0xE9, ' ', 0x00}));
    // The highlight moved on: both cells of the edited bytes show the changed colour.
    EXPECT_EQ(screen_text(3, 17, 18), "41");
    EXPECT_EQ(attr_at(17, 3), 0x4F);
    EXPECT_EQ(attr_at(65, 3), 0x4F);
    EXPECT_EQ(code_at(67, 3), 0xE9);
}

TEST_F(EditTest, ACharacterTypedAsUtf8GoesInWholeOrNotAtAll)
{
    // From index 61 of 64 the two bytes of é fill 61 and 62, which leaves the cursor on the last
    // byte, with room for one more.
    start(std::vector<std::uint8_t>(64, 0x00), 1, 0, 61);
    type_e_acute();
    EXPECT_EQ(change_count(), 2u);
    EXPECT_EQ(page.cursor_index, 63);
    // Three bytes don't fit before the end, nor two on the last byte: neither goes in,
    // and no byte of either is typed on its own.
    type_euro();
    type_e_acute();
    EXPECT_EQ(change_count(), 2u);
    EXPECT_EQ(std::vector<std::uint8_t>(page.buffer.begin() + 60, page.buffer.begin() + 64),
              (std::vector<std::uint8_t>{0x00, 0xC3, 0xA9, 0x00}));
    press(char_key('z'));
    EXPECT_EQ(page.buffer[63], 'z');
}

TEST_F(EditTest, ACharacterTypedAsUtf8NeedsAFreeEntryForEachNewByte)
{
    start(pattern_bytes(2000), 0);
    user.when_out = char_key(' ');
    user.take_keyboard();
    // Flipping the top bit makes each value differ from the old one, so each byte typed costs one
    // entry. 998 of them leave two of the 1000 free, one too few for the three bytes of €.
    for (int i = 0; i < 998; ++i)
        type_byte(static_cast<std::uint8_t>(page.buffer[page.cursor_index] ^ 0x80));
    press(key_alt_m);
    type_euro();
    // One message for the whole character, not one for each of its bytes.
    EXPECT_EQ(user.waits.size(), 1u);
    EXPECT_EQ(change_count(), 998u);
    // Two bytes, two free entries.
    type_e_acute();
    ASSERT_EQ(change_count(), 1000u);
    EXPECT_EQ(changes_in_order()[998].new_value, 0xC3);
    EXPECT_EQ(changes_in_order()[999].new_value, 0xA9);
}

// A cursor position before and after one completed byte, each given as the offset of the page and
// the index within it.
struct AdvanceCase {
    const char* name;
    int mode;
    std::size_t size;
    std::uint32_t base;
    int index;
    std::uint32_t want_base;
    int want_index;
};

// GoogleTest calls this to print a parameter. Without it a failure would show the struct's raw
// bytes.
void PrintTo(const AdvanceCase& c, std::ostream* os) { *os << c.name; }

// A page holds 320 bytes in lines of 16. From index 319 at base 0 the next byte is 320, which
// after a scroll of one line is 16 + 304. In the last row 688 + 311 = 999 is the final byte of
// 1000, so nothing moves.
const AdvanceCase advance_cases[] = {
    {"hex_at_the_page_end_scrolls_a_line", 0, 1000, 0, 319, 16, 304},
    {"char_at_the_page_end_scrolls_a_line", 1, 1000, 0, 319, 16, 304},
    {"hex_inside_the_page_moves_on", 0, 1000, 0, 100, 0, 101},
    {"hex_at_the_end_of_a_one_page_file_stays", 0, 320, 0, 319, 0, 319},
    {"char_at_the_end_of_a_one_page_file_stays", 1, 320, 0, 319, 0, 319},
    {"hex_at_the_end_of_a_short_file_stays", 0, 100, 0, 99, 0, 99},
    {"char_at_the_end_of_a_short_file_stays", 1, 100, 0, 99, 0, 99},
    {"hex_at_the_end_of_the_last_page_stays", 0, 1000, 688, 311, 688, 311},
};

class CompletedEdit : public EditTest, public ::testing::WithParamInterface<AdvanceCase> {};

TEST_P(CompletedEdit, MovesOnScrollingOnlyBeforeTheEndOfTheFile)
{
    const AdvanceCase& c = GetParam();
    start(pattern_bytes(c.size), c.mode, c.base, c.index);
    // 0x5A is 'Z', so both fields write the same byte and one check below serves both.
    if (c.mode == 0)
        type_byte(0x5A);
    else
        press(char_key('Z'));
    EXPECT_EQ(page.page_base, c.want_base);
    EXPECT_EQ(page.cursor_index, c.want_index);
    EXPECT_EQ(editing.next_digit, high_digit);
    // Where the edited byte lies in the page after the move: 0 + 319 - 16 = 303 when it scrolled,
    // and the cursor's own index when it stayed.
    int edited = static_cast<int>(c.base + static_cast<std::uint32_t>(c.index) - c.want_base);
    EXPECT_EQ(page.buffer[edited], 'Z');
    // When the cursor stays, its highlight covers the edited cells, so the changed colour can be
    // checked only after it has moved on.
    if (edited != c.want_index) {
        EXPECT_EQ(attr_at(digit_column(edited), pane_row(edited)), 0x4F);
        EXPECT_EQ(attr_at(char_column(edited), pane_row(edited)), 0x4F);
    }
}

INSTANTIATE_TEST_SUITE_P(EditTest, CompletedEdit, ::testing::ValuesIn(advance_cases), case_name<AdvanceCase>);

TEST_F(EditTest, LastByteOfTheFileStaysUnderTheCursorAndTakesTheNextDigitAsHigh)
{
    start(std::vector<std::uint8_t>(100, 0x00), 0, 0, 99);
    type_byte(0x12);
    EXPECT_EQ(screen_text(2, 65, 74), "00 ---> 12");
    // The digit replaces the high half and keeps the low one, so 0x12 becomes 0x32. Taken as a low
    // digit it would have given 0x13.
    press(char_key('3'));
    EXPECT_EQ(page.buffer[99], 0x32);
}

TEST_F(EditTest, NoEditWhileDisabled)
{
    // No Alt+E here. Alt+M changes the field without turning editing on, so both fields are tried.
    open_editor(std::vector<std::uint8_t>(16, 0));
    press({char_key('4'), char_key('1')});
    press(key_alt_m);
    press(char_key('x'));
    EXPECT_EQ(change_count(), 0u);
}

TEST_F(EditTest, NoEditOnAnEmptyFile)
{
    open_editor(std::vector<std::uint8_t>{});
    // Alt+E is pressed this time, so it is the lack of a byte under the cursor that leaves the
    // list empty.
    press({key_alt_e, char_key('4'), char_key('1'), key_alt_m, char_key('x')});
    EXPECT_EQ(change_count(), 0u);
}

TEST_F(EditTest, AFullListTakesEditsOfBytesWithAnEntryAndSaysSoForNewOnes)
{
    start(pattern_bytes(2000), 0);
    user.when_out = char_key(' ');
    user.take_keyboard();
    for (int i = 0; i < 999; ++i)
        type_byte(static_cast<std::uint8_t>(page.buffer[page.cursor_index] ^ 0x80));
    ASSERT_EQ(change_count(), 999u);
    // Both digits of the byte that makes the 1000th entry go in: no byte is left half typed.
    std::uint32_t offset = page.page_base + static_cast<std::uint32_t>(page.cursor_index);
    press({char_key('F'), char_key('0')});
    EXPECT_EQ(change_count(), 1000u);
    EXPECT_EQ(changes_in_order()[999].new_value, 0xF0);
    EXPECT_EQ(changes_in_order()[999].offset, offset);
    EXPECT_EQ(editing.next_digit, high_digit);
    // Filling the last entry shows no message; only a byte that needs one more does.
    EXPECT_TRUE(user.waits.empty());

    // A new byte gets no entry in either field: the bar says why until a key, then comes
    // back with the cursor where it was.
    auto screen_before = console.cells;
    int column = cursor_column();
    std::uint8_t next_byte = page.buffer[page.cursor_index];
    // Tries one key in each field, hence two waits, and ends in the hex field again so the screen
    // can be compared with the one kept above.
    press({char_key('7'), key_alt_m, char_key('x'), key_alt_m});
    ASSERT_EQ(user.waits.size(), 2u);
    for (const Wait& wait : user.waits) {
        EXPECT_EQ(wait.text(23), " The change list is full: save (Alt+S) or discard (Alt+A) to change more bytes. ");
        EXPECT_EQ(wait.text(24), " Press Any Key To Continue." + std::string(53, ' '));
        // The prompt on row 24 is 27 characters long, so the cursor waits just after it, in column
        // 28.
        EXPECT_EQ(wait.column, 28);
        EXPECT_EQ(wait.row, 24);
    }
    EXPECT_EQ(change_count(), 1000u);
    EXPECT_EQ(page.buffer[page.cursor_index], next_byte);
    EXPECT_EQ(editing.next_digit, high_digit);
    EXPECT_TRUE(console.cells == screen_before);
    EXPECT_EQ(cursor_column(), column);

    // Bytes with an entry still take edits, in both fields.
    press({key_left, char_key('1'), char_key('2'), key_home, key_home, key_alt_m, char_key('x')});
    EXPECT_EQ(user.waits.size(), 2u);
    EXPECT_EQ(changes_in_order()[999].new_value, 0x12);
    EXPECT_EQ(changes_in_order()[0].new_value, 'x');
    EXPECT_EQ(change_count(), 1000u);
}

}  // namespace
}  // namespace qob_test

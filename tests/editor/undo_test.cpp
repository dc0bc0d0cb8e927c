// Undo and redo through the command loop: the notes when nothing is left, where the
// cursor goes, a half-typed byte, a discard and a save taken back, a character of
// several bytes as one step, and the history's end with its file.
#include "editor/undo.h"

#include "console/keyboard.h"
#include "console/screen.h"
#include "editor/loop.h"
#include "editor/startup.h"
#include "support/fixture.h"
#include "window/edit_state.h"
#include "window/geometry.h"
#include "window/page.h"

namespace qob_test {
namespace {

// Each test starts from start(), which opens the bytes, lets the scripted user hold the keyboard
// and presses Alt+E once. Editing is therefore on when a test begins, and a further Alt+E in a
// test turns it off.
class UndoTest : public QobTest {
protected:
    void start(const std::vector<std::uint8_t>& bytes, std::uint32_t base = 0, int index = 0)
    {
        start_at(bytes, base, index);
        user.take_keyboard();
        press(key_alt_e);
    }
    // Joins the two status fields, 11 columns of row 1 and 10 of row 2, so that one comparison
    // covers both: "Byte Change|20 ---> 41" over a changed byte, 11 and 10 blanks over an
    // unchanged one.
    std::string status() { return screen_text(1, 65, 75) + "|" + screen_text(2, 65, 74); }
    FileOffset cursor() { return page.page_base + static_cast<FileOffset>(page.cursor_index); }
};

struct NoteCase {
    const char* name;
    KeyWord key;
    const char* note;
};

// googletest finds this by argument-dependent lookup, so it has to stay in NoteCase's namespace;
// without it a failure would print the struct as raw bytes.
void PrintTo(const NoteCase& c, std::ostream* os) { *os << c.name; }

const NoteCase note_cases[] = {
    {"alt_u", key_alt_u, " Nothing to undo."},
    {"f4", key_f4, " Nothing to undo."},
    {"alt_y", key_alt_y, " Nothing to redo."},
    {"shift_f4", key_shift_f4, " Nothing to redo."},
};

class NothingLeft : public UndoTest, public ::testing::WithParamInterface<NoteCase> {};

// The screen and the cursor column are taken before the key, so the test can tell that the note
// covers row 23 alone. The Right that follows must both bring the bar back and move the cursor
// from 5 to 6: a note that swallowed the key would leave it at 5.
TEST_P(NothingLeft, ShowsANoteInTheBarsLookUntilTheNextKeyWhichThenDoesWhatItDoes)
{
    auto bytes = pattern_bytes(1000);
    start(bytes, 0, 5);
    Screen before = console.cells;
    int column = cursor_column();
    press(GetParam().key);
    EXPECT_EQ(screen_text(23), (GetParam().note + std::string(80, ' ')).substr(0, 80));
    EXPECT_EQ(screen_attrs(23), std::vector<std::uint8_t>(80, 0x4A));
    for (int row = 1; row <= 25; ++row) {
        if (row == 23)
            continue;
        EXPECT_EQ(screen_text(row), screen_text(before, row)) << "row " << row;
    }
    EXPECT_EQ(cursor_column(), column);
    EXPECT_EQ(page.buffer[5], bytes[5]);
    press(key_right);
    EXPECT_EQ(screen_text(23), screen_text(before, 23));
    EXPECT_EQ(page.cursor_index, 6);
}

INSTANTIATE_TEST_SUITE_P(UndoTest, NothingLeft, ::testing::ValuesIn(note_cases), case_name<NoteCase>);

TEST_F(UndoTest, WithEditingOffTheByteGoesBackAndAgainAndTheCursorOntoIt)
{
    auto bytes = std::vector<std::uint8_t>(2000, 0x20);
    start(bytes, 0, 40);
    // The second Alt+E turns editing off again after the byte is typed, so the undo and redo below
    // run without it.
    press({char_key('4'), char_key('1'), key_alt_e});
    // The cursor is moved off byte 40 so that the undo has to bring it back. Byte 40 is on row 5,
    // as 3 + 40 / 16 = 5, which is the row the attributes are read from.
    place_cursor(0, 100);
    press(key_alt_u);
    EXPECT_EQ(cursor(), 40u);
    EXPECT_EQ(page.buffer[40], 0x20);
    EXPECT_EQ(status(), std::string(11, ' ') + "|" + std::string(10, ' '));
    EXPECT_EQ(screen_attrs(5, digit_column(40), digit_column(40) + 1), (std::vector<std::uint8_t>{0x17, 0x17}));
    EXPECT_EQ(attr_at(digit_column(100), pane_row(100)), 0x17);  // the highlight left
    press(key_alt_y);
    EXPECT_EQ(page.buffer[40], 0x41);
    EXPECT_EQ(status(), "Byte Change|20 ---> 41");
    EXPECT_EQ(screen_attrs(5, digit_column(40), digit_column(40) + 1), (std::vector<std::uint8_t>{0x4F, 0x4F}));
    EXPECT_EQ(attr_at(char_column(40), pane_row(40)), 0x5E);
}

TEST_F(UndoTest, AByteOffTheScreenIsShownOnThePageTheGoToWouldShow)
{
    start(pattern_bytes(3000));
    place_cursor_on(1000);
    press({char_key('0'), char_key('0'), key_home});
    press(key_alt_u);
    // The target's line starts at 992 and the page ten lines above it, at 832, which leaves byte
    // 1000 on the eleventh line.
    EXPECT_EQ(page.page_base, 1000u / 16 * 16 - 160);
    EXPECT_EQ(cursor(), 1000u);
    // Four pages down take the byte off the screen again, so the redo has to find it just as the
    // undo did.
    press({key_page_down, key_page_down, key_page_down, key_page_down, key_alt_y});
    EXPECT_EQ(cursor(), 1000u);
}

TEST_F(UndoTest, AHalfTypedByteGoesBackWithTheCursorOnItsHighDigit)
{
    auto bytes = std::vector<std::uint8_t>(100, 0x12);
    start(bytes, 0, 3);
    press(char_key('4'));
    // One digit has made 12 into 42 and the low digit is still awaited; without this state the
    // undo would not be tried in the middle of a byte.
    ASSERT_EQ(editing.next_digit, low_digit);
    press(key_alt_u);
    EXPECT_EQ(page.buffer[3], 0x12);
    EXPECT_EQ(change_count(), 0u);
    EXPECT_EQ(editing.next_digit, high_digit);
    EXPECT_EQ(cursor_column(), digit_column(3));
    EXPECT_EQ(screen_text(3, digit_column(3), digit_column(3) + 1), "12");
    EXPECT_EQ(attr_at(digit_column(3), 3), 0x17);
    press(key_alt_y);
    // The redo writes 42, the half-typed value, since that is all the step ever held.
    EXPECT_EQ(page.buffer[3], 0x42);
    EXPECT_EQ(status(), "Byte Change|12 ---> 42");
}

TEST_F(UndoTest, ADiscardTakenBackBringsEveryChangeBackAndLeavesTheCursorWhereItIs)
{
    auto bytes = std::vector<std::uint8_t>(2000, 0x00);
    start(bytes, 0, 3);
    press({char_key('A'), char_key('A')});
    place_cursor_on(700);
    press({char_key('B'), char_key('B')});
    // Offset 50 is neither of the changed bytes, 3 and 700, so a cursor that jumped to one of them
    // on undo or redo would show.
    place_cursor(0, 50);
    press(key_alt_a);
    ASSERT_EQ(change_count(), 0u);
    press(key_alt_u);
    EXPECT_EQ(change_count(), 2u);
    EXPECT_EQ(cursor(), 50u);
    EXPECT_EQ(screen_text(3, digit_column(3), digit_column(3) + 1), "AA");
    EXPECT_EQ(attr_at(digit_column(3), 3), 0x4F);
    press(key_alt_y);
    EXPECT_EQ(change_count(), 0u);
    EXPECT_EQ(cursor(), 50u);
    EXPECT_EQ(screen_text(3, digit_column(3), digit_column(3) + 1), "00");
}

TEST_F(UndoTest, ASavedByteTakenBackIsAChangeOfItsOwnToSave)
{
    auto bytes = std::vector<std::uint8_t>(100, 0x00);
    start(bytes);
    press({char_key('4'), char_key('1')});
    // The answer to the save's question has to be queued before Alt+S is pressed, because the
    // press runs the whole command.
    user.answer({char_key('y')});
    press(key_alt_s);
    ASSERT_EQ(read_file(dir / "data.bin")[0], 0x41);
    press(key_alt_u);
    EXPECT_EQ(cursor(), 0u);
    // The file now holds 41, so going back to 00 is a difference from the file, shown the other
    // way round from the first edit. The file itself keeps 41 until the second save.
    EXPECT_EQ(status(), "Byte Change|41 ---> 00");
    EXPECT_EQ(read_file(dir / "data.bin")[0], 0x41);
    user.answer({char_key('y')});
    press(key_alt_s);
    EXPECT_EQ(read_file(dir / "data.bin"), bytes);
}

TEST_F(UndoTest, ACharacterOfSeveralBytesIsOneStep)
{
    auto bytes = std::vector<std::uint8_t>(100, 0x00);
    start(bytes, 0, 10);
    press(key_alt_m);
    // The second byte is queued before the first is pressed, so it is already waiting when the
    // loop handles C3.
    queue({utf8_follow_key(0xA9)});
    press(0x00C3);  // é, as C3 A9
    ASSERT_EQ(change_count(), 2u);
    press(key_alt_u);
    EXPECT_EQ(change_count(), 0u);
    EXPECT_EQ(cursor(), 10u);
    press(key_alt_y);
    EXPECT_EQ(change_count(), 2u);
}

TEST_F(UndoTest, ACharacterWhoseFirstByteTheFileHoldsAlreadyIsAStepOfItsOwn)
{
    // é (C3 A9) typed over C3 00: only A9 changes, and it starts the step alone.
    auto bytes = std::vector<std::uint8_t>(100, 0x00);
    bytes[10] = 0xC3;
    start(bytes, 0, 5);
    press({char_key('4'), char_key('1')});
    place_cursor(0, 10);
    press(key_alt_m);
    queue({utf8_follow_key(0xA9)});
    press(0x00C3);
    // The two changes are 41 at offset 5 and A9 at offset 11. Offset 10 has no entry because C3
    // was typed over C3.
    ASSERT_EQ(change_count(), 2u);
    ASSERT_EQ(change_at(10), nullptr);
    press(key_alt_u);
    EXPECT_EQ(change_count(), 1u) << "one Alt+U took back the step before too";
    EXPECT_NE(change_at(5), nullptr);
    EXPECT_EQ(cursor(), 11u);
}

TEST_F(UndoTest, AByteJustPastTheShownPageIsShownAsTheGoToWouldShowIt)
{
    // The page at 744 holds 256 bytes (the file was cut short to 1000 after the edit at
    // 1000), or 320 with an edit at 1064: either way the step's byte lies one past the
    // page, and the undo places the page as the go-to does.
    struct Case {
        FileOffset edit;
        std::uintmax_t cut_to;
        FileOffset page_base;
        FileOffset cursor;
    } const cases[] = {
        {1000, 1000, 832, 999},
        {1064, 3000, 896, 1064},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        // Both cases run in one test body, so each one starts from cleared state and closes its
        // file at the end.
        reset_all_state();
        auto bytes = pattern_bytes(3000);
        start(bytes);
        place_cursor_on(static_cast<std::uint32_t>(c.edit));
        // Flipping every bit gives a value that differs from the byte in the file, so typing it is
        // sure to record a change.
        auto value = static_cast<std::uint8_t>(bytes[c.edit] ^ 0xFF);
        press({char_key("0123456789ABCDEF"[value >> 4]), char_key("0123456789ABCDEF"[value & 15])});
        std::filesystem::resize_file(dir / "data.bin", c.cut_to);
        // Placed after the cut, so the page length is that of the shortened file: 744 + 256 = 1000
        // in the first case, 744 + 320 = 1064 in the second. In the first case byte 1000 no longer
        // exists, and the cursor ends on the last byte, 999, on the page at 992 - 160 = 832.
        place_cursor(744, 0);
        ASSERT_EQ(FileOffset{744} + static_cast<FileOffset>(page.page_length), c.edit);
        press(key_alt_u);
        EXPECT_EQ(page.page_base, c.page_base);
        EXPECT_EQ(cursor(), c.cursor);
        close_file();
    }
}

TEST_F(UndoTest, TheHistoryTellsOnceThatItDropsItsOldestStepsAndEndsWithItsFile)
{
    start(std::vector<std::uint8_t>(100, 0x00));
    // With the limit at 3, the fourth byte typed is the first to push a step out. The note must
    // show then, and not again for the fifth.
    document.log.record_limit = 3;
    const char note[] = " The undo history is full: from now on its oldest steps are dropped.";
    for (int i = 0; i < 3; ++i)
        press({char_key('1'), char_key('1')});
    // rfind(note, 0) looks at position 0 only: it gives 0 when the row begins with the note and
    // npos otherwise.
    EXPECT_NE(screen_text(23).rfind(note, 0), 0u);
    press({char_key('1'), char_key('1')});
    EXPECT_EQ(screen_text(23).rfind(note, 0), 0u);
    press({char_key('1'), char_key('1')});
    EXPECT_NE(screen_text(23).rfind(note, 0), 0u);

    auto other = make_file(std::vector<std::uint8_t>(50, 0x07), "other.bin");
    OpenedFile file = open_file_handle(other.c_str());
    ASSERT_EQ(file.err, 0);
    start_with_file(other.string(), file.fd, file.length);
    // The first file's steps must be gone by now, or this Alt+U would apply one of them to the
    // second file's bytes.
    press(key_alt_u);
    EXPECT_EQ(screen_text(23).rfind(" Nothing to undo.", 0), 0u);
}

}  // namespace
}  // namespace qob_test

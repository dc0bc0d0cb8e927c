// The calculator box's inspector cells: the highlight, the field on a cell, and the write
// of its value at the cursor as one undo step, with the notes that refuse one.
#include <algorithm>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/screen.h"
#include "document/document.h"
#include "editor/side_panel.h"
#include "editor/startup.h"
#include "support/fixture.h"
#include "window/page.h"

namespace qob_test {
namespace {

using Cells = Screen;

// The cells start on row 11, the little-endian column at 11 and the big-endian one at 45. Each is
// 30 columns wide, which leaves 4 columns between them.
constexpr int first_cell_row = 11, little = 11, big = 45;
constexpr std::uint8_t lit = 0x5F, unlit = 0x4F;
// The words on the box's bottom border tell which part has the keys: a cell, an open field or the
// line at the top. The tests read the state from them.
const std::string cells_words = " Enter or a digit: type a value   Tab: byte order   Esc: close ";
const std::string field_words = " Enter: write the value   Esc: write nothing ";
const std::string line_words = " Enter: go to the offset   =: use the result   Esc: close ";

// Adds no Enter, unlike the go-to tests' helper of the same name, so a caller can look at the
// field before it is accepted.
std::vector<KeyWord> typed(const std::string& text)
{
    std::vector<KeyWord> keys;
    for (char c : text)
        keys.push_back(char_key(c));
    return keys;
}

// The left list is taken by value and extended, so several lists can be chained into one script
// without changing the named ones.
std::vector<KeyWord> operator+(std::vector<KeyWord> keys, const std::vector<KeyWord>& more)
{
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

// The first Down goes from the line to row 11, so downs(n) ends on the nth row of cells: downs(3)
// is u16 on row 13, downs(5) is u32.
std::vector<KeyWord> downs(int count) { return std::vector<KeyWord>(static_cast<std::size_t>(count), key_down); }

class InspectorCellsTest : public QobTest {
protected:
    // Opens the box, answers its waits with keys, then with Esc until it closes.
    void run_box(const std::vector<KeyWord>& keys, std::function<void()> on_wait = {})
    {
        // Starting from a fresh user drops the waits of an earlier box, so that after(0) is this
        // box before its first key and after(n) is the box once n keys were handled.
        user = {};
        user.on_wait = std::move(on_wait);
        user.take_keyboard();
        user.answers.assign(keys.begin(), keys.end());
        press(key_alt_c);
        keyboard.pump = nullptr;
    }
    // What the box showed once the first count keys were answered.
    const Wait& after(std::size_t count) const { return user.waits.at(count); }
    // Padded to the full 80 columns, so a comparison also fails when remains of the bar are left
    // behind a short note.
    std::string note(const std::string& text) const { return (text + std::string(80, ' ')).substr(0, 80); }
    std::vector<std::uint8_t> shown(FileOffset offset, std::size_t count) const
    {
        // The result is cut to what read_span delivered, so a read that falls short gives a
        // shorter vector and fails the comparison. Pending edits are included: a value just
        // written shows here before any save.
        std::vector<std::uint8_t> bytes(count);
        bytes.resize(read_span(offset, bytes.data(), count));
        return bytes;
    }
    // The row of the cells the highlight is on (0 for none) and its order, as the wait shows them.
    static std::pair<int, char> highlight_of(const Wait& wait, int rows = 10)
    {
        // Only the first column of each cell is looked at, at index column - 5 because the
        // attributes begin at column 5. The 10 rows by default run from u8 on row 11 to f64 on row
        // 20; a taller box needs a larger count to have its lower rows searched.
        for (int row = first_cell_row; row < first_cell_row + rows; ++row) {
            auto attrs = wait.attrs(row, 5, 76);
            for (int column : {little, big})
                if (attrs[static_cast<std::size_t>(column - 5)] == lit)
                    return {row, column == little ? 'L' : 'B'};
        }
        return {0, '-'};
    }
    // The border is on row 22 with 25 screen rows and on row 27 with 30, so tests on a taller
    // screen pass the row or read it themselves.
    std::string bottom_words(const Wait& wait, std::size_t size, int row = 22) const
    {
        return wait.text(row, 5, 5 + static_cast<int>(size) - 1);
    }
};

TEST_F(InspectorCellsTest, TheHighlightMovesOverTheCellsAndUpToTheLine)
{
    start_at(1000, 0, 0);
    struct Step {
        KeyWord key;
        int row;  // 0: the line has the keys
        char order;
    };
    // The u8 and s8 rows have one cell, so Right and Tab leave the order at L there. From u16 on
    // there are two. Going up from B on row 13 to row 12 gives L, and coming down again stays at
    // L: the big-endian side is not remembered. A letter, Home and '=' do nothing on a cell.
    const Step steps[] = {
        {key_down, 11, 'L'},  {key_right, 11, 'L'}, {key_tab, 11, 'L'},   {key_down, 12, 'L'},
        {key_down, 13, 'L'},  {key_right, 13, 'B'}, {key_down, 14, 'B'},   {key_tab, 14, 'L'},
        {key_tab, 14, 'B'},   {key_up, 13, 'B'},    {key_up, 12, 'L'},     {key_down, 13, 'L'},
        {key_left, 13, 'L'},  {char_key('a'), 13, 'L'}, {key_home, 13, 'L'}, {char_key('='), 13, 'L'},
        {key_up, 12, 'L'},    {key_up, 11, 'L'},    {key_up, 0, '-'},
    };
    std::vector<KeyWord> keys;
    for (const Step& step : steps)
        keys.push_back(step.key);
    // Down from f64, the last row 25 rows show, stays there.
    keys = keys + downs(12);
    run_box(keys);
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        const Wait& wait = after(i + 1);
        EXPECT_EQ(highlight_of(wait), std::make_pair(steps[i].row, steps[i].order));
        EXPECT_EQ(bottom_words(wait, steps[i].row ? cells_words.size() : line_words.size()),
                  steps[i].row ? cells_words : line_words);
    }
    // The 19 steps end on the line; ten of the 12 Downs reach row 20 and the last two must not
    // leave it.
    const Wait& at_f64 = after(std::size(steps) + 12);
    EXPECT_EQ(highlight_of(at_f64), std::make_pair(20, 'L'));
    // The lit cell over its 30 columns, the other cells and the line as they were.
    auto attrs = at_f64.attrs(20, little, big + 29);
    EXPECT_EQ(std::vector<std::uint8_t>(attrs.begin(), attrs.begin() + 30), std::vector<std::uint8_t>(30, lit));
    EXPECT_EQ(std::vector<std::uint8_t>(attrs.begin() + 34, attrs.end()), std::vector<std::uint8_t>(30, unlit));
    EXPECT_EQ(at_f64.attrs(19, little, little + 29), std::vector<std::uint8_t>(30, unlit));
    EXPECT_EQ(at_f64.attrs(4, 18, 18).front(), lit);
    EXPECT_EQ(page.page_base, 0u);
}

TEST_F(InspectorCellsTest, UpFromTheCellsGivesTheLineBackAsItWas)
{
    start_at(1000, 0, 3);
    // Five characters are typed, then two Downs and two Ups, so after(9) has to equal after(5).
    // The '0' that follows shows that the line takes keys again at the old place: "pos+1" becomes
    // "pos+10".
    run_box(typed("pos+1") + std::vector<KeyWord>{key_down, key_down, key_up, key_up, char_key('0')});
    EXPECT_EQ(after(9).screen, after(5).screen);
    EXPECT_EQ(after(9).column, after(5).column);
    EXPECT_EQ(after(10).text(4, 18, 23), "pos+10");
}

TEST_F(InspectorCellsTest, TheFieldOpensOnEnterOrADigitAndEscWritesNothing)
{
    start_at(1000, 320, 5);
    press(key_alt_e);
    // Traced by count of keys: 7 and 5 give "75", Left puts the cursor between them and Backspace
    // removes the 7, which leaves "5" after the fifth key. A minus opens the field just as a digit
    // does. The last Enter of the list opens the field that the nines go into.
    std::vector<KeyWord> keys = {key_down, char_key('7'), char_key('5'), key_left, key_backspace, key_esc,
                                 char_key('-'), key_esc, key_enter, key_enter, key_enter};
    // Six more digits than the field takes; the surplus must be dropped and the thirtieth column
    // stay blank.
    keys = keys + typed(std::string(35, '9'));
    run_box(keys);
    EXPECT_EQ(after(2).text(11, little, little + 2), "7  ");
    EXPECT_EQ(after(2).attrs(11, little, little + 29), std::vector<std::uint8_t>(30, lit));
    EXPECT_EQ(bottom_words(after(2), field_words.size()), field_words);
    EXPECT_EQ(after(3).column, little + 2);
    EXPECT_EQ(after(5).text(11, little, little + 2), "5  ");
    // Esc: the cell reads the byte again, nothing written.
    EXPECT_EQ(after(6).text(11, little, little + 3), (std::to_string(pattern_bytes(1000)[325]) + "   ").substr(0, 4));
    EXPECT_EQ(bottom_words(after(6), cells_words.size()), cells_words);
    EXPECT_EQ(after(7).text(11, little, little + 1), "- ");
    // Enter opens an empty field; Enter on it writes nothing and closes it.
    EXPECT_EQ(after(9).text(11, little, little + 2), "   ");
    EXPECT_EQ(bottom_words(after(9), field_words.size()), field_words);
    EXPECT_EQ(bottom_words(after(10), cells_words.size()), cells_words);
    // The field takes 29 characters.
    EXPECT_EQ(after(keys.size()).text(11, little, little + 29), std::string(29, '9') + " ");
    EXPECT_EQ(change_count(), 0u);
}

TEST_F(InspectorCellsTest, EnterWritesTheValueAtTheCursorAsOneStep)
{
    auto original = pattern_bytes(1000);
    start_at(original, 320, 5);
    press(key_alt_e);
    std::vector<std::string> panel;
    // The tenth wait comes after the ninth key, the Enter that writes. The panel has to be read at
    // that moment, while the box is still open, because press returns only once it has closed.
    auto take_panel = [&] {
        if (user.waits.size() == 10)
            panel = side_panel_lines(25);
    };
    run_box(downs(3) + std::vector<KeyWord>{key_right} + typed("1500") + std::vector<KeyWord>{key_enter}, take_panel);
    const Wait& written = after(9);
    // 1500 is 05DC in hex, stored high byte first because Right chose the big-endian cell. The
    // little-endian cell reads the same two bytes as DC05, which is 56325.
    EXPECT_EQ(shown(325, 2), (std::vector<std::uint8_t>{0x05, 0xDC}));
    // One pending run, no entries.
    EXPECT_EQ(change_count(), 0u);
    // A value written from a cell is kept as one run, apart from the entries that typed bytes
    // make, so the change count stays at 0.
    EXPECT_EQ(run_count(), 1u);
    EXPECT_EQ(written.text(9, 5, 30), "Bytes at 00000145 : 05 DC ");
    EXPECT_EQ(written.text(13, little, little + 5), "56325 ");
    EXPECT_EQ(written.text(13, big, big + 4), "1500 ");
    EXPECT_EQ(highlight_of(written), std::make_pair(13, 'B'));
    EXPECT_EQ(bottom_words(written, cells_words.size()), cells_words);
    EXPECT_EQ(written.text(1, 65, 75), "Byte Change");
    char status[16];
    std::snprintf(status, sizeof status, "%02X ---> 05", original[325]);
    EXPECT_EQ(written.text(2, 65, 74), status);
    // Two bytes were written but the cursor stays on the first of them, in the box's wait and
    // after it has closed.
    EXPECT_EQ(written.page_base + static_cast<std::uint64_t>(written.cursor_index), 325u);
    EXPECT_EQ(page.page_base + static_cast<std::uint64_t>(page.cursor_index), 325u);
    // The side panel's numbers and counts read the bytes as they are now.
    EXPECT_NE(std::find(panel.begin(), panel.end(), "u16    56325"), panel.end());
    EXPECT_NE(std::find(panel.begin(), panel.end(), "Changes 0/1000"), panel.end());
    EXPECT_NE(std::find(panel.begin(), panel.end(), "Runs   1, 2 bytes"), panel.end());
    // Alt+U takes both bytes back, Alt+Y writes them again.
    press(key_alt_u);
    EXPECT_EQ(shown(325, 2), (std::vector<std::uint8_t>{original[325], original[326]}));
    EXPECT_EQ(run_count(), 0u);
    press(key_alt_y);
    EXPECT_EQ(shown(325, 2), (std::vector<std::uint8_t>{0x05, 0xDC}));
}

// Each note on the bar's upper row, the file and the change list as they were, the
// field open with its text; the next key takes the note away and does what it does.
struct NoteCase {
    const char* name;
    int row;  // of cell_types
    bool big;
    const char* text;
    const char* note;
};

void PrintTo(const NoteCase& c, std::ostream* os) { *os << c.name; }

// Most texts sit just beside a limit: 65536 is one past u16, and 03:14:08 one second past the last
// t32. 0xFF is refused for s8 because hex is read as the number 255, not as the bits of -1. A
// number too long for 64 bits is still out of range, not "not a number". 2023 has no February 29,
// and a date without its time is no date for t64.
const NoteCase note_cases[] = {
    {"u16_too_large", 2, false, "65536", " Out of range for u16: 0 to 65535."},
    {"u8_below_zero", 0, false, "-1", " Out of range for u8: 0 to 255."},
    {"s8_hex_too_large", 1, false, "0xFF", " Out of range for s8: -128 to 127."},
    {"s64_of_any_length", 7, true, "-99999999999999999999999",
     " Out of range for s64: -9223372036854775808 to 9223372036854775807."},
    {"f32_beyond_its_largest", 8, true, "1e39", " Out of range for f32: -3.40282347e+38 to 3.40282347e+38."},
    {"f64_beyond_its_largest", 9, false, "-1e309",
     " Out of range for f64: -1.7976931348623157e+308 to 1.7976931348623157e+308."},
    {"u16_not_a_number", 2, true, "12a", " Not a number for u16: 12a."},
    {"f32_not_a_number", 8, false, "1.5.", " Not a number for f32: 1.5.."},
    {"t32_not_a_real_date", 10, false, "2023-02-29 00:00:00", " Not a date for t32: 2023-02-29 00:00:00."},
    {"t32_too_late", 10, true, "2038-01-19 03:14:08",
     " Out of range for t32: 1901-12-13 20:45:52 to 2038-01-19 03:14:07."},
    {"t64_not_a_date", 11, false, "2024-02-29", " Not a date for t64: 2024-02-29."},
    {"dos_too_early", 12, false, "1979-12-31 23:59:59",
     " Out of range for dos: 1980-01-01 00:00:00 to 2107-12-31 23:59:58."},
    {"guid_cut_short", 13, false, "{33221100-5544}", " Not a GUID: {33221100-5544}."},
};

class Note : public InspectorCellsTest, public ::testing::WithParamInterface<NoteCase> {};

TEST_P(Note, LeavesTheFileAndTheFieldAsTheyWere)
{
    const NoteCase& c = GetParam();
    // The rows from t32 to guid are there only from 30 screen rows on, so every case runs on the
    // taller screen, where the border is on row 27 and the bar starts on row 28.
    resize_screen(30);
    auto original = pattern_bytes(1000);
    start_at(original, 0, 40);
    press(key_alt_e);
    std::vector<KeyWord> keys = downs(c.row + 1);
    if (c.big)
        keys.push_back(key_right);
    keys = keys + std::vector<KeyWord>{key_enter} + typed(c.text) + std::vector<KeyWord>{key_enter, key_backspace};
    run_box(keys);
    int row = first_cell_row + c.row, column = c.big ? big : little;
    auto size = static_cast<int>(std::strlen(c.text));
    // The keys end with Enter and Backspace, so the refusal is seen one key before the end. For
    // "65536" that is 3 Downs, Enter, 5 characters and Enter: after(10), with the Backspace seen
    // in after(11).
    const Wait& refused = after(keys.size() - 1);
    EXPECT_EQ(refused.text(28), note(c.note));
    EXPECT_EQ(refused.text(row, column, column + size - 1), c.text);
    // The cursor still stands behind the last character, so the text can be corrected without
    // typing it again.
    EXPECT_EQ(refused.column, column + size);
    EXPECT_EQ(refused.text(27, 5, 5 + static_cast<int>(field_words.size()) - 1), field_words);
    // Backspace takes the note away and then edits the field.
    const Wait& next = after(keys.size());
    EXPECT_EQ(next.text(28, 1, 20), "Alt+ \xB3 (G)oto File O");
    EXPECT_EQ(next.text(row, column, column + size - 1), std::string(c.text, c.text + size - 1) + " ");
    EXPECT_EQ(change_count(), 0u);
    EXPECT_EQ(shown(0, 1000), original);
}

INSTANTIATE_TEST_SUITE_P(InspectorCellsTest, Note, ::testing::ValuesIn(note_cases), case_name<NoteCase>);

TEST_F(InspectorCellsTest, TooFewBytesAtTheCursor)
{
    // A cell reading "--" for want of bytes says so at once and opens no field.
    start_at(std::vector<std::uint8_t>{0x10, 0x20, 0x30}, 0, 1);
    press(key_alt_e);
    // Of the three bytes two are left from offset 1 on, too few for the u32 on the fifth row.
    // Enter and a digit are both refused there.
    run_box(downs(5) + std::vector<KeyWord>{key_enter, char_key('1')});
    EXPECT_EQ(after(6).text(23), note(" A u32 needs 4 bytes: the file ends 2 bytes after the cursor."));
    EXPECT_EQ(bottom_words(after(6), cells_words.size()), cells_words);
    EXPECT_EQ(after(7).text(23), note(" A u32 needs 4 bytes: the file ends 2 bytes after the cursor."));
    EXPECT_EQ(change_count(), 0u);

    // A file cut short under the open box: Enter judges its bytes as they are then.
    std::vector<std::uint8_t> bytes(100, 0x11);
    auto path = make_file(bytes, "cut.bin");
    open_editor(path);
    place_cursor(0, 50);
    std::vector<KeyWord> keys = downs(8) + std::vector<KeyWord>{key_enter} + typed("-5") + std::vector<KeyWord>{key_enter};
    run_box(keys, [&] {
        // The script has 12 keys and the twelfth wait comes before the last of them, so the file
        // shrinks when "-5" is already typed and its Enter still to come. From offset 50 on one
        // byte is left of 51.
        if (user.waits.size() == keys.size())
            std::filesystem::resize_file(path, 51);
    });
    EXPECT_EQ(after(keys.size()).text(23), note(" An s64 needs 8 bytes: the file ends 1 byte after the cursor."));
    EXPECT_EQ(after(keys.size()).text(18, little, little + 2), "-5 ");
    EXPECT_EQ(change_count(), 0u);
    // The refused write must not lengthen the file again.
    EXPECT_EQ(read_file(path), std::vector<std::uint8_t>(51, 0x11));
}

TEST_F(InspectorCellsTest, NoFieldWhileEditingIsOff)
{
    start_at(1000, 0, 0);
    run_box({key_down, key_enter, char_key('5')});
    EXPECT_EQ(after(2).text(23), note(" Editing is off: Alt+E (F8) turns it on."));
    EXPECT_EQ(after(3).text(23), note(" Editing is off: Alt+E (F8) turns it on."));
    EXPECT_EQ(bottom_words(after(3), cells_words.size()), cells_words);
    // Set between the two boxes, with editing off in both, so the different note can only come
    // from the read-only flag.
    startup.read_only = true;
    run_box({key_down, key_enter});
    EXPECT_EQ(after(2).text(23), note(" Opened read-only (-r): editing is off."));
    EXPECT_EQ(change_count(), 0u);
}

TEST_F(InspectorCellsTest, AValueGoesInWithTheChangeListFull)
{
    // Every entry taken by typed bytes elsewhere: a value is a run, which needs none.
    auto original = pattern_bytes(3000);
    start_at(original, 0, 8);
    press(key_alt_e);
    // The inverted byte differs from the original at every offset, so each call takes up an entry.
    // The filled range starts at 1000, well clear of the four bytes at 8 that the value goes to.
    for (FileOffset offset = 1000; offset < 1000 + change_limit; ++offset)
        add_change(offset, original[offset], static_cast<std::uint8_t>(~original[offset]));
    std::vector<KeyWord> keys = downs(5) + std::vector<KeyWord>{key_enter} + typed("7") + std::vector<KeyWord>{key_enter};
    run_box(keys);
    // The bar's own first words are on the row, so no note refused the value.
    EXPECT_EQ(after(keys.size()).text(23).substr(0, 5), "Alt+ ");
    EXPECT_EQ(shown(8, 4), (std::vector<std::uint8_t>{7, 0, 0, 0}));
    EXPECT_EQ(change_count(), change_limit);
    press(key_alt_u);
    EXPECT_EQ(shown(8, 4), (std::vector<std::uint8_t>(original.begin() + 8, original.begin() + 12)));
    EXPECT_EQ(change_count(), change_limit);
}

TEST_F(InspectorCellsTest, AValueTheBytesHoldChangesNothingAndTheBoxLeavesNoTrace)
{
    std::vector<std::uint8_t> bytes(1000, 0);
    bytes[100] = 0xDC;
    bytes[101] = 0x05;
    start_at(bytes, 0, 100);
    press(key_alt_e);
    // Taken after Alt+E, so the comparison at the end is with the screen as it looks while editing
    // is on.
    Cells before = console.cells;
    run_box(downs(3) + typed("1500") + std::vector<KeyWord>{key_enter});
    EXPECT_EQ(change_count(), 0u);
    EXPECT_EQ(after(8).text(13, little, little + 4), "1500 ");
    // Writing 1500 over DC 05 left no step behind, so there is nothing for this Alt+U to take
    // back. Its note goes on row 23, outside the 22 rows compared below.
    press(key_alt_u);
    EXPECT_EQ(shown(100, 2), (std::vector<std::uint8_t>{0xDC, 0x05}));
    // The page drawn again under the box, and the box's cells all given back: the rows
    // above the bar as they were.
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 22 * screen_columns, console.cells.begin()));
}

TEST_F(InspectorCellsTest, OneUndoTakesAWholeU64Back)
{
    auto original = pattern_bytes(1000);
    start_at(original, 0, 16);
    press({key_alt_e, char_key('A'), char_key('B')});  // an edit before, of byte 16
    place_cursor(0, 20);
    // Seven Downs reach u64 and Tab picks the big-endian cell, so the bytes land in the order they
    // are written in the number, 01 to 08.
    run_box(downs(7) + std::vector<KeyWord>{key_tab} + typed("0x0102030405060708") + std::vector<KeyWord>{key_enter});
    EXPECT_EQ(shown(20, 8), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    press(key_alt_u);
    EXPECT_EQ(shown(20, 8), (std::vector<std::uint8_t>(original.begin() + 20, original.begin() + 28)));
    // The edit of byte 16 was a step of its own and has to survive the first Alt+U; the second one
    // takes it back.
    EXPECT_EQ(shown(16, 1), std::vector<std::uint8_t>{0xAB});
    press(key_alt_u);
    EXPECT_EQ(shown(16, 1), std::vector<std::uint8_t>{original[16]});
}

TEST_F(InspectorCellsTest, TallRowsFromThirtyRowsOn)
{
    std::vector<std::uint8_t> bytes(1000, 0);
    for (int i = 0; i < 16; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 0x11);
    resize_screen(29);
    start_at(bytes, 0, 0);
    run_box({});
    // At 29 rows the box still ends on row 22 with its lower left corner, so one row short of 30
    // gives none of the tall rows.
    EXPECT_EQ(after(0).text(22, 3, 4), "\xC8\xCD");
    EXPECT_NE(after(0).text(23, 3, 4), "\xBA ");

    resize_screen(30);
    start_at(bytes, 0, 0);
    press(key_alt_e);
    // Fourteen Downs reach guid on row 24. The fifteenth stays there because utf8 below it takes
    // no highlight, and Right and Tab find no second cell. The Enter after them opens the field.
    std::vector<KeyWord> keys = downs(14) + std::vector<KeyWord>{key_down, key_right, key_tab, key_enter};
    run_box(keys + typed("{00112233-4455-6677-8899-AABBCCDDEEFF}") + std::vector<KeyWord>{key_enter});
    const Wait& tall = after(0);
    const char* labels[] = {"t32 ", "t64 ", "dos ", "guid", "utf8"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(tall.text(21 + i, 5, 8), labels[i]);
    // The first three groups of a GUID are stored low byte first and the last two as written, so
    // bytes 00 11 22 33 read as 33221100. Writing 00112233 therefore stores 33 22 11 00, as
    // checked at the end.
    EXPECT_EQ(tall.text(24, little, little + 38), "{33221100-5544-7766-8899-AABBCCDDEEFF} ");
    EXPECT_EQ(tall.text(25, little, little + 15), "U+0000 (1 byte) ");
    EXPECT_EQ(tall.text(26, 4, 77), std::string(74, ' '));
    EXPECT_EQ(tall.text(27, 3, 4), "\xC8\xCD");
    // The highlight reaches guid, a cell of 64 columns, and passes utf8 by.
    const Wait& on_guid = after(15);
    EXPECT_EQ(on_guid.attrs(24, little, little + 63), std::vector<std::uint8_t>(64, lit));
    EXPECT_EQ(after(17).attrs(24, little, little + 63), std::vector<std::uint8_t>(64, lit));
    EXPECT_EQ(shown(0, 16), (std::vector<std::uint8_t>{0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66, 0x88, 0x99,
                                                       0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}));
}

TEST_F(InspectorCellsTest, AScreenGrownShortTakesTheHighlightToF64)
{
    resize_screen(30);
    start_at(1000, 0, 0);
    run_box(downs(12) + std::vector<KeyWord>{key_up}, [&] {
        // The thirteenth wait is drawn with 30 rows and the highlight on t64, and the screen
        // shrinks before the last key is handled. With 25 rows the t64 row is gone and the
        // highlight falls back to f64 on row 20, so the Up ends on row 19. Without the fallback it
        // would end on row 21.
        if (user.waits.size() == 13)
            resize_screen(25);
    });
    EXPECT_EQ(highlight_of(after(12), 14), std::make_pair(22, 'L'));  // on t64
    EXPECT_EQ(highlight_of(after(13)), std::make_pair(19, 'L'));
}

}  // namespace
}  // namespace qob_test

// Alt+T and Alt+J on the screen: the name field, the marked look under the others, the
// marks box and where its Enter goes, and that none of it writes the open file.
#include "editor/mark_keys.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "console/keyboard.h"
#include "document/marks.h"
#include "editor/side_panel.h"
#include "editor/startup.h"
#include "window/cursor.h"
#include "window/edit_state.h"
#include "window/geometry.h"
#include "window/page.h"
#include "window/selection.h"
#include "support/fixture.h"

namespace qob_test {
namespace {

namespace fs = std::filesystem;

// Holds the open file and the key under which its marks are stored. Each helper that opens a box
// or the name field hands over the answers first and then presses the key, because press returns
// only when the box or field is closed.
class MarksTest : public QobTest {
protected:
    void open_data(std::size_t size = 0x3000)
    {
        file = make_file(pattern_bytes(size));
        // A marks line starts with the file's canonical path. If the temporary folder were reached
        // through a link, the plain path would not match what the editor writes.
        key = fs::canonical(file).string();
        open_editor(file);
    }
    // The marks file written before the file opens, as another session left it.
    void open_with_marks(const std::string& lines, std::size_t size = 0x3000)
    {
        file = make_file(pattern_bytes(size));
        key = fs::canonical(file).string();
        fs::create_directories(dir / "state" / "qob");
        std::string text;
        std::istringstream in(lines);
        // Puts the open file's key and a tab before each line, so a test writes only offset,
        // length and name. Empty lines, comments and lines starting with '/' go in as they are;
        // the last kind stands for a mark of another file.
        for (std::string line; std::getline(in, line);)
            text += line.empty() || line[0] == '#' || line[0] == '/' ? line + "\n" : key + "\t" + line + "\n";
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before open_editor reads it.
        std::ofstream(dir / "state" / "qob" / "marks") << text;
        open_editor(file);
    }
    std::string marks_text() const
    {
        std::ifstream in(dir / "state" / "qob" / "marks");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Alt+T with the name typed and Enter; the screens of the field's waits in user.waits.
    void mark_as(const std::string& name, std::initializer_list<KeyWord> before = {})
    {
        // Clears the answers and waits of an earlier call, so that waits[0] is the first wait of
        // this one.
        user = {};
        // These keys reach the field ahead of the name. With a name already in it, End appends to
        // that name, and Home with Delete takes off its first letter.
        for (KeyWord key : before)
            user.answers.push_back(key);
        for (char c : name)
            user.answers.push_back(char_key(c));
        user.answers.push_back(key_enter);
        user.take_keyboard();
        press(key_alt_t);
    }
    // Alt+J with the keys given, one for each wait.
    void in_box(std::initializer_list<KeyWord> keys)
    {
        user = {};
        user.answer(keys);
        user.take_keyboard();
        press(key_alt_j);
    }
    // The index counts from the page base, so it equals the file offset only while the page starts
    // at 0, as it does in the tests here that use it.
    std::uint8_t hex_attr(int index) const { return attr_at(digit_column(index), pane_row(index)); }

    fs::path file;
    std::string key;
};

TEST_F(MarksTest, AltTNamesTheCursorsByteAndAnEmptyNameIsItsOffset)
{
    open_data();
    place_cursor_on(0x1A2F);
    mark_as("header");
    ASSERT_GE(user.waits.size(), 2u);
    EXPECT_EQ(user.waits[0].text(bar_upper_row()), std::string(" Mark name: ").append(68, ' '));
    // Wait 0 is the empty field and each letter adds one, so wait 6 shows all of "header". The
    // prompt takes 12 columns and the name 6, which leaves the cursor at column 19.
    EXPECT_EQ(user.waits[6].text(bar_upper_row(), 1, 18), " Mark name: header");
    EXPECT_EQ(user.waits[6].column, 19);
    EXPECT_EQ(marks_text(), key + "\t1A2F\t1\theader\n");
    EXPECT_EQ(screen_text(bar_upper_row(), 1, 5), "Alt+ ") << "the bar is back";

    place_cursor_on(0x40);
    mark_as("");
    // Offsets are written in hexadecimal without leading zeros. The lines are not sorted by
    // offset: 1A2F stays ahead of 40.
    EXPECT_EQ(marks_text(), key + "\t1A2F\t1\theader\n" + key + "\t40\t1\t40\n");
    EXPECT_EQ(change_count(), 0u);
}

TEST_F(MarksTest, EscMarksNothingAndControlCharactersAreNotTyped)
{
    open_data();
    // Tab, the control code and Ctrl+Z fall between the two letters, so the field must hold "ab"
    // with no gap when Esc is read.
    user.answer({char_key('a'), key_tab, KeyWord{0x0001}, key_ctrl_z, char_key('b'), key_esc});
    user.take_keyboard();
    press(key_alt_t);
    EXPECT_EQ(user.waits.back().text(bar_upper_row(), 1, 15), " Mark name: ab ");
    EXPECT_FALSE(fs::exists(dir / "state")) << "Esc made nothing, not even the folder";
    EXPECT_TRUE(marks.list.empty());
}

TEST_F(MarksTest, TheFieldTakesNoMoreThan200Bytes)
{
    open_data();
    // 'é' is two bytes in the file: 99 of them and two letters fill it, a third letter is not taken.
    for (int i = 0; i < 99; ++i)
        queue({KeyWord{0x00C3}, utf8_follow_key(0xA9)});
    type_text("xyz");
    queue({key_enter});
    press(key_alt_t);
    ASSERT_EQ(marks.list.size(), 1u);
    std::string expected;
    for (int i = 0; i < 99; ++i)
        expected += "\xC3\xA9";
    EXPECT_EQ(marks.list[0].name, expected + "xy");
}

TEST_F(MarksTest, AByteOfAMarkOrItsRangeSelectedRenamesIt)
{
    open_with_marks("10\t4\ttable\n");
    // Without a selection, a cursor anywhere inside the mark is enough: 0x12 lies in 0x10 to 0x13.
    place_cursor_on(0x12);
    mark_as("s", {key_end});
    EXPECT_EQ(user.waits[0].text(bar_upper_row(), 1, 18), " Mark name: table ") << "the field starts with its name";
    EXPECT_EQ(marks_text(), key + "\t10\t4\ttables\n");

    // Selected backwards, from 0x13 to 0x10, which is still exactly the mark's four bytes.
    place_cursor_on(0x13);
    press(key_alt_k);
    place_cursor_on(0x10);
    mark_as("T", {key_home, key_delete});
    EXPECT_EQ(marks_text(), key + "\t10\t4\tTables\n") << "the same range: renamed";
    EXPECT_TRUE(selection_active()) << "the selection stays";
    // Ends the old selection, so that the next Alt+K starts a new one at 0x11. That range is two
    // bytes, not the mark's four, so it becomes a mark of its own.
    press(key_esc);
    place_cursor_on(0x11);
    press(key_alt_k);
    place_cursor_on(0x10);
    mark_as("inner");
    EXPECT_EQ(marks_text(), key + "\t10\t4\tTables\n" + key + "\t10\t2\tinner\n");
}

// White on green under every other look: changed, selected and the cursor's own highlight
// win over it.
TEST_F(MarksTest, TheMarkedLookLiesUnderTheOthers)
{
    open_with_marks("20\t8\trange\n");
    EXPECT_EQ(hex_attr(0x1F), 0x17);
    for (int i = 0x20; i < 0x28; ++i)
        EXPECT_EQ(hex_attr(i), 0x2F) << i;
    EXPECT_EQ(attr_at(char_column(0x21), pane_row(0x21)), 0x2F) << "the character pane too";
    EXPECT_EQ(hex_attr(0x28), 0x17);

    place_cursor_on(0x21);
    // Typing the digits a and b changes the byte at 0x21, inside the mark. The selection made next
    // covers 0x24 and 0x25, and the cursor stays on its last byte.
    press({key_alt_e, char_key('a'), char_key('b')});
    place_cursor_on(0x24);
    press(key_alt_k);
    place_cursor_on(0x25);
    EXPECT_EQ(hex_attr(0x20), 0x2F);
    EXPECT_EQ(hex_attr(0x21), 0x4F) << "changed";
    EXPECT_EQ(hex_attr(0x24), 0x30) << "selected";
    EXPECT_EQ(hex_attr(0x26), 0x2F);
    EXPECT_EQ(attr_at(char_column(0x25), pane_row(0x25)), attr_highlight) << "the cursor's highlight on top";
    EXPECT_EQ(side_panel_lines(25)[11], "Mark range");
}

TEST_F(MarksTest, ThePanelNamesTheInnermostMarkAtTheCursorInItsRoom)
{
    // Offsets are hexadecimal but lengths decimal: "outer" covers 100 bytes, 0x00 to 0x63. The
    // other marks lie inside it, so each must win over it at its own bytes, while 0x100 is in no
    // mark.
    open_with_marks("0\t100\touter\n10\t2\tinner\n20\t1\ta\x1b[2Jb\n30\t1\t" + std::string(40, 'n') + "\n");
    place_cursor_on(0x05);
    EXPECT_EQ(side_panel_lines(25)[11], "Mark outer");
    place_cursor_on(0x11);
    EXPECT_EQ(side_panel_lines(25)[11], "Mark inner");
    place_cursor_on(0x20);
    EXPECT_EQ(side_panel_lines(25)[11], "Mark a?[2Jb");
    place_cursor_on(0x30);
    // In 19 columns, "Mark " takes 5 and the cut sign 1, which leaves 13 for the name.
    EXPECT_EQ(side_panel_lines(25, 19)[11], "Mark nnnnnnnnnnnnn\xAF");
    place_cursor_on(0x100);
    EXPECT_EQ(side_panel_lines(25)[11], "Mark --");
}

TEST_F(MarksTest, TheBoxListsTheMarksByOffsetAndEnterSelectsARange)
{
    // Written out of order on purpose. The file is 0x3000 bytes, so its last offset is 0x2FFF and
    // the mark at 3000 starts just past it.
    open_with_marks("1A00\t16\ttable\n40\t1\theader\n3000\t32\tchecksum\n/elsewhere\t0\t1\tnot this file\n");
    place_cursor_on(0x1B00);
    in_box({key_enter});
    ASSERT_EQ(user.waits.size(), 1u);
    EXPECT_TRUE(shows({.column = 3, .row = 3,
                       .text = {"╔═ Marks: «",
                                "║ 00000040   1  header",
                                "║ 00001A00  16  table",
                                "║ 00003000  32  (past the end) checksum",
                                "║                "},
                       .colours = {"RR", "RRRRRRRRRRRRRRR", "RSSSSSSSSSSSSSS", "RRRRRRRRRRRRRRR", "RR"},
                       .legend = {{'R', attr_bar}, {'S', attr_selected}}},
                      user.waits[0].screen))
        << "sorted by offset; the last mark at or before the cursor highlighted";
    // Enter: the cursor on the first byte, the range selected up to its last.
    EXPECT_EQ(cursor_file_offset(), 0x1A00u);
    ASSERT_TRUE(selection_range());
    EXPECT_EQ(selection_range()->first, 0x1A00u);
    // The length 16 is decimal, so the last byte is 0x1A00 + 16 - 1 = 0x1A0F.
    EXPECT_EQ(selection_range()->last, 0x1A0Fu);
    EXPECT_EQ(selected_count_text(), ", 16 bytes selected");
    // The cursor's line is put ten lines below the top of the page: 0x1A00 - 160 = 0x1960.
    EXPECT_EQ(page.page_base, 0x1A00u - 10 * 16) << "placed as Alt+G places it";
    EXPECT_EQ(change_count(), 0u);
}

TEST_F(MarksTest, EnterOnAOneByteMarkEndsTheSelectionAndOnePastTheEndMovesNothing)
{
    open_with_marks("40\t1\theader\n2FF0\t32\tchecksum\n", 0x3000);
    place_cursor_on(0x100);
    // Starts a selection that Enter on a mark of one byte has to end.
    press(key_alt_k);
    in_box({key_home, key_enter});
    EXPECT_EQ(cursor_file_offset(), 0x40u);
    EXPECT_FALSE(selection_active());

    fs::resize_file(file, 0x2FF8);  // shrank since: the range is cut at the last byte
    place_cursor_on(0x100);
    in_box({key_end, key_enter});
    EXPECT_EQ(selection_range()->last, 0x2FF7u);

    fs::resize_file(file, 0x2000);  // shrank past the mark's start
    place_cursor_on(0x100);
    // The last Enter left a selection active, and Esc clears it first. The mark starts at 0x2FF0,
    // past the new end at 0x2000, so the cursor must stay where it is.
    press(key_esc);
    in_box({key_end, key_enter});
    EXPECT_EQ(cursor_file_offset(), 0x100u);
    EXPECT_EQ(screen_text(bar_upper_row()).substr(0, 40), " That mark is past the end of the file. ");
}

TEST_F(MarksTest, DeleteRemovesTheHighlightedMarkAndTheLastOneClosesTheBox)
{
    open_with_marks("10\t1\tone\n20\t1\ttwo\n/elsewhere\t0\t1\tkept\n");
    // Down goes to "two" and the first Delete removes it. The second removes "one", and with no
    // mark left the box closes without a fourth wait.
    in_box({key_down, key_delete, key_delete});
    EXPECT_EQ(user.waits.size(), 3u);
    EXPECT_EQ(user.waits[2].text(4, 3, 21), "\xBA 00000010  1  one ") << "the box stays after the first";
    // The line of the other file has to survive when this file's marks are removed.
    EXPECT_EQ(marks_text(), "/elsewhere\t0\t1\tkept\n");
    EXPECT_EQ(screen_text(bar_upper_row()).substr(0, 24), " No marks in this file. ");
    EXPECT_EQ(hex_attr(0x10), 0x17) << "the page shows the marks gone";

    user = {};
    user.take_keyboard();
    press(key_alt_j);
    EXPECT_TRUE(user.waits.empty()) << "no box without marks";
    EXPECT_EQ(screen_text(bar_upper_row()).substr(0, 24), " No marks in this file. ");
}

// The keys move the highlight, 18 rows a page; a name longer than its room ends in '»'
// at the frame, a control character in it shows as '?'.
TEST_F(MarksTest, TheBoxMovesPageByPageAndCutsLongNames)
{
    std::string lines;
    // The number followed by a 0 is read as hexadecimal, so mark 18 is at 0x180 and the marks lie
    // 16 bytes apart.
    for (int i = 0; i < 40; ++i)
        lines += std::to_string(i) + "0\t1\tmark " + std::to_string(i) + "\n";
    lines += "500\t1\t\x07" + std::string(80, 'L') + "\n";
    open_with_marks(lines);
    // The highlight starts on mark 0, goes to 18, then 19, then to the last of the 41 marks, index
    // 40, and back 18 to mark 22.
    in_box({key_page_down, key_down, key_end, key_page_up, key_esc});
    ASSERT_EQ(user.waits.size(), 5u);
    EXPECT_EQ(user.waits[1].text(21, 5, 22), "00000180  1  mark ") << "the last row: mark 18";
    EXPECT_EQ(user.waits[1].attrs(21, 5, 5)[0], attr_selected);
    EXPECT_EQ(user.waits[2].text(21, 5, 22), "00000190  1  mark ") << "scrolled by one";
    std::string last = user.waits[3].text(21, 3, 78);
    // Columns 3 to 78 are 76 cells: 15 up to the name, then '?', 58 letters, the cut sign and the
    // frame.
    EXPECT_EQ(last, "\xBA 00000500  1  ?" + std::string(58, 'L') + "\xAF\xBA");
    EXPECT_EQ(user.waits[4].text(4, 5, 22), "00000220  1  mark ");
    EXPECT_EQ(user.waits[4].attrs(4, 5, 5)[0], attr_selected) << "PgUp: 18 rows back";
    EXPECT_EQ(cursor_file_offset(), 0u) << "Esc moved nothing";
}

TEST_F(MarksTest, TheKeysWorkWithEditingOffAndReadOnlyAndNeverWriteTheFile)
{
    startup.read_only = true;
    open_data(0x100);
    // Marks are kept in a file of their own, so neither the bytes nor the time of the open file
    // may change.
    auto before = fs::last_write_time(file);
    ASSERT_FALSE(editing.enabled);
    place_cursor_on(0x30);
    mark_as("ro");
    in_box({key_enter});
    EXPECT_EQ(marks_text(), key + "\t30\t1\tro\n");
    EXPECT_EQ(read_file(file), pattern_bytes(0x100));
    EXPECT_EQ(fs::last_write_time(file), before);
    EXPECT_EQ(change_count(), 0u);
}

TEST_F(MarksTest, AtStartTheBarTellsOfBadLines)
{
    // The two bad lines are the mark of length 0 and "not a mark". The comment and the empty line
    // are not counted, and the good line after them is still read.
    open_with_marks("0\t0\tzero\n# a comment\n\nnot a mark\n5\t1\tgood\n");
    tell_marks_read();
    EXPECT_EQ(screen_text(bar_upper_row()).substr(0, 50), " The marks file has 2 bad lines; qob skips them.  ");
    EXPECT_TRUE(is_marked(5));
}

}  // namespace
}  // namespace qob_test

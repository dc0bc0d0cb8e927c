// Alt+Z through the command loop: each class's look in both panes against a table of
// bytes, the looks that win over a class, the notes, the panel's lines, and the screen
// back as it was once Alt+Z stops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/attr.h"
#include "console/screen.h"
#include "document/other_file.h"
#include "editor/side_panel.h"
#include "support/fixture.h"
#include "window/byte_classes.h"
#include "window/file_map_view.h"
#include "window/geometry.h"

namespace qob_test {
namespace {

class ByteClassesTest : public QobTest {
protected:
    static std::string bar_text()
    {
        std::string text = screen_text(23);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    // The looks of a byte's two digits and its glyph, which must agree.
    static TextAttr look_of(int index)
    {
        TextAttr digits = attr_at(digit_column(index), pane_row(index));
        EXPECT_EQ(attr_at(digit_column(index) + 1, pane_row(index)), digits) << index;
        EXPECT_EQ(attr_at(char_column(index), pane_row(index)), digits) << index;
        return digits;
    }
};

struct ByteLook {
    std::uint8_t byte;
    TextAttr look;
};
constexpr TextAttr grey = 0x18, cyan = 0x1B, green = 0x1A, pink = 0x1D, yellow = 0x1E, red = 0x1C;
const std::vector<ByteLook> table = {
    {0x00, grey},  {0x41, cyan},  {0x21, cyan},   {0x7E, cyan},   {0x20, green}, {0x09, green},
    {0x0A, green}, {0x0D, green}, {0x01, pink},   {0x08, pink},   {0x0E, pink},  {0x1F, pink},
    {0x7F, pink},  {0x80, yellow}, {0xFE, yellow}, {0xFF, red},
};

std::vector<std::uint8_t> table_bytes()
{
    std::vector<std::uint8_t> bytes(64, 'x');
    for (std::size_t i = 0; i < table.size(); ++i)
        bytes[i] = table[i].byte;
    return bytes;
}

TEST_F(ByteClassesTest, EachClassHasItsLookInBothPanesAndOffIsAsBefore)
{
    open_editor(table_bytes());
    place_cursor(0, 40);
    Screen before = console.cells;
    press(key_alt_z);
    for (std::size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ(look_of(static_cast<int>(i)), table[i].look) << "byte " << int(table[i].byte);
    EXPECT_EQ(bar_text(), " Classes: 00 grey, text cyan, space green, control pink, 80-FE yellow, FF red.");
    // A move keeps the looks and takes the note away.
    press(key_right);
    EXPECT_EQ(look_of(0), grey);
    EXPECT_EQ(bar_text().find("Classes"), std::string::npos);
    press(key_left);
    press(key_alt_z);
    EXPECT_EQ(bar_text(), " Byte classes off.");
    for (int row = 1; row <= 22; ++row)
        EXPECT_EQ(screen_text(row), screen_text(before, row)) << row;
    press(key_right);
    press(key_left);
    EXPECT_TRUE(console.cells == before) << "off, the screen is cell for cell as it was";
}

TEST_F(ByteClassesTest, TheCursorSelectionChangesAndDifferencesWinOverAClass)
{
    std::vector<std::uint8_t> other = table_bytes();
    other[5] ^= 0x01;  // byte 5 (09) differs from OTHER's
    other[2] = 0x41;   // byte 2 (21) too, until it is changed to 41
    ASSERT_EQ(open_other_file(make_file(other, "other.bin").c_str()), 0);
    open_editor(make_file(table_bytes(), "file.bin"));
    press(key_alt_z);
    // The cursor on byte 1: its glyph highlighted.
    place_cursor(0, 1);
    EXPECT_EQ(attr_at(char_column(1), pane_row(1)), attr_highlight);
    // Byte 2 changed (to 41, still a text byte): the changed look.
    press({key_right, key_alt_e, char_key('4'), char_key('1'), key_alt_e});
    place_cursor(0, 40);
    EXPECT_EQ(look_of(2), attr_changed);
    EXPECT_EQ(look_of(5), attr_differs);
    // Bytes 8 to 10 selected, the cursor on 10.
    place_cursor(0, 8);
    press({key_alt_k, key_right, key_right});
    EXPECT_NE(look_of(8), pink);
    EXPECT_EQ(look_of(9), look_of(8));
    EXPECT_EQ(look_of(11), pink) << "past the selection, the class again";
}

TEST_F(ByteClassesTest, ThePanelNamesTheClassesEachInItsLook)
{
    open_editor(table_bytes());
    std::vector<std::string> off = side_panel_lines(100);
    press(key_alt_z);
    std::vector<std::string> lines = side_panel_lines(100);
    ASSERT_EQ(lines.size(), off.size() + 3);
    EXPECT_EQ(lines[12], "");
    EXPECT_EQ(lines[13], "Byte classes (Alt+Z)");
    EXPECT_EQ(lines[14], "00 text space control 80-FE FF");
    std::vector<std::string> looks = panel_line_looks(lines);
    const std::string want = std::string("\x18\x18\0\x1B\x1B\x1B\x1B\0\x1A\x1A\x1A\x1A\x1A\0", 14) +
                             std::string(7, '\x1D') + std::string(1, '\0') + std::string(5, '\x1E') +
                             std::string(1, '\0') + std::string(2, '\x1C');
    EXPECT_EQ(looks[14], want);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Alt+Z classes"), lines.end()) << "the key list names it";
}

}  // namespace
}  // namespace qob_test

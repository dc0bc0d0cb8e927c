// The file map in the editor: the strip's cells and the cursor's among them, the legend
// and its looks in the side panel, a click on a cell, keys answered while a read is
// slow, and a failed read that marks its cell without ever asking the user.
#include "editor/file_map.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "console/attr.h"
#include "console/keyboard.h"
#include "editor/commands.h"
#include "editor/loop.h"
#include "editor/side_panel.h"
#include "platform/file.h"
#include "support/fixture.h"
#include "window/file_map_view.h"
#include "window/page.h"
#include "window/selection.h"

namespace qob_test {
namespace {

// Rows and columns are counted from 1 here, as on the screen; the helpers take 1 off for the
// strip's vector and for mouse events.
class FileMapEditorTest : public QobTest {
protected:
    // The strip's glyphs on the page's rows, as code page 437 codes.
    static std::string strip_glyphs()
    {
        std::string glyphs;
        std::vector<platform::PanelCell> strip = map_strip_cells(cursor_file_offset());
        // The strip has an element for each screen row, and rows 3 to 22 hold its 20 cells: cell 0
        // is on row 3, element 2.
        for (int row = 3; row <= 22; ++row)
            glyphs += static_cast<char>(strip[static_cast<std::size_t>(row - 1)].code);
        return glyphs;
    }
    static TextAttr strip_attr(int row) { return map_strip_cells(cursor_file_offset())[static_cast<std::size_t>(row - 1)].attr; }
    void click(int column, int row)
    {
        // A click is two events, and each is read and dispatched before the next is pushed.
        for (MouseAction action : {MouseAction::press, MouseAction::release}) {
            push_mouse({action, MouseButton::left, column - 1, row - 1});
            dispatch_key(command_word(read_input()));
        }
    }
};

// 20 cells of 64 KiB each: 5 of 00, 5 of text, 5 random, 5 of FF.
std::vector<std::uint8_t> four_kinds()
{
    // The four parts make 1310720 bytes, so each of the 20 cells covers exactly 65536 and no cell
    // mixes two kinds.
    constexpr std::size_t part = 5 * 64 * 1024;
    std::vector<std::uint8_t> bytes(4 * part, 0);
    // The fixed seed gives the same bytes on every run.
    std::mt19937 random(3);
    for (std::size_t i = 0; i < part; ++i) {
        // The text is 21 characters with its line feed, so the remainder never reaches the
        // literal's closing 00.
        bytes[part + i] = static_cast<std::uint8_t>("text, and more text.\n"[i % 21]);
        bytes[2 * part + i] = static_cast<std::uint8_t>(random());
        bytes[3 * part + i] = 0xFF;
    }
    return bytes;
}

TEST_F(FileMapEditorTest, TheStripShowsTheKindsAndTheCursorsCellFollowsEnd)
{
    open_editor(four_kinds());
    start_file_map();
    // Reading goes on after start_file_map returns, and a cell not yet read is pending, so the map
    // must be finished before its cells are compared.
    finish_file_map();
    // Random and FF share the glyph DB, so the last ten cells look alike here; only the attributes
    // below tell them apart.
    EXPECT_EQ(strip_glyphs(), "\xB0\xB0\xB0\xB0\xB0\xB1\xB1\xB1\xB1\xB1\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB");
    EXPECT_EQ(strip_attr(3), attr_highlight) << "the cursor's cell";
    EXPECT_EQ(strip_attr(4), 0x07);
    EXPECT_EQ(strip_attr(8), 0x0A);
    EXPECT_EQ(strip_attr(13), 0x0C) << "random: light red";
    EXPECT_EQ(strip_attr(22), 0x0F) << "FF: white";
    EXPECT_EQ(map_strip_cells(0)[1].code, 0) << "no cell on the header rows";
    // The first End shows the last page, the second goes to its last byte: 1310719 / 65536 is 19,
    // the cell on row 22.
    press({key_end, key_end});
    EXPECT_EQ(strip_attr(22), attr_highlight);
    EXPECT_EQ(strip_attr(3), 0x07);
    EXPECT_EQ(strip_glyphs().back(), '\xDB');
}

TEST_F(FileMapEditorTest, AShortFileLeavesTheCellsPastItsEndBlankAndAnEmptyOneHasNone)
{
    open_editor(std::vector<std::uint8_t>{'a', 'b', 0, 0, 0xFF});
    start_file_map();
    finish_file_map();
    // With fewer bytes than cells each byte has a cell to itself; the other 15 rows keep code 0.
    EXPECT_EQ(strip_glyphs(), std::string("\xB1\xB1\xB0\xB0\xDB") + std::string(15, '\0'));
    open_editor(std::vector<std::uint8_t>{});
    start_file_map();
    finish_file_map();
    EXPECT_EQ(strip_glyphs(), std::string(20, '\0'));
}

TEST_F(FileMapEditorTest, TheLegendStandsBeforeTheKeysWithEachGlyphInItsLook)
{
    open_editor(four_kinds());
    start_file_map();
    std::vector<std::string> lines = side_panel_lines(40);
    const std::vector<std::string> legend = {"",       "Map of the bytes on disk", "\xB0 all 00", "\xDB all FF", "\xB1 text",
                                             "\xDB random", "\xB2 other",                 "! unreadable", "",
                                             "Keys beyond the bar"};
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 12, lines.begin() + 22), legend);
    std::vector<std::string> looks = panel_line_looks(lines);
    // A look has one byte per character of its line: the glyph's attribute, then a zero for each
    // of the 7 characters of " all 00".
    EXPECT_EQ(looks[14], std::string("\x07") + std::string(7, '\0'));
    EXPECT_EQ(looks[16], std::string("\x0A") + std::string(5, '\0'));
    EXPECT_EQ(looks[19], std::string("\x4F") + std::string(11, '\0'));
    EXPECT_EQ(looks[13], "") << "the heading in the terminal's colours";
    EXPECT_EQ(looks[23], "") << "a key line";
    // A line cut short keeps the looks of what is left.
    EXPECT_EQ(panel_line_looks({"\xB2 ot"}), std::vector<std::string>{std::string("\x0B") + std::string(3, '\0')});
}

TEST_F(FileMapEditorTest, AClickOnACellPutsTheCursorOnItsFirstByteAndMovesASelectionsEnd)
{
    open_editor(four_kinds());
    start_file_map();
    file_map_strip(120);  // a frame of 120 columns: the strip in column 120
    // Row 13 is 10 rows below the strip's first, so the cursor goes to 10 * 65536.
    click(120, 13);       // cell 10
    EXPECT_EQ(cursor_file_offset(), 10u * 64 * 1024);
    press(key_alt_k);
    click(120, 5);
    EXPECT_EQ(cursor_file_offset(), 2u * 64 * 1024);
    ASSERT_TRUE(selection_range());
    // The selection began in cell 10 and the click moved its other end back to cell 2, so the
    // range comes out in file order, with the cursor's end first.
    EXPECT_EQ(selection_range()->first, 2u * 64 * 1024);
    EXPECT_EQ(selection_range()->last, 10u * 64 * 1024);
    // The column before the strip, and a row beside no cell, do nothing.
    click(119, 13);
    click(120, 2);
    EXPECT_EQ(cursor_file_offset(), 2u * 64 * 1024);
}

TEST_F(FileMapEditorTest, KeysAreAnsweredWhileAReadIsSlow)
{
    std::vector<std::uint8_t> bytes(8 << 20, 'k');
    open_editor(bytes);
    // 6 MiB of 8 is three quarters of the way, at the start of cell 15, so the cells after it are
    // still to be read when the map is held up.
    platform::inject_slow_read_at(6 << 20, 400);
    auto start = std::chrono::steady_clock::now();
    start_file_map();
    press({key_down, key_right, key_page_down});
    // Down adds 16, Right 1 and Page Down 320.
    EXPECT_EQ(cursor_file_offset(), 320u + 17);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    // Without this check the time limit could pass on a map that was already complete when the
    // keys came.
    EXPECT_EQ(file_map.kinds.back(), MapKind::pending) << "the map went on meanwhile";
    finish_file_map();
    EXPECT_EQ(strip_glyphs(), std::string(20, '\xB1'));
}

TEST_F(FileMapEditorTest, AMapStartedAgainDoesNotWaitForASlowRead)
{
    std::vector<std::uint8_t> bytes(8 << 20, 0);
    open_editor(bytes);
    platform::inject_slow_read_at(2 << 20, 500);
    start_file_map();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // into the slow read
    // The clock starts after the sleep, so only the second start is timed.
    auto start = std::chrono::steady_clock::now();
    start_file_map();  // as a save, a new height or a new size starts it again
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
    platform::clear_faults();
    finish_file_map();
    EXPECT_EQ(strip_glyphs(), std::string(20, '\xB0'));
}

// Shared with count_box, so the test sets it to 0 before it installs the handler.
int error_boxes = 0;
// Stands in for the box that asks the user: it counts the call and answers at once, so a wrong
// question shows as a count and not as a wait for a key.
platform::DeviceAnswer count_box(int, int)
{
    ++error_boxes;
    return platform::DeviceAnswer::abort;
}

TEST_F(FileMapEditorTest, AFailedReadMarksItsCellAndNeverAsks)
{
    std::vector<std::uint8_t> bytes(20 << 16, 'k');
    open_editor(bytes);
    error_boxes = 0;
    platform::set_device_error_handler(count_box);
    // The fault is on the sixth byte of cell 7, yet the whole cell is marked; the 12 cells after
    // it are still read and shown as text.
    platform::inject_read_fault_at((7 << 16) + 5, EIO);
    start_file_map();
    finish_file_map();
    EXPECT_EQ(strip_glyphs(), std::string(7, '\xB1') + "!" + std::string(12, '\xB1'));
    EXPECT_EQ(map_cell_of(MapKind::unreadable).attr, 0x4F);
    EXPECT_EQ(error_boxes, 0);
}

}  // namespace
}  // namespace qob_test

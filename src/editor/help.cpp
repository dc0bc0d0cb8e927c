#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/attr.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "editor/help.h"

namespace {

struct HelpText {
    int row;
    int column;
    const char* text;
};

// 0x18, 0x19, 0x10 and 0x11 are the arrow glyphs of code page 437.
constexpr HelpText help_texts[] = {
    {2, 39, "HELP"},
    {3, 4, "Description"}, {3, 30, "Key(s)"}, {3, 46, "Explanation"},
    {5, 4, "Cursor Movement"}, {5, 30, "\x18,\x19,\x10,\x11"}, {5, 46, "Moves Cursor"},
    {6, 4, "Search"}, {6, 30, "ALT-F"}, {6, 46, "Search For Bytes And/Or Text"},
    {7, 4, "Search Restart"}, {7, 30, "ALT-R"}, {7, 46, "Will Allow A Discontinued Search"},
    {8, 49, "To Continue Searching"},
    {9, 4, "Goto Offset"}, {9, 30, "ALT-G"}, {9, 46, "Will Directly Go To An Offset"},
    {10, 4, "Edit Toggle"}, {10, 30, "ALT-E"}, {10, 46, "Change Edit Toggle ON/OFF"},
    {11, 4, "Mode Of Edit"}, {11, 30, "ALT-M"}, {11, 46, "Change The Editing Mode"},
    {12, 49, "Byte/Character Field"},
    {13, 4, "Home, End"}, {13, 30, "HOME"}, {13, 46, "Will Position The File At The"},
    {14, 49, "Start, End"},
    {15, 4, "PgUp, PgDn"}, {15, 30, "PgUp,PgDn"}, {15, 46, "Scrolls Up/Down The Next Page"},
    {16, 4, "Save,Abort Changes"}, {16, 30, "ALT-S,ALT-A"}, {16, 46, "Save Changes To File,"},
    {17, 46, "Abort Changes And Reload File"},
    {19, 4, "Calculator"}, {19, 30, "ALT-C"}, {19, 46, "Self-Explanatory"},
    {20, 4, "File Browser"}, {20, 30, "ALT-B"}, {20, 46, "Browse Your Disk For Files"},
    {21, 4, "Insert Characters"}, {21, 30, "INSERT"}, {21, 46, "Insert A number Of Characters"},
    {22, 49, "At Cursor Position"},
    {23, 4, "Delete Characters"}, {23, 30, "DELETE"}, {23, 46, "Delete A Number Of Characters"},
    {24, 49, "At Cursor Position"},
};

constexpr int help_spare_row = 4;

using ScreenImage = std::array<Cell, full_screen_cells>;

void put_image_text(ScreenImage& image, int column, int row, const char* text)
{
    for (std::size_t i = 0; text[i]; ++i) {
        std::size_t cell = static_cast<std::size_t>((row - 1) * screen_columns + column - 1) + i;
        image[cell].code = static_cast<std::uint8_t>(text[i]);
    }
}

// The help screen as a full-screen cell image, all of it white on blue.
ScreenImage help_image()
{
    ScreenImage image;
    image.fill(Cell{' ', attr_help});
    std::string_view top = "\xDA\xC4\xB4 QOB 1.25 \xC3";
    std::string row1(top);
    row1.append(65, '\xC4');
    row1 += '\xBF';
    put_image_text(image, 1, 1, row1.c_str());
    for (int row = 2; row <= 24; ++row) {
        put_image_text(image, 1, row, "\xB3");
        put_image_text(image, 80, row, "\xB3");
    }
    std::string row25 = "\xC0\xB4 Press Any Key To Continue. \xC3";
    row25.append(48, '\xC4');
    row25 += '\xD9';
    put_image_text(image, 1, 25, row25.c_str());
    for (const HelpText& t : help_texts)
        put_image_text(image, t.column, t.row, t.text);
    return image;
}

}  // namespace

void show_help()
{
    int column = cursor_column();
    int row = cursor_row();
    set_cursor_shape(cursor_hidden);
    ScreenImage saved;
    save_rect(1, 1, 80, 25, saved.data());
    ScreenImage help = help_image();
    restore_rect(1, 1, 80, 25, help.data());
    // On a terminal of 24 rows the help leaves out its fourth row, which holds only the
    // frame's sides, rather than its last, which says how to leave it.
    console.spare_row = help_spare_row;
    read_key();
    console.spare_row = screen_rows;
    restore_rect(1, 1, 80, 25, saved.data());
    set_cursor_shape(cursor_block);
    go_to(column, row);
}

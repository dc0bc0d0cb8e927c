// F1's help, white on blue in a frame over the whole screen. The first page is a fixed
// picture of the main keys; the second is made from the command table: each command
// the first page doesn't name, with its key, twin and words, then the F-key twins of
// the first page's commands. Rows are 1-based, as on the screen.
#include "editor/help.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "console/attr.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/text.h"
#include "editor/commands.h"
#include "platform/key_names.h"
#include "window/cursor.h"
#include "window/geometry.h"

namespace {

struct HelpText {
    int row;
    int column;
    const char* text;
};

// 0x18, 0x19, 0x10 and 0x11 are the arrow glyphs of code page 437.
constexpr HelpText first_page_texts[] = {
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
    {21, 4, "Undo, Redo"}, {21, 30, "ALT-U,ALT-Y"}, {21, 46, "Takes An Edit Back,"},
    {22, 49, "Or Makes It Again"},
    {23, 4, "Next, Previous"}, {23, 30, "ALT-N,ALT-P"}, {23, 46, "Finds The Last Pattern"},
    {24, 49, "After, Before The Cursor"},
    {25, 49, "\xB4 PgDn: More Keys \xC3"},
};

constexpr HelpText second_page_texts[] = {
    {2, 37, "MORE KEYS"},
    {3, 4, "Key"}, {3, 30, "F-Key Twin"}, {3, 46, "Explanation"},
    {25, 49, "\xB4 PgUp: Back \xC3"},
};

// The first row of the second page's list, and where its grid of twins puts each pair.
constexpr int list_row = 5;
constexpr int twin_columns[] = {4, 19, 34, 49, 64};

constexpr int help_spare_row = 4;

// The help's own rows, from the top of the screen whatever its height.
constexpr int help_rows = least_screen_rows;

using ScreenImage = std::array<Cell, screen_columns * help_rows>;

void put_image_text(ScreenImage& image, int column, int row, std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::size_t cell = static_cast<std::size_t>((row - 1) * screen_columns + column - 1) + i;
        image[cell].code = static_cast<std::uint8_t>(text[i]);
    }
}

// The frame of both pages, all of it white on blue; the box-drawing codes are code page 437's.
ScreenImage frame_image()
{
    ScreenImage image;
    image.fill(Cell{' ', attr_help});
    std::string row1("\xDA\xC4\xB4 QOB 1.25 \xC3");
    row1.append(65, '\xC4');
    row1 += '\xBF';
    put_image_text(image, 1, 1, row1);
    for (int row = 2; row < help_rows; ++row) {
        put_image_text(image, 1, row, "\xB3");
        put_image_text(image, 80, row, "\xB3");
    }
    std::string row25 = "\xC0\xB4 Press Any Key To Continue. \xC3";
    row25.append(48, '\xC4');
    row25 += '\xD9';
    put_image_text(image, 1, help_rows, row25);
    return image;
}

template <std::size_t count>
void put_texts(ScreenImage& image, const HelpText (&texts)[count])
{
    for (const HelpText& t : texts)
        put_image_text(image, t.column, t.row, t.text);
}

ScreenImage first_page()
{
    ScreenImage image = frame_image();
    put_texts(image, first_page_texts);
    return image;
}

// Rows past the frame's last inner row are left out rather than drawn over the frame.
ScreenImage second_page()
{
    ScreenImage image = frame_image();
    put_texts(image, second_page_texts);
    int row = list_row;
    for (const Command& command : commands()) {
        if (!command.more || row >= help_rows)
            continue;
        put_image_text(image, 4, row, platform::key_name(command.key));
        if (command.twin != key_none)
            put_image_text(image, 30, row, platform::key_name(command.twin));
        put_image_text(image, 46, row, command.more);
        ++row;
    }
    ++row;
    if (row < help_rows)
        put_image_text(image, 4, row, "F-Key Twins Of The First Page's Keys");
    std::size_t at = 0;
    for (const Command& command : commands()) {
        if (command.more || command.twin == key_none)
            continue;
        int column = twin_columns[at % std::size(twin_columns)];
        if (at % std::size(twin_columns) == 0)
            ++row;
        if (row < help_rows)
            put_image_text(image, column, row,
                           platform::key_name(command.twin) + " " + platform::key_name(command.key));
        ++at;
    }
    return image;
}

// A page of the help on its rows, the rows below it blank.
void draw_help_page(KeyWord key)
{
    ScreenImage page = key == key_page_down ? second_page() : first_page();
    restore_rect(1, 1, screen_columns, help_rows, page.data());
    if (screen_rows() > help_rows) {
        set_attr(attr_exit_screen);
        clear_rect(1, help_rows + 1, screen_columns, screen_rows());
    }
}

}  // namespace

void show_help()
{
    int column = cursor_column();
    int row = cursor_row();
    int rows = screen_rows();
    set_cursor_shape(cursor_hidden);
    std::vector<Cell> saved = console.cells;
    // On a terminal of 24 rows the help leaves out its fourth row, which holds only the
    // frame's sides, rather than its last, which says how to leave it.
    console.spare_row = help_spare_row;
    KeyWord key = key_page_up;
    {
        // When the screen's height changes, the editor draws its page again under the
        // help: that goes into the screen to come back to, with the header and the
        // bottom rows kept from before, and the help is drawn again over it.
        ScreenLayer layer([&saved, &key] {
            std::vector<Cell> now = console.cells;
            saved = laid_out(saved, screen_rows());
            auto first = static_cast<std::ptrdiff_t>((first_pane_row - 1) * screen_columns);
            // The page's rows, OTHER's lines of the stacked view among them.
            auto last = static_cast<std::ptrdiff_t>((first_pane_row + single_view_lines() - 1) * screen_columns);
            std::copy(now.begin() + first, now.begin() + last, saved.begin() + first);
            draw_help_page(key);
        });
        for (; key == key_page_up || key == key_page_down; key = read_key())
            draw_help_page(key);
    }
    console.spare_row = 0;
    console.cells = saved;
    set_cursor_shape(cursor_block);
    if (rows == screen_rows())
        go_to(column, row);
    else
        refresh_cursor();
}

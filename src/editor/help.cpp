// F1's help, white on blue in a frame over the whole screen. The first page is a fixed
// picture of the main keys; the pages after it are made from the command table: each
// command the first page doesn't name, with its key, twin and words, then the F-key
// twins of the first page's commands, as many pages as these rows fill. Rows are
// 1-based, as on the screen.
#include "editor/help.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <span>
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

// Row and column count from 1, as on the screen; text holds code page 437 bytes, not UTF-8.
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
};

constexpr HelpText more_page_texts[] = {
    {2, 37, "MORE KEYS"},
    {3, 4, "Key"}, {3, 30, "F-Key Twin"}, {3, 46, "Explanation"},
};

// Row 25 of each page names the keys that turn it.
constexpr HelpText turn_on_text = {25, 49, "\xB4 PgDn: More Keys \xC3"};
constexpr HelpText turn_both_text = {25, 49, "\xB4 PgDn: More, PgUp: Back \xC3"};
constexpr HelpText turn_back_text = {25, 49, "\xB4 PgUp: Back \xC3"};

// The rows a page of more keys lists, and where its grid of twins puts each pair.
constexpr int list_row = 5;
constexpr int list_rows = 20;
constexpr int twin_columns[] = {4, 19, 34, 49, 64};

// No entry of help_texts may use this row, or a terminal of 24 rows would not show it.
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

// The frame of every page, all of it white on blue; the box-drawing codes are code page 437's.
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

void put_text(ScreenImage& image, const HelpText& t) { put_image_text(image, t.column, t.row, t.text); }

template <std::size_t count>
void put_texts(ScreenImage& image, const HelpText (&texts)[count])
{
    for (const HelpText& t : texts)
        put_text(image, t);
}

ScreenImage first_page()
{
    ScreenImage image = frame_image();
    put_texts(image, first_page_texts);
    put_text(image, turn_on_text);
    return image;
}

// One row of the list of more keys: its texts by column; none for the blank row.
struct ListRow {
    std::vector<std::pair<int, std::string>> texts;
    bool heading = false;  // begins a part, so it never stands alone at a page's foot
};

// Each command the first page doesn't name, with its key, twin and words; a blank row;
// then the F-key twins of the first page's commands, five pairs a row.
std::vector<ListRow> more_rows(std::span<const Command> table)
{
    std::vector<ListRow> rows;
    for (const Command& command : table) {
        if (!command.more)
            continue;
        ListRow row;
        row.texts.emplace_back(4, platform::key_name(command.key));
        if (command.twin != key_none)
            row.texts.emplace_back(30, platform::key_name(command.twin));
        row.texts.emplace_back(46, command.more);
        rows.push_back(row);
    }
    rows.push_back({});
    rows.push_back({{{4, "F-Key Twins Of The First Page's Keys"}}, true});
    std::size_t at = 0;
    for (const Command& command : table) {
        if (command.more || command.twin == key_none)
            continue;
        if (at % std::size(twin_columns) == 0)
            rows.push_back({});
        rows.back().texts.emplace_back(twin_columns[at % std::size(twin_columns)],
                                       platform::key_name(command.twin) + " " + platform::key_name(command.key));
        ++at;
    }
    return rows;
}

// The list cut into pages of list_rows: a page begins with no blank row, and a heading
// on a page's last row goes on to the next page with the rows under it.
std::vector<std::vector<ListRow>> cut_into_pages(const std::vector<ListRow>& rows)
{
    std::vector<std::vector<ListRow>> pages(1);
    for (const ListRow& row : rows) {
        bool full = pages.back().size() == static_cast<std::size_t>(list_rows);
        bool heading_at_foot = row.heading && pages.back().size() == static_cast<std::size_t>(list_rows - 1);
        if (full || heading_at_foot)
            pages.emplace_back();
        if (row.texts.empty() && pages.back().empty())
            continue;
        pages.back().push_back(row);
    }
    return pages;
}

ScreenImage more_page(const std::vector<ListRow>& rows, bool last)
{
    ScreenImage image = frame_image();
    put_texts(image, more_page_texts);
    int row = list_row;
    for (const ListRow& texts : rows) {
        for (const auto& [column, text] : texts.texts)
            put_image_text(image, column, row, text);
        ++row;
    }
    put_text(image, last ? turn_back_text : turn_both_text);
    return image;
}

std::vector<ScreenImage> page_images(std::span<const Command> table)
{
    std::vector<ScreenImage> images{first_page()};
    std::vector<std::vector<ListRow>> pages = cut_into_pages(more_rows(table));
    for (std::size_t i = 0; i < pages.size(); ++i)
        images.push_back(more_page(pages[i], i + 1 == pages.size()));
    return images;
}

// A page of the help on its rows, the rows below it blank.
void draw_help_page(const ScreenImage& page)
{
    restore_rect(1, 1, screen_columns, help_rows, page.data());
    if (screen_rows() > help_rows) {
        set_attr(attr_exit_screen);
        clear_rect(1, help_rows + 1, screen_columns, screen_rows());
    }
}

}  // namespace

std::vector<std::vector<Cell>> help_pages(std::span<const Command> table)
{
    std::vector<std::vector<Cell>> pages;
    for (const ScreenImage& image : page_images(table))
        pages.emplace_back(image.begin(), image.end());
    return pages;
}

void show_help()
{
    CursorPlace place = cursor_place();
    set_cursor_shape(cursor_hidden);
    std::vector<Cell> saved = console.cells;
    // On a terminal of 24 rows the help leaves out its fourth row, which holds only the
    // frame's sides, rather than its last, which says how to leave it.
    console.spare_row = help_spare_row;
    const std::vector<ScreenImage> pages = page_images(commands());
    std::size_t shown = 0;
    {
        // When the screen's height changes, the editor draws its page again under the
        // help: that goes into the screen to come back to, with the header and the
        // bottom rows kept from before, and the help is drawn again over it.
        ScreenLayer layer([&saved, &pages, &shown] {
            std::vector<Cell> now = console.cells;
            saved = laid_out(saved, screen_rows());
            auto first = static_cast<std::ptrdiff_t>((first_pane_row - 1) * screen_columns);
            // The page's rows, OTHER's lines of the stacked view among them.
            auto last = static_cast<std::ptrdiff_t>((first_pane_row + single_view_lines() - 1) * screen_columns);
            std::copy(now.begin() + first, now.begin() + last, saved.begin() + first);
            draw_help_page(pages[shown]);
        });
        // PgDn turns on and PgUp back, each stopping at the last and the first page.
        for (KeyWord key = key_page_up; key == key_page_up || key == key_page_down; key = read_key()) {
            if (key == key_page_down && shown + 1 < pages.size())
                ++shown;
            if (key == key_page_up && shown > 0)
                --shown;
            draw_help_page(pages[shown]);
        }
    }
    console.spare_row = 0;
    console.cells = saved;
    set_cursor_shape(cursor_block);
    put_cursor_back(place);
}

/*
 * Draws into the cells of the one shared console state and lays them out again when the height
 * changes. Text goes through put_text_char, which moves the cursor and wraps and scrolls by the
 * window, while put_cell and put_byte_cell set one cell and leave the cursor alone. resize_screen
 * moves the cells first and runs the layers' hooks after, so that they draw at the new height.
 */
#include "console/screen.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

ConsoleState console;

void set_attr(TextAttr attr) { console.attr = attr; }

void go_to(int column, int row)
{
    console.column = column;
    console.row = row;
}

int cursor_column() { return console.column; }
int cursor_row() { return console.row; }

static bool on_screen(int column, int row)
{
    return column >= 1 && column <= screen_columns && row >= 1 && row <= console.rows;
}

static void fill_row(int row, int left, int right, TextAttr attr)
{
    for (int column = left; column <= right; ++column)
        cell_at(column, row) = Cell{' ', attr};
}

void clear_screen()
{
    for (int row = console.window_top; row <= console.window_bottom; ++row)
        fill_row(row, console.window_left, console.window_right, console.attr);
    go_to(console.window_left, console.window_top);
}

void set_window(int left, int top, int right, int bottom)
{
    console.window_left = std::clamp(left, 1, screen_columns);
    console.window_top = std::clamp(top, 1, console.rows);
    // The far edges are clamped against the near ones just set, so the window keeps at least one
    // cell: left 10 and right 5 give columns 10 to 10. The cursor is not moved.
    console.window_right = std::clamp(right, console.window_left, screen_columns);
    console.window_bottom = std::clamp(bottom, console.window_top, console.rows);
}

static void scroll_window_up()
{
    // Goes from the top down, so each row is read before it is overwritten; a window of one row
    // copies nothing and is just blanked.
    for (int row = console.window_top; row < console.window_bottom; ++row)
        for (int column = console.window_left; column <= console.window_right; ++column)
            cell_at(column, row) = cell_at(column, row + 1);
    fill_row(console.window_bottom, console.window_left, console.window_right, console.attr);
}

static void line_feed()
{
    if (console.row >= console.window_bottom)
        scroll_window_up();
    else
        ++console.row;
}

static void put_text_char(std::uint8_t ch)
{
    if (ch == '\r') {
        console.column = console.window_left;
        return;
    }
    // A line feed keeps the column; a text needs '\r' as well to start at the left edge.
    if (ch == '\n') {
        line_feed();
        return;
    }
    // A character off the screen is dropped, but the cursor still advances.
    if (on_screen(console.column, console.row))
        cell_at(console.column, console.row) = Cell{ch, console.attr};
    ++console.column;
    if (console.column > console.window_right) {
        // Running past the right edge goes back to the first column; only with
        // wrap_advance does it also go down a row.
        console.column = console.window_left;
        // Writing the window's bottom right cell thus scrolls at once, not at the next character.
        if (console.wrap_advance)
            line_feed();
    }
}

void write_text(const char* text)
{
    for (const char* p = text; *p; ++p)
        put_text_char(static_cast<std::uint8_t>(*p));
}

void write_format(const char* format, ...)
{
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    write_text(buffer);
}

void write_char(char ch) { put_text_char(static_cast<std::uint8_t>(ch)); }

void save_rect(int left, int top, int right, int bottom, Cell* image)
{
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column)
            *image++ = cell_at(column, row);
}

void restore_rect(int left, int top, int right, int bottom, const Cell* image)
{
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column)
            cell_at(column, row) = *image++;
}

void set_cursor_shape(int shape) { console.cursor_shape = shape; }

void put_cell(std::uint8_t code, TextAttr attr)
{
    if (on_screen(console.column, console.row))
        cell_at(console.column, console.row) = Cell{code, attr};
}

void put_byte_cell(std::uint8_t code, TextAttr attr)
{
    if (on_screen(console.column, console.row))
        cell_at(console.column, console.row) = Cell{code, attr, true};
}

// The rows kept at the bottom of the screen whatever its height: the command bar's two
// and the name line.
constexpr int bottom_rows = 3;

std::vector<Cell> laid_out(const std::vector<Cell>& cells, int rows)
{
    int old_rows = static_cast<int>(cells.size()) / screen_columns;
    std::vector<Cell> out(static_cast<std::size_t>(screen_columns * rows));
    // From 25 rows to 30, rows 1 to 22 stay, 23 to 25 become 28 to 30, and 23 to 27 are default
    // cells. From 30 to 25, old rows 23 to 27 are lost.
    int kept = std::min(old_rows, rows) - bottom_rows;
    auto cell_of_row = [](int row) { return (row - 1) * screen_columns; };
    std::copy(cells.begin(), cells.begin() + cell_of_row(kept + 1), out.begin());
    std::copy(cells.begin() + cell_of_row(old_rows - bottom_rows + 1), cells.end(),
              out.begin() + cell_of_row(rows - bottom_rows + 1));
    return out;
}

static void lay_out_cells(int rows)
{
    int old_rows = console.rows;
    console.cells = laid_out(console.cells, rows);
    // Must come before set_window, which clamps the bottom edge to console.rows.
    console.rows = rows;
    // A cursor on a row cut off stays there for the layers to see where it stood.
    if (console.row > old_rows - bottom_rows)
        console.row += rows - old_rows;
    set_window(1, 1, screen_columns, rows);
}

bool resize_screen(int rows)
{
    rows = std::max(rows, least_screen_rows);
    if (console.resize_holds > 0)
        return false;
    if (rows == console.rows)
        return true;
    lay_out_cells(rows);
    // A layer may open or close one above it as it draws: go by index.
    for (std::size_t i = 0; i < console.layers.size(); ++i) {
        // A copy, as a layer opened during the call can make the vector reallocate, which would
        // destroy the hook while it runs.
        RedrawHook redraw = console.layers[i];
        if (redraw)
            redraw();
    }
    // After a change from 30 rows to 25, a cursor on row 26 stays there through the redraws,
    // unless a layer moves it, and goes to 25 only now.
    console.row = std::clamp(console.row, 1, rows);
    return true;
}

ScreenLayer::ScreenLayer(RedrawHook redraw) { console.layers.push_back(std::move(redraw)); }

ScreenLayer::~ScreenLayer()
{
    // This takes off the newest layer, whichever object is ending, so layers must end in the
    // reverse order of their opening.
    if (!console.layers.empty())
        console.layers.pop_back();
}

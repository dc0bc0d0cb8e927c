// The text screen in memory: the one place every drawing operation writes to. It is 80
// columns wide and as tall as the terminal, 25 rows at the least. Positions are 1-based
// (column 1-80, row 1 to screen_rows()). The terminal backend presents these cells;
// tests read them straight from here.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "console/attr.h"

inline constexpr int screen_columns = 80;
// The screen's rows on a terminal of 25 rows, and on one a row short of that, which
// leaves out the spare row.
inline constexpr int least_screen_rows = 25;

struct Cell {
    std::uint8_t code = ' ';
    TextAttr attr = attr_exit_screen;
    // The window put a byte of the file here (put_byte_cell, or an image that says so);
    // every other write clears it. A terminal without UTF-8 shows such a cell as ASCII
    // or '.', where it shows other codes as look-alike stand-ins.
    bool file_byte = false;
    bool operator==(const Cell&) const = default;
};

// Rectangles of cells are copied to and from images, row by row from the top-left cell.

enum CursorShape : int { cursor_hidden = 0, cursor_block = 1, cursor_underline = 2 };

// What stands on the screen draws itself again when the screen's rows change: the
// editor's page first, then each box or screen opened over it, in the order they opened.
using RedrawHook = std::function<void()>;

struct ConsoleState {
    int rows = least_screen_rows;
    std::vector<Cell> cells = std::vector<Cell>(screen_columns * least_screen_rows);
    TextAttr attr = attr_exit_screen;
    int column = 1;
    int row = 1;
    int window_left = 1;
    int window_top = 1;
    int window_right = screen_columns;
    int window_bottom = least_screen_rows;
    int wrap_advance = 1;
    int cursor_shape = cursor_underline;
    // The row a terminal one row short of the screen leaves out: the file-name row (0,
    // the last row), or a row of the help screen that holds only its frame while that
    // is shown.
    int spare_row = 0;
    std::vector<RedrawHook> layers;
    int resize_holds = 0;  // while above 0 the screen keeps its rows
};

extern ConsoleState console;

inline int screen_rows() { return console.rows; }
inline int screen_cells() { return screen_columns * console.rows; }
// The spare row as a row number.
inline int spare_screen_row() { return console.spare_row != 0 ? console.spare_row : console.rows; }

// Read access for tests and the renderer.
inline Cell& cell_at(int column, int row) { return console.cells[(row - 1) * screen_columns + (column - 1)]; }

// Gives the screen rows rows (25 at the least) and lays what it shows out again: the rows
// above the last three stay where they are as far as they fit, the last three (the
// command bar and the name line) move to the new bottom, a cursor on them with them, and
// then every layer draws itself again. Returns false, changing nothing, while a hold is
// on (see ResizeHold).
bool resize_screen(int rows);

// A whole screen's cells laid out for a screen of rows rows as resize_screen lays the
// screen's own.
std::vector<Cell> laid_out(const std::vector<Cell>& cells, int rows);

// Opens a layer over what the screen shows for as long as it lives; redraw is called
// after every change of the screen's rows.
class ScreenLayer {
public:
    explicit ScreenLayer(RedrawHook redraw);
    ~ScreenLayer();
    ScreenLayer(const ScreenLayer&) = delete;
    ScreenLayer& operator=(const ScreenLayer&) = delete;
};

// Keeps the screen's rows as they are for as long as it lives: what is open then can't
// draw itself again (a box asking about a device, say, while the page's read waits on
// the answer). The change waits until the hold ends.
class ResizeHold {
public:
    ResizeHold() { ++console.resize_holds; }
    ~ResizeHold() { --console.resize_holds; }
    ResizeHold(const ResizeHold&) = delete;
    ResizeHold& operator=(const ResizeHold&) = delete;
};

void set_attr(TextAttr attr);
void go_to(int column, int row);
int cursor_column();
int cursor_row();
void clear_screen();
void set_window(int left, int top, int right, int bottom);
void write_text(const char* text);
void write_format(const char* format, ...) __attribute__((format(printf, 1, 2)));
void write_char(char ch);
void save_rect(int left, int top, int right, int bottom, Cell* image);
void restore_rect(int left, int top, int right, int bottom, const Cell* image);
void set_cursor_shape(int shape);

// One cell at the cursor, shown as its glyph whatever its code; the cursor does not move
// and the current attribute is neither used nor changed.
void put_cell(std::uint8_t code, TextAttr attr);
// The same for a cell that shows a byte of the file.
void put_byte_cell(std::uint8_t code, TextAttr attr);

// The 80x25 text screen in memory: the one place every drawing operation writes to.
// Positions are 1-based (column 1-80, row 1-25). The terminal backend presents these
// cells; tests read them straight from here.
#pragma once
#include <array>
#include <cstdint>

#include "console/attr.h"

inline constexpr int screen_columns = 80;
inline constexpr int screen_rows = 25;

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
inline constexpr int full_screen_cells = screen_columns * screen_rows;

enum CursorShape : int { cursor_hidden = 0, cursor_block = 1, cursor_underline = 2 };

struct ConsoleState {
    std::array<Cell, screen_columns * screen_rows> cells{};
    TextAttr attr = attr_exit_screen;
    int column = 1;
    int row = 1;
    int window_left = 1;
    int window_top = 1;
    int window_right = screen_columns;
    int window_bottom = screen_rows;
    int wrap_advance = 1;
    int cursor_shape = cursor_underline;
    // The row a terminal one row short of the screen leaves out: the file-name row, or
    // a row of the help screen that holds only its frame while that is shown.
    int spare_row = screen_rows;
};

extern ConsoleState console;

// Read access for tests and the renderer.
inline Cell& cell_at(int column, int row) { return console.cells[(row - 1) * screen_columns + (column - 1)]; }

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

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
    bool operator==(const Cell&) const = default;
};

// Rectangles of cells are copied to and from byte images, row by row from the top-left
// cell, two bytes a cell (code, then attribute); a full screen is 4000 bytes.
inline constexpr int full_screen_image_bytes = screen_columns * screen_rows * 2;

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
void save_rect(int left, int top, int right, int bottom, std::uint8_t* image);
void restore_rect(int left, int top, int right, int bottom, const std::uint8_t* image);
void set_cursor_shape(int shape);

// One cell at the cursor, shown as its glyph whatever its code; the cursor does not move
// and the current attribute is neither used nor changed.
void put_cell(std::uint8_t code, TextAttr attr);

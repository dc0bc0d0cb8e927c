// Where things stand on the screen, whose height is the terminal's: rows 1-2 the header,
// then the page, one line of 16 bytes a row, from row 3 to the fourth row from the
// bottom (rows 3-22 on 25 rows), then the command bar's two rows and the name line at
// the bottom. Each byte shows as two hexadecimal digits in the hexadecimal pane (columns
// 17-64, three columns a byte, the third blank) and as a glyph in the character pane
// (columns 65-80).
#pragma once
#include "console/screen.h"
#include "window/page.h"

inline constexpr int first_pane_row = 3;
inline int last_pane_row() { return first_pane_row + page_lines() - 1; }
inline constexpr int hex_pane_left = 17;
inline constexpr int hex_pane_right = hex_pane_left + 3 * line_bytes - 1;
inline constexpr int char_pane_left = hex_pane_right + 1;
inline constexpr int char_pane_right = char_pane_left + line_bytes - 1;

inline int pane_rows() { return page_lines(); }
inline constexpr int hex_pane_cells = hex_pane_right - hex_pane_left + 1;
inline constexpr int char_pane_cells = char_pane_right - char_pane_left + 1;

// The command bar's rows, its upper one holding the notes and the first line of every
// field and question, and the name and size line below them.
inline int bar_upper_row() { return screen_rows() - 2; }
inline int bar_lower_row() { return screen_rows() - 1; }
inline int name_row() { return screen_rows(); }

// The boxes (the calculator, the browser) stand over the page on the rows a screen of
// 25 rows has for it, whatever the screen's height.
inline constexpr int box_top_row = first_pane_row;
inline constexpr int box_bottom_row = box_top_row + (least_screen_rows - rows_beside_page) - 1;

// The page's last index, and the first index of its last line.
inline int last_page_index() { return page_bytes() - 1; }
inline int last_line_index() { return page_bytes() - line_bytes; }

// The column of the high digit of the byte at a page index, of its glyph, and its row.
inline constexpr int digit_column(int index) { return hex_pane_left + 3 * (index % line_bytes); }
inline constexpr int char_column(int index) { return char_pane_left + index % line_bytes; }
inline constexpr int pane_row(int index) { return first_pane_row + index / line_bytes; }
// From a byte's high-digit column to its glyph's column on the same row, and back.
inline constexpr int char_column_of_digit(int column) { return (column - hex_pane_left) / 3 + char_pane_left; }
inline constexpr int digit_column_of_char(int column) { return (column - char_pane_left) * 3 + hex_pane_left; }

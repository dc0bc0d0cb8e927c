// Where the page stands on the screen: its 20 lines on rows 3-22, each byte as two
// hexadecimal digits in the hexadecimal pane (columns 17-64, three columns a byte, the
// third blank) and as a glyph in the character pane (columns 65-80).
#pragma once
#include "window/page.h"

inline constexpr int first_pane_row = 3;
inline constexpr int last_pane_row = first_pane_row + page_bytes / line_bytes - 1;
inline constexpr int hex_pane_left = 17;
inline constexpr int hex_pane_right = hex_pane_left + 3 * line_bytes - 1;
inline constexpr int char_pane_left = hex_pane_right + 1;
inline constexpr int char_pane_right = char_pane_left + line_bytes - 1;

inline constexpr int pane_rows = last_pane_row - first_pane_row + 1;
inline constexpr int hex_pane_cells = hex_pane_right - hex_pane_left + 1;
inline constexpr int char_pane_cells = char_pane_right - char_pane_left + 1;

// The page's last index, and the first index of its last line.
inline constexpr int last_page_index = page_bytes - 1;
inline constexpr int last_line_index = page_bytes - line_bytes;

// The column of the high digit of the byte at a page index, of its glyph, and its row.
inline constexpr int digit_column(int index) { return hex_pane_left + 3 * (index % line_bytes); }
inline constexpr int char_column(int index) { return char_pane_left + index % line_bytes; }
inline constexpr int pane_row(int index) { return first_pane_row + index / line_bytes; }
// From a byte's high-digit column to its glyph's column on the same row, and back.
inline constexpr int char_column_of_digit(int column) { return (column - hex_pane_left) / 3 + char_pane_left; }
inline constexpr int digit_column_of_char(int column) { return (column - char_pane_left) * 3 + hex_pane_left; }

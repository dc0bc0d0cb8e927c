// Small output helpers over the screen and the edit operations on the entry fields' buffers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/attr.h"

void put_string_at(const char* text, int column, int row);
void put_blanks(int count);
// A text at a column of a row, padded with blanks or cut to width cells.
void put_padded(std::string_view text, int column, int row, std::size_t width);
// Screen codes cut to width cells: a longer text keeps its start and ends in "»" (0xAF)
// at the last cell.
[[nodiscard]] std::string cut_cells(const std::string& cells, std::size_t width);
// Screen codes cut to width cells from the front: a longer text keeps its end and starts
// with "«" (0xAE), for a name whose last part tells most (a path, a name before a shift).
[[nodiscard]] std::string keep_last_cells(const std::string& cells, std::size_t width);
// The digits of value in a base from 2 to 16, upper case, without leading zeros.
std::string in_base(std::uint64_t value, int base);
// The byte as two upper-case hexadecimal digits at the cursor, in the current attribute.
void write_hex_byte(std::uint8_t b);
// Screen codes from (column, row) on, each shown as its glyph: control codes too, which
// write_text would take as line ends. The cursor ends after the last cell.
void put_cells_at(std::string_view codes, int column, int row, TextAttr attr);
// A double-line frame of code page 437 box characters in the current attribute, corners
// at (left, top) and (right, bottom); the cells inside are not touched.
void draw_double_frame(int left, int top, int right, int bottom);
// Blanks in the current attribute over the rectangle; the text window is the full screen
// again afterwards.
void clear_rect(int left, int top, int right, int bottom);


// Small output helpers over the screen and the edit operations on the entry fields' buffers.
#pragma once
#include <cstdint>
#include <string_view>

#include "console/attr.h"

void put_string_at(const char* text, int column, int row);
void put_blanks(int count);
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

// Opens a place at position in a buffer whose used part ends at last (exclusive):
// positions position..last-1 move one right, highest first; nothing past last is touched.
template <typename Char>
void text_insert_at(Char* text, int position, Char ch, int last)
{
    for (int i = last; i > position; --i)
        text[i] = text[i - 1];
    text[position] = ch;
}

// Removes the character at position from a text of length characters; position
// length-1 becomes 0.
template <typename Char>
void text_delete_at(Char* text, int position, int length)
{
    for (int i = position; i < length - 1; ++i)
        text[i] = text[i + 1];
    if (length > 0)
        text[length - 1] = 0;
}

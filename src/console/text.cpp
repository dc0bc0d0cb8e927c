/*
 * Puts texts, numbers and frames at chosen places on the screen. What goes through write_text or
 * write_char takes the current attribute and follows the window's wrapping and scrolling;
 * put_cells_at uses put_cell instead, with an attribute of its own and no wrapping.
 */
#include "console/text.h"

#include <charconv>

#include "console/hex.h"
#include "console/screen.h"

void put_string_at(const char* text, int column, int row)
{
    go_to(column, row);
    write_text(text);
}

void put_blanks(int count)
{
    for (int i = 0; i < count; ++i)
        write_text(" ");
}

void put_padded(std::string_view text, int column, int row, std::size_t width)
{
    std::string cells(text.substr(0, width));
    cells.resize(width, ' ');
    put_string_at(cells.c_str(), column, row);
}

std::string in_base(std::uint64_t value, int base)
{
    // Room for the longest case, a 64-bit value in base 2. to_chars gives lower-case letters, so
    // 255 in base 16 comes as "ff" and is raised to "FF" below.
    char digits[64];
    auto end = std::to_chars(digits, digits + sizeof digits, value, base).ptr;
    std::string text(digits, end);
    for (char& c : text)
        c = static_cast<char>(upper_case(static_cast<std::uint8_t>(c)));
    return text;
}

void put_cells_at(std::string_view codes, int column, int row, TextAttr attr)
{
    for (char code : codes) {
        go_to(column++, row);
        put_cell(static_cast<std::uint8_t>(code), attr);
    }
    go_to(column, row);
}

void write_hex_byte(std::uint8_t b) { write_text(hex_byte_text(b).data()); }

static void put_char_at(char ch, int column, int row)
{
    go_to(column, row);
    write_char(ch);
}

void draw_double_frame(int left, int top, int right, int bottom)
{
    put_char_at('\xC9', left, top);
    put_char_at('\xBB', right, top);
    put_char_at('\xC8', left, bottom);
    put_char_at('\xBC', right, bottom);
    for (int column = left + 1; column < right; ++column) {
        put_char_at('\xCD', column, top);
        put_char_at('\xCD', column, bottom);
    }
    for (int row = top + 1; row < bottom; ++row) {
        put_char_at('\xBA', left, row);
        put_char_at('\xBA', right, row);
    }
}

void clear_rect(int left, int top, int right, int bottom)
{
    set_window(left, top, right, bottom);
    // This also leaves the cursor at the rectangle's top left cell, and resetting the window does
    // not move it.
    clear_screen();
    set_window(1, 1, screen_columns, screen_rows());
}

std::string cut_cells(const std::string& cells, std::size_t width)
{
    if (cells.size() <= width)
        return cells;
    std::string cut = cells.substr(0, width);
    // At width 0 cut is empty and has no last cell to mark.
    if (width > 0)
        cut.back() = '\xAF';
    return cut;
}

std::string keep_last_cells(const std::string& cells, std::size_t width)
{
    if (cells.size() <= width)
        return cells;
    // Width 0 would put the start of the copy below past the end of cells, where append throws.
    if (width == 0)
        return {};
    // The mark takes one cell of the width: "ABCDEF" at width 4 keeps the last three, "DEF".
    return std::string(1, '\xAE').append(cells, cells.size() - width + 1);
}

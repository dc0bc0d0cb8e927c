#include "window/stacked_view.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "console/attr.h"
#include "console/hex.h"
#include "console/screen.h"
#include "console/text.h"
#include "document/other_file.h"
#include "window/compare_view.h"
#include "window/geometry.h"
#include "window/offset_text.h"
#include "window/page.h"

namespace {

using Row = std::array<Cell, screen_columns>;

void put_text(Row& row, int column, const std::string& text, TextAttr attr)
{
    for (std::size_t i = 0; i < text.size() && column + static_cast<int>(i) <= screen_columns; ++i)
        row[static_cast<std::size_t>(column - 1) + i] = {static_cast<std::uint8_t>(text[i]), attr};
}

Row blank_row()
{
    Row row;
    row.fill({' ', attr_frame});
    return row;
}

// "OTHER: " and OTHER's name with the shift. A name too long for the row loses its
// start (0xAE, code page 437's "«", says so), never the shift's end, which cut short
// would read as another shift.
std::string divider_text()
{
    const std::string label = "OTHER: ";
    return label + keep_last_cells(other_name(other_file.path, other_file.shift), screen_columns - label.size());
}

Row divider_row()
{
    Row row = blank_row();
    put_text(row, 1, divider_text(), attr_frame);
    return row;
}

// The blank after the eighth byte of each line shows '-' in the offsets' colour, as on
// FILE's lines.
constexpr int separator_column = hex_pane_left + 3 * (line_bytes / 2) - 1;

void put_byte(Row& row, int index)
{
    auto at = [&](int column) -> Cell& { return row[static_cast<std::size_t>(column - 1)]; };
    int digit = digit_column(index);
    int glyph = char_column(index);
    if (index >= page.page_length) {
        at(digit) = at(digit + 1) = at(glyph) = {' ', attr_byte};
        return;
    }
    ByteStates states = page_byte_states(index) | (index == page.cursor_index ? state_cursor : state_none);
    TextAttr look = byte_look(states);
    if (!other_has(index)) {
        at(digit) = at(digit + 1) = at(glyph) = {' ', look};
        return;
    }
    std::uint8_t value = compare_view.other_bytes[static_cast<std::size_t>(index)];
    std::array<char, 3> digits = hex_byte_text(value);
    at(digit) = {static_cast<std::uint8_t>(digits[0]), look};
    at(digit + 1) = {static_cast<std::uint8_t>(digits[1]), look};
    at(glyph) = {value, look, true};
}

// OTHER's line k: OTHER's bytes that FILE's line k meets, its offset column OTHER's
// offset of the first of them (blank when that lies before OTHER's start).
Row other_row(int line)
{
    Row row = blank_row();
    FileOffset file_offset = page.page_base + static_cast<FileOffset>(line * line_bytes);
    std::optional<FileOffset> offset = other_offset_met(file_offset);
    put_text(row, 1, offset ? offset_line_text(*offset) : std::string(15, ' '), attr_offset);
    for (int column = hex_pane_left; column <= hex_pane_right; ++column)
        row[static_cast<std::size_t>(column - 1)] = {' ', attr_byte};
    row[static_cast<std::size_t>(separator_column - 1)] = {'-', attr_offset};
    for (int i = 0; i < line_bytes; ++i)
        put_byte(row, line * line_bytes + i);
    return row;
}

}  // namespace

int first_other_row() { return last_pane_row() + 2; }

void draw_other_lines()
{
    if (!compare_view.stacked)
        return;
    std::vector<Row> rows;
    rows.push_back(divider_row());
    for (int line = 0; line < page_lines(); ++line)
        rows.push_back(other_row(line));
    // The row left over when the single view's lines are even.
    int last_row = first_pane_row + single_view_lines() - 1;
    while (last_pane_row() + 1 + static_cast<int>(rows.size()) <= last_row)
        rows.push_back(blank_row());
    std::vector<Cell> image;
    for (const Row& row : rows)
        image.insert(image.end(), row.begin(), row.end());
    restore_rect(1, last_pane_row() + 1, screen_columns, last_row, image.data());
}

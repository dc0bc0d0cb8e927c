#include "entry/calculator.h"

#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/attr.h"
#include "console/hex.h"
#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/screen.h"
#include "console/text.h"
#include "entry/expression.h"
#include "entry/goto.h"
#include "entry/inspector.h"
#include "window/cursor.h"
#include "window/geometry.h"
#include "window/page.h"

namespace {

constexpr int box_left = 3, box_top = box_top_row, box_right = 78, box_bottom = box_bottom_row;
constexpr int text_column = 5;
constexpr int line_row = 4, line_column = 18;
constexpr std::size_t line_limit = 58;  // the line's cells end at column 76, one before the frame
constexpr int hex_row = 5, oct_row = 6, bin_row = 7, separator_row = 8;
constexpr int bytes_row = 9, heading_row = 10, first_reading_row = 11;
constexpr int little_column = 11, big_column = 45;
constexpr std::size_t reading_width = 30;

using BoxImage = std::array<Cell, (box_right - box_left + 1) * (box_bottom - box_top + 1)>;

ExpressionResult evaluate(const LineEditor& field)
{
    return evaluate_expression(field.text, ExpressionNames{cursor_file_offset(), document.file_length});
}

void draw_frame_and_labels()
{
    set_attr(attr_bar);
    draw_double_frame(box_left, box_top, box_right, box_bottom);
    clear_rect(box_left + 1, box_top + 1, box_right - 1, box_bottom - 1);
    put_string_at(" Calculator: pos = cursor offset, len = file length ", text_column, box_top);
    put_string_at(" Enter: go to the offset   =: use the result   Esc: close ", text_column, box_bottom);
    put_string_at("Expression :", text_column, line_row);
    // 0xC7, 0xC4 and 0xB6: a single line joining the double sides.
    go_to(box_left, separator_row);
    write_char('\xC7');
    for (int column = box_left + 1; column < box_right; ++column)
        write_char('\xC4');
    write_char('\xB6');
    put_string_at("Little-endian", little_column, heading_row);
    put_string_at("Big-endian", big_column, heading_row);
}

// The bytes at the cursor as the editor shows them, and their readings.
void draw_inspector()
{
    std::array<std::uint8_t, 8> bytes{};
    std::uint64_t offset = cursor_file_offset();
    std::size_t available = read_at_cursor(bytes.data(), bytes.size());
    char heading[80];
    int n = std::snprintf(heading, sizeof heading, "Bytes at %08" PRIX64 " :", offset);
    for (std::size_t i = 0; i < available; ++i)
        n += std::snprintf(heading + n, sizeof heading - static_cast<std::size_t>(n), " %02X", bytes[i]);
    set_attr(attr_bar);
    put_string_at(heading, text_column, bytes_row);
    int row = first_reading_row;
    for (const InspectorRow& reading : inspect_bytes(bytes.data(), available)) {
        set_attr(attr_bar);
        put_string_at(reading.label, text_column, row);
        set_attr(attr_changed);
        put_padded(reading.little, little_column, row, reading_width);
        put_padded(reading.big, big_column, row, reading_width);
        ++row;
    }
}

void draw_value(const char* label, const std::string& text, int column, int row, std::size_t width)
{
    set_attr(attr_bar);
    put_string_at(label, column, row);
    set_attr(attr_changed);
    put_padded(text, column + static_cast<int>(std::strlen(label)) + 1, row, width);
}

// The value in every base, or the reason it has none, on rows 5-7.
void draw_result(const ExpressionResult& result)
{
    set_attr(attr_bar);
    clear_rect(box_left + 1, hex_row, box_right - 1, bin_row);
    if (result.status == ExpressionStatus::error) {
        draw_value("Error :", result.reason, text_column, hex_row, 60);
        return;
    }
    bool shown = result.status == ExpressionStatus::value;
    std::uint64_t value = result.value;
    draw_value("Hex :", shown ? in_base(value, 16) : "", text_column, hex_row, 16);
    draw_value("Dec :", shown ? in_base(value, 10) : "", 30, hex_row, 20);
    draw_value("Chr :", "", 60, hex_row, 1);
    if (shown && value <= 0xFF) {
        go_to(66, hex_row);
        put_cell(static_cast<std::uint8_t>(value), attr_changed);
    }
    draw_value("Oct :", shown ? in_base(value, 8) : "", text_column, oct_row, 22);
    draw_value("Bin :", shown ? in_base(value, 2) : "", text_column, bin_row, 64);
}

void draw_line(const LineEditor& field)
{
    set_cursor_shape(cursor_hidden);
    set_attr(attr_selected);
    put_padded(field.text, line_column, line_row, line_limit + 1);
    draw_result(evaluate(field));
    go_to(line_column + static_cast<int>(field.pos), line_row);
    set_cursor_shape(field.overwrite ? cursor_underline : cursor_block);
}

// The editing keys, and the printable characters typed; returns false for any other key.
bool edit_line(LineEditor& field, KeyWord key)
{
    if (apply_edit_key(field, key) != LineEdit::not_an_edit)
        return true;
    std::uint8_t c = key_char(key);
    if (c < 0x20 || c == 0x7F)
        return false;
    type_char(field, static_cast<char>(c));
    return true;
}

// Reads keys until Esc or Enter on a value; returns true with the value to go to.
bool run_box(LineEditor& field, std::uint64_t& target)
{
    for (;;) {
        // '=' is the line's command: a paste types everything else it can.
        KeyWord key = read_field_key("=");
        if (key == key_esc)
            return false;
        ExpressionResult result = evaluate(field);
        bool has_value = result.status == ExpressionStatus::value;
        if (key == key_enter) {
            if (!has_value)
                continue;
            target = result.value;
            return true;
        }
        if (key_char(key) == '=') {
            if (has_value) {
                field.text = "0x" + in_base(result.value, 16);
                field.pos = field.text.size();
            }
        } else if (!edit_line(field, key)) {
            continue;
        }
        draw_line(field);
    }
}

}  // namespace

void show_calculator()
{
    CursorPlace place = cursor_place();
    BoxImage saved;
    LineEditor field{line_limit};
    // Drawn again over the page laid out again when the screen's height changes, and
    // what lies under it taken again.
    auto draw_box = [&saved, &field] {
        save_rect(box_left, box_top, box_right, box_bottom, saved.data());
        draw_frame_and_labels();
        draw_inspector();
        draw_line(field);
    };
    draw_box();
    std::uint64_t target = 0;
    bool go = false;
    {
        ScreenLayer layer(draw_box);
        go = run_box(field, target);
    }
    restore_rect(box_left, box_top, box_right, box_bottom, saved.data());
    put_cursor_back(place);
    set_cursor_shape(cursor_block);
    if (go)
        go_to_file_offset(target);
}

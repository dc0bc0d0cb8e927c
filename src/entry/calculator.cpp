#include "entry/calculator.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "console/attr.h"
#include "console/hex.h"
#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/screen.h"
#include "console/text.h"
#include "entry/expression.h"
#include "entry/goto.h"
#include "entry/inspector_cells.h"
#include "window/command_bar.h"
#include "window/cursor.h"
#include "window/geometry.h"
#include "window/page.h"

namespace {

constexpr int box_left = 3, box_top = box_top_row, box_right = 78;
constexpr int text_column = 5;
constexpr int line_row = 4, line_column = 18;
constexpr std::size_t line_limit = 58;  // the line's cells end at column 76, one before the frame
constexpr int hex_row = 5, oct_row = 6, bin_row = 7, separator_row = 8;
constexpr int heading_row = 10;
constexpr int little_column = 11, big_column = 45;

// The box's state while it is open: the line, the inspector's cells, what lies under it.
struct CalculatorBox {
    LineEditor line{line_limit};
    InspectorCells cells;
    std::vector<Cell> saved;
    int saved_bottom = box_bottom_row;
};

ExpressionResult evaluate(const LineEditor& field)
{
    return evaluate_expression(field.text, ExpressionNames{cursor_file_offset(), document.file_length});
}

// The bottom edge with the words for where the keys go.
void draw_bottom_edge(const InspectorCells& cells)
{
    int bottom = calculator_bottom_row();
    set_attr(attr_bar);
    go_to(box_left + 1, bottom);
    for (int column = box_left + 1; column < box_right; ++column)
        write_char('\xCD');
    put_string_at(bottom_edge_words(cells), text_column, bottom);
}

void draw_frame_and_labels(const InspectorCells& cells)
{
    int bottom = calculator_bottom_row();
    set_attr(attr_bar);
    draw_double_frame(box_left, box_top, box_right, bottom);
    clear_rect(box_left + 1, box_top + 1, box_right - 1, bottom - 1);
    put_string_at(" Calculator: pos = cursor offset, len = file length ", text_column, box_top);
    draw_bottom_edge(cells);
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
    // An empty line is neither a value nor an error: the labels stay and their fields are left
    // blank.
    bool shown = result.status == ExpressionStatus::value;
    std::uint64_t value = result.value;
    // The field widths are the digits of the largest 64-bit value: 16 in hexadecimal, 20 in
    // decimal, 22 in octal and 64 in binary.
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

void place_line_cursor(const LineEditor& field)
{
    go_to(line_column + static_cast<int>(field.pos), line_row);
    set_cursor_shape(field.overwrite ? cursor_underline : cursor_block);
}

// The line, its value, and the cursor on it while the line has the keys.
void draw_line(const LineEditor& field, bool has_keys)
{
    set_cursor_shape(cursor_hidden);
    set_attr(attr_selected);
    put_padded(field.text, line_column, line_row, line_limit + 1);
    draw_result(evaluate(field));
    if (has_keys)
        place_line_cursor(field);
}

void draw_box(CalculatorBox& box)
{
    keep_cells_on_screen(box.cells);
    box.saved_bottom = calculator_bottom_row();
    box.saved.resize(static_cast<std::size_t>((box_right - box_left + 1) * (box.saved_bottom - box_top + 1)));
    save_rect(box_left, box_top, box_right, box.saved_bottom, box.saved.data());
    draw_frame_and_labels(box.cells);
    draw_line(box.line, false);
    draw_inspector(box.cells);
    if (!box.cells.highlighted)
        place_line_cursor(box.line);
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

// A note on the bar lasts until the next key, which then does what it does.
void clear_note(CalculatorBox& box)
{
    if (!command_bar.note_shown)
        return;
    command_bar.note_shown = false;
    draw_command_bar();
    if (box.cells.highlighted)
        draw_inspector(box.cells);
    else
        place_line_cursor(box.line);
}

enum class LineOutcome { stay, to_cells, close, go };
struct LineResult {
    LineOutcome outcome = LineOutcome::stay;
    std::uint64_t target = 0;  // for go: the offset to go to
};

LineResult line_key(CalculatorBox& box, KeyWord key)
{
    LineEditor& field = box.line;
    if (key == key_esc)
        return {LineOutcome::close};
    if (key == key_down)
        return {LineOutcome::to_cells};
    ExpressionResult result = evaluate(field);
    bool has_value = result.status == ExpressionStatus::value;
    if (key == key_enter)
        return has_value ? LineResult{LineOutcome::go, result.value} : LineResult{};
    if (key_char(key) == '=') {
        if (has_value) {
            field.text = "0x" + in_base(result.value, 16);
            field.pos = field.text.size();
        }
    } else if (!edit_line(field, key)) {
        return {};
    }
    draw_line(field, true);
    return {};
}

// Reads keys until Esc, or Enter on the line's value: the offset to go to.
std::optional<std::uint64_t> run_box(CalculatorBox& box, const ValueWriter& writer)
{
    // A write draws the page again: it goes under the box, whose cells the page's
    // drawing doesn't all cover, and the box is drawn again over it, what lies under it
    // taken anew.
    ValueWriter in_box{writer.may_edit, [&box, &writer](FileOffset offset, std::span<const std::uint8_t> bytes) {
                           restore_rect(box_left, box_top, box_right, box.saved_bottom, box.saved.data());
                           bool written = writer.write(offset, bytes);
                           draw_box(box);
                           return written;
                       }};
    for (;;) {
        // '=' is the line's command: a paste types everything else it can.
        KeyWord key = read_field_key(box.cells.highlighted ? "" : "=");
        clear_note(box);
        if (!box.cells.highlighted) {
            LineResult result = line_key(box, key);
            if (result.outcome == LineOutcome::close)
                return std::nullopt;
            if (result.outcome == LineOutcome::go)
                return result.target;
            if (result.outcome == LineOutcome::to_cells) {
                enter_cells(box.cells);
                draw_line(box.line, false);
                draw_inspector(box.cells);
                draw_bottom_edge(box.cells);
            }
            continue;
        }
        CellsOutcome outcome = cells_key(box.cells, key, in_box);
        if (outcome == CellsOutcome::close)
            return std::nullopt;
        draw_bottom_edge(box.cells);
        if (outcome == CellsOutcome::to_line) {
            draw_inspector(box.cells);
            draw_line(box.line, true);
        } else if (box.cells.field_open || outcome == CellsOutcome::written) {
            draw_inspector(box.cells);
        }
    }
}

}  // namespace

void show_calculator(const ValueWriter& writer)
{
    CursorPlace place = cursor_place();
    CalculatorBox box;
    // Drawn again over the page laid out again when the screen's height changes, and
    // what lies under it taken again.
    draw_box(box);
    std::optional<std::uint64_t> target;
    {
        ScreenLayer layer([&box] { draw_box(box); });
        target = run_box(box, writer);
    }
    restore_rect(box_left, box_top, box_right, box.saved_bottom, box.saved.data());
    put_cursor_back(place);
    set_cursor_shape(cursor_block);
    if (target)
        go_to_file_offset(*target);
}

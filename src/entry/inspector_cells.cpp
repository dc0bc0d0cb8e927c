/*
 * Draws the inspector's cells and handles the keys while the highlight is on them. The caller owns
 * the InspectorCells, which holds the state kept between keys: the highlighted row and byte order,
 * and the field if one is open. cells_key sends a key to the open field, or else closes the box,
 * opens a field or moves the highlight. Bytes are read afresh for each drawing and each check, so
 * no copy of them can go stale. A typed value passes the length check, then value_bytes, then the
 * writer, and the field closes only when the write succeeds.
 */
#include "entry/inspector_cells.h"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>
#include <string>

#include "console/attr.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/text.h"
#include "entry/value_form.h"
#include "window/command_bar.h"
#include "window/geometry.h"
#include "window/page.h"

namespace {

constexpr int text_column = 5;
constexpr int bytes_row = 9, first_reading_row = 11;
// With reading_width the two cells cover columns 11 to 40 and 45 to 74; the GUID's single cell
// covers 11 to 74.
constexpr int little_column = 11, big_column = 45;
constexpr std::size_t reading_width = 30, guid_width = 64;
// Shorter than the cells, so that the cursor still has a column inside the cell after 29 typed
// characters.
constexpr std::size_t field_limit = 29, guid_field_limit = 40;
// From 30 rows on the box reaches five rows further, to row 27, for the rows below f64.
constexpr int tall_screen_rows = 30;
constexpr int tall_extra_rows = 5;
// An index into cell_types, not a screen row: it has to follow the GUID entry if the table is
// reordered. reachable_rows also relies on utf8 being the one entry after it.
constexpr int guid_row = 13;

bool tall_box() { return screen_rows() >= tall_screen_rows; }
int shown_rows() { return tall_box() ? all_inspector_rows : inspector_rows; }
// The rows the highlight reaches: all but utf8, which is read only.
int reachable_rows() { return tall_box() ? guid_row + 1 : inspector_rows; }

const CellType& cell_type(const InspectorCells& cells) { return cell_types[cells.row]; }

int cell_column(const InspectorCells& cells)
{
    return cells.order == ByteOrder::little ? little_column : big_column;
}

std::size_t cell_width(int row) { return row == guid_row ? guid_width : reading_width; }

// A row of one cell keeps the highlight on its little-endian cell, and so do the rows
// it moves to next until Right or Tab.
void move_to_row(InspectorCells& cells, int row)
{
    cells.row = row;
    if (!cell_types[row].both_orders)
        cells.order = ByteOrder::little;
}

// Bytes at the cursor as the page shows them, and how many the file holds there.
struct CursorBytes {
    std::array<std::uint8_t, inspected_bytes> bytes{};
    std::size_t available = 0;
};

CursorBytes cursor_bytes()
{
    CursorBytes at;
    at.available = read_at_cursor(at.bytes.data(), at.bytes.size());
    return at;
}

void draw_cell(const std::string& text, int column, int row, std::size_t width, bool lit)
{
    set_attr(lit ? attr_selected : attr_changed);
    put_padded(text, column, row, width);
}

void draw_field(const InspectorCells& cells)
{
    int column = cell_column(cells), row = first_reading_row + cells.row;
    set_attr(attr_selected);
    put_padded(cells.field.text, column, row, cell_width(cells.row));
    go_to(column + static_cast<int>(cells.field.pos), row);
    set_cursor_shape(cells.field.overwrite ? cursor_underline : cursor_block);
}

// A value that starts with any other character needs Enter first, which opens an empty field;
// field_key then takes all printable ASCII.
bool opens_field(KeyWord key)
{
    std::uint8_t c = key_char(key);
    return key == key_enter || (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
}

void show_note(const std::string& note) { show_bar_note(note.c_str()); }

// Whether the file holds the type's bytes from the cursor on now; the note when not.
bool file_holds_value(const CellType& type)
{
    CursorBytes at = cursor_bytes();
    if (at.available >= static_cast<std::size_t>(type.width))
        return true;
    show_note(short_file_note(type, at.available));
    return false;
}

CellsOutcome open_field(InspectorCells& cells, KeyWord key, const ValueWriter& writer)
{
    // may_edit comes first and shows its own note, so when it refuses, the length check can't put
    // a second note over it.
    if (!writer.may_edit() || !file_holds_value(cell_type(cells)))
        return CellsOutcome::stay;
    cells.field = LineEditor{cells.row == guid_row ? guid_field_limit : field_limit};
    // The digit, sign or point that opened the field is also its first character; Enter leaves it
    // empty.
    if (key != key_enter)
        type_char(cells.field, static_cast<char>(key_char(key)));
    cells.field_open = true;
    draw_field(cells);
    return CellsOutcome::stay;
}

CellsOutcome move_highlight(InspectorCells& cells, KeyWord key)
{
    bool both = cell_type(cells).both_orders;
    // Leaving upward draws nothing here, so the cell stays lit on the screen until draw_inspector
    // runs again.
    if (key == key_up && cells.row == 0) {
        cells.highlighted = false;
        return CellsOutcome::to_line;
    }
    if (key == key_up)
        move_to_row(cells, cells.row - 1);
    else if (key == key_down && cells.row + 1 < reachable_rows())
        move_to_row(cells, cells.row + 1);
    else if (key == key_left && both)
        cells.order = ByteOrder::little;
    else if (key == key_right && both)
        cells.order = ByteOrder::big;
    else if (key == key_tab && both)
        cells.order = cells.order == ByteOrder::little ? ByteOrder::big : ByteOrder::little;
    else
        return CellsOutcome::stay;
    draw_inspector(cells);
    return CellsOutcome::stay;
}

// Enter on the field: the bytes the file holds at the cursor now, then the value's, then
// the write. Any refusal leaves the field open with its text and shows why.
CellsOutcome write_field(InspectorCells& cells, const ValueWriter& writer)
{
    // Enter on an empty field acts like Esc, so pressing Enter twice on a cell changes nothing.
    if (cells.field.text.empty()) {
        cells.field_open = false;
        draw_inspector(cells);
        return CellsOutcome::stay;
    }
    const CellType& type = cell_type(cells);
    // open_field checked this too, but the answer is taken anew from the bytes there at the time
    // of writing.
    if (!file_holds_value(type))
        return CellsOutcome::stay;
    ValueBytes value = value_bytes(type, cells.order, cells.field.text);
    if (!value.note.empty()) {
        show_note(value.note);
        return CellsOutcome::stay;
    }
    // The field is closed only after the write went in, so a refused value stays there to be
    // corrected. Nothing is drawn on success, because written tells the caller to draw the whole
    // box.
    if (!writer.write(cursor_file_offset(), value.bytes))
        return CellsOutcome::stay;
    cells.field_open = false;
    return CellsOutcome::written;
}

CellsOutcome field_key(InspectorCells& cells, KeyWord key, const ValueWriter& writer)
{
    if (key == key_esc) {
        cells.field_open = false;
        draw_inspector(cells);
        return CellsOutcome::stay;
    }
    if (key == key_enter)
        return write_field(cells, writer);
    // Editing keys get the first chance; only what they leave is tried as text, and anything
    // outside 0x20 to 0x7E is ignored.
    if (apply_edit_key(cells.field, key) == LineEdit::not_an_edit) {
        std::uint8_t c = key_char(key);
        if (c < 0x20 || c >= 0x7F)
            return CellsOutcome::stay;
        type_char(cells.field, static_cast<char>(c));
    }
    draw_field(cells);
    return CellsOutcome::stay;
}

}  // namespace

int calculator_bottom_row()
{
    return box_bottom_row + (tall_box() ? tall_extra_rows : 0);
}

void enter_cells(InspectorCells& cells)
{
    cells.highlighted = true;
    cells.field_open = false;
    move_to_row(cells, 0);
}

void keep_cells_on_screen(InspectorCells& cells)
{
    // If the screen shrinks below 30 rows with the highlight on the GUID, reachable_rows falls to
    // 10 and the highlight moves to row 9, f64. The field closes and its text is dropped, since it
    // was meant for another type; left open, it would be drawn at row 24, below the box's edge at
    // 22.
    if (cells.row < reachable_rows())
        return;
    cells.field_open = false;
    move_to_row(cells, reachable_rows() - 1);
}

void draw_inspector(const InspectorCells& cells)
{
    CursorBytes at = cursor_bytes();
    char heading[80];
    int n = std::snprintf(heading, sizeof heading, "Bytes at %08" PRIX64 " :", cursor_file_offset());
    // The line shows the 8 bytes the integers and floats read.
    for (std::size_t i = 0; i < std::min<std::size_t>(at.available, 8); ++i)
        n += std::snprintf(heading + n, sizeof heading - static_cast<std::size_t>(n), " %02X", at.bytes[i]);
    set_attr(attr_bar);
    put_string_at(heading, text_column, bytes_row);
    for (int i = 0; i < shown_rows(); ++i) {
        InspectorRow reading = inspect_row(i, at.bytes.data(), at.available);
        int row = first_reading_row + i;
        bool lit_row = cells.highlighted && cells.row == i;
        set_attr(attr_bar);
        put_string_at(reading.label, text_column, row);
        // The GUID's cell runs across the big-endian column, so drawing the empty second reading
        // there would blank its right part.
        if (i == guid_row) {
            draw_cell(reading.little, little_column, row, guid_width, lit_row);
            continue;
        }
        draw_cell(reading.little, little_column, row, reading_width, lit_row && cells.order == ByteOrder::little);
        // For the other rows of one cell big is empty, and the padding paints a blank cell.
        draw_cell(reading.big, big_column, row, reading_width, lit_row && cells.order == ByteOrder::big);
    }
    // Hidden first, then shown again by draw_field, which therefore has to come last; it also lays
    // the typed text over the reading just drawn in that cell.
    set_cursor_shape(cursor_hidden);
    if (cells.highlighted && cells.field_open)
        draw_field(cells);
}

const char* bottom_edge_words(const InspectorCells& cells)
{
    // The tests follow the order in which keys are handled, so the words match what Enter and Esc
    // do at that moment.
    if (!cells.highlighted)
        return " Enter: go to the offset   =: use the result   Esc: close ";
    if (cells.field_open)
        return " Enter: write the value   Esc: write nothing ";
    return " Enter or a digit: type a value   Tab: byte order   Esc: close ";
}

CellsOutcome cells_key(InspectorCells& cells, KeyWord key, const ValueWriter& writer)
{
    // The open field comes before the Esc test, so the first Esc drops only the field and a second
    // one closes the box. It also lets digits and signs reach the field as text instead of opening
    // a new one.
    if (cells.field_open)
        return field_key(cells, key, writer);
    if (key == key_esc)
        return CellsOutcome::close;
    if (opens_field(key))
        return open_field(cells, key, writer);
    return move_highlight(cells, key);
}

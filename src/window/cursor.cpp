#include "window/cursor.h"

#include <cassert>

#include "console/attr.h"
#include "console/screen.h"
#include "console/text.h"
#include "window/byte_look.h"
#include "window/compare_view.h"
#include "window/edit_state.h"
#include "window/geometry.h"
#include "window/page.h"
#include "window/stacked_view.h"

HighlightState highlight;

// The change status stands above the character pane.
constexpr int status_column = char_pane_left;

void forget_highlight()
{
    highlight.highlight_column = 0;
    highlight.highlight_row = 0;
}

void show_change_status()
{
    std::optional<Change> entry = pending_change_at(cursor_file_offset());
    set_attr(attr_help);
    if (entry) {
        put_string_at("Byte Change", status_column, 1);
        go_to(status_column, 2);
        write_format("%02X ---> %02X", entry->old_value, entry->new_value);
    } else {
        put_string_at("           ", status_column, 1);
        put_string_at("          ", status_column, 2);
    }
}

// The glyph cell and the two digits of the byte at a page index, at the console's cursor.
static void put_glyph(int index, TextAttr attr)
{
    put_byte_cell(shown_byte(index).value, attr);
}

static void put_digits(int index, TextAttr attr)
{
    ShownByte b = shown_byte(index);
    set_attr(attr);
    if (b.blank)
        write_text("  ");
    else
        write_hex_byte(b.value);
}

// The look of the byte under the old highlight.
static TextAttr highlighted_look()
{
    return byte_look(page_byte_states(highlight.highlight_index));
}

// Hexadecimal mode: the highlight is on the character cell. A plain byte's digits were
// never drawn over, so only its glyph goes back.
static void remove_char_highlight()
{
    TextAttr look = highlighted_look();
    go_to(highlight.highlight_column, highlight.highlight_row);
    put_glyph(highlight.highlight_index, look);
    if (look == attr_byte)
        return;
    go_to(digit_column_of_char(highlight.highlight_column), highlight.highlight_row);
    put_digits(highlight.highlight_index, look);
}

// Character mode: the highlight is on the two digit cells.
static void remove_digit_highlight()
{
    TextAttr look = highlighted_look();
    go_to(highlight.highlight_column, highlight.highlight_row);
    put_digits(highlight.highlight_index, look);
    if (look == attr_byte)
        return;
    go_to(char_column_of_digit(highlight.highlight_column), highlight.highlight_row);
    put_glyph(highlight.highlight_index, look);
}

void toggle_edit_mode()
{
    if (editing.mode == hex_mode) {
        editing.mode = char_mode;
        go_to(highlight.highlight_column, highlight.highlight_row);
        put_glyph(highlight.highlight_index, highlighted_look());
        highlight.highlight_column = static_cast<int>(digit_column_of_char(highlight.highlight_column));
    } else {
        editing.mode = hex_mode;
        go_to(highlight.highlight_column, highlight.highlight_row);
        put_digits(highlight.highlight_index, highlighted_look());
        highlight.highlight_column = static_cast<int>(char_column_of_digit(highlight.highlight_column));
    }
    refresh_cursor();
}

void keep_cursor_in_page()
{
    // Every move stops at index 0, so the cursor can't stand before the page.
    assert(page.cursor_index >= 0);
    if (page.cursor_index >= page.page_length)
        page.cursor_index = static_cast<int>(page.page_length > 0 ? page.page_length - 1 : 0);
}

void refresh_cursor()
{
    set_cursor_shape(cursor_hidden);
    editing.next_digit = high_digit;
    keep_cursor_in_page();
    int index = page.cursor_index;
    int y = pane_row(index);
    show_change_status();
    if (editing.mode == hex_mode) {
        if (highlight.highlight_column != 0)
            remove_char_highlight();
        go_to(char_column(index), y);
        put_glyph(index, byte_look(page_byte_states(index) | state_cursor));
        go_to(digit_column(index), y);
        highlight.highlight_column = static_cast<int>(char_column(index));
    } else {
        if (highlight.highlight_column != 0)
            remove_digit_highlight();
        go_to(digit_column(index), y);
        put_digits(index, byte_look(page_byte_states(index) | state_cursor));
        go_to(char_column(index), y);
        highlight.highlight_column = static_cast<int>(digit_column(index));
    }
    highlight.highlight_row = static_cast<int>(y);
    highlight.highlight_index = static_cast<int>(index);
    draw_other_lines();
    set_cursor_shape(cursor_block);
}

CursorPlace cursor_place() { return {cursor_column(), cursor_row(), screen_rows(), page.page_base}; }

void put_cursor_back(const CursorPlace& place)
{
    if (place.rows == screen_rows() && place.page_base == page.page_base) {
        go_to(place.column, place.row);
        return;
    }
    int old_last_pane_row = first_pane_row + place.rows - rows_beside_page - 1;
    if (place.row > old_last_pane_row) {
        go_to(place.column, place.row + screen_rows() - place.rows);
        return;
    }
    if (place.row < first_pane_row) {
        go_to(place.column, place.row);
        return;
    }
    // On the page: the hexadecimal mode edits in the digits, the character mode in the glyphs.
    int index = page.cursor_index;
    int column = editing.mode == hex_mode ? digit_column(index) + (editing.next_digit == low_digit ? 1 : 0)
                                          : char_column(index);
    go_to(column, pane_row(index));
}

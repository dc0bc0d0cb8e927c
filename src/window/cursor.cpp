#include "window/cursor.h"

#include "console/attr.h"
#include "console/screen.h"
#include "console/text.h"
#include "window/edit_state.h"
#include "window/page.h"

HighlightState highlight;

void forget_highlight()
{
    highlight.highlight_column = 0;
    highlight.highlight_row = 0;
}

void show_change_status()
{
    std::uint32_t entry = find_change(page.page_base + static_cast<FileOffset>(page.cursor_index));
    set_attr(attr_help);
    if (entry < changes.change_count) {
        put_string_at("Byte Change", 65, 1);
        go_to(65, 2);
        write_format("%02X ---> %02X", changes.change_old[entry], changes.change_new[entry]);
    } else {
        put_string_at("           ", 65, 1);
        put_string_at("          ", 65, 2);
    }
}

static bool highlighted_byte_changed()
{
    return find_change(page.page_base + static_cast<FileOffset>(highlight.highlight_index)) < changes.change_count;
}

// Hexadecimal mode: the highlight is on the character cell.
static void remove_char_highlight()
{
    std::uint8_t b = page.buffer[highlight.highlight_index];
    go_to(highlight.highlight_column, highlight.highlight_row);
    if (!highlighted_byte_changed()) {
        put_cell(b, attr_byte);
        return;
    }
    put_cell(b, attr_changed);
    go_to((highlight.highlight_column - 65) * 3 + 17, highlight.highlight_row);
    set_attr(attr_changed);
    write_format("%02X", b);
}

// Character mode: the highlight is on the two digit cells.
static void remove_digit_highlight()
{
    std::uint8_t b = page.buffer[highlight.highlight_index];
    go_to(highlight.highlight_column, highlight.highlight_row);
    if (!highlighted_byte_changed()) {
        set_attr(attr_byte);
        write_format("%02X", b);
        return;
    }
    set_attr(attr_changed);
    write_format("%02X", b);
    go_to((highlight.highlight_column - 17) / 3 + 65, highlight.highlight_row);
    put_cell(b, attr_changed);
}

void toggle_edit_mode()
{
    if (editor.edit_mode == 0) {
        editor.edit_mode = 1;
        go_to(highlight.highlight_column, highlight.highlight_row);
        put_cell(page.buffer[highlight.highlight_index], attr_byte);
        highlight.highlight_column = static_cast<std::int16_t>((highlight.highlight_column - 65) * 3 + 17);
    } else {
        editor.edit_mode = 0;
        go_to(highlight.highlight_column, highlight.highlight_row);
        set_attr(attr_byte);
        write_format("%02X", page.buffer[highlight.highlight_index]);
        highlight.highlight_column = static_cast<std::int16_t>((highlight.highlight_column - 17) / 3 + 65);
    }
    refresh_cursor();
}

void keep_cursor_in_page()
{
    if (page.cursor_index >= page.page_length)
        page.cursor_index = static_cast<std::int16_t>(page.page_length > 0 ? page.page_length - 1 : 0);
    if (page.cursor_index < 0)
        page.cursor_index = 0;
}

void refresh_cursor()
{
    set_cursor_shape(cursor_hidden);
    edit.nibble_state = 0;
    keep_cursor_in_page();
    int index = page.cursor_index;
    int y = pane_row(index);
    show_change_status();
    if (editor.edit_mode == 0) {
        if (highlight.highlight_column != 0)
            remove_char_highlight();
        go_to(char_column(index), y);
        put_cell(page.buffer[index], attr_highlight);
        go_to(digit_column(index), y);
        highlight.highlight_column = static_cast<std::int16_t>(char_column(index));
    } else {
        if (highlight.highlight_column != 0)
            remove_digit_highlight();
        go_to(digit_column(index), y);
        set_attr(attr_highlight);
        write_format("%02X", page.buffer[index]);
        go_to(char_column(index), y);
        highlight.highlight_column = static_cast<std::int16_t>(digit_column(index));
    }
    highlight.highlight_row = static_cast<std::int16_t>(y);
    highlight.highlight_index = static_cast<std::int16_t>(index);
    set_cursor_shape(cursor_block);
}

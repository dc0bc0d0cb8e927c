/*
 * Draws over the two rows of the command bar: the key summary itself, or a prompt, note or message
 * in its place. Text that replaces the summary goes through put_bar_line, which covers the whole
 * row, and the summary stays hidden until draw_command_bar runs again.
 */
#include "window/command_bar.h"

#include <cstdio>
#include <cstring>

#include "console/attr.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/text.h"
#include "window/edit_state.h"
#include "window/geometry.h"

CommandBarState command_bar;

// 0xB3 is the light vertical line of code page 437.
static const char bar_row_23[] = "Alt+ \xB3 (G)oto File Offset    (C)alculator       (M)ode Of Edit        \xB3 Home End";
// The word Enable starts at column 56 and Disable at column 63; draw_command_bar writes over them
// there, so moving this text means changing those columns too.
static const char bar_row_24[] = "     \xB3 (F)ind Byte(s)/Text   (R)estart Search   (E)dit Enable/Disable \xB3 F1=Help ";

void draw_command_bar()
{
    int column = cursor_column();
    int row = cursor_row();
    // The cursor is hidden while the rows are written and returns to its old place, but as a
    // block, whatever shape it had before.
    set_cursor_shape(cursor_hidden);
    set_attr(attr_bar);
    put_string_at(bar_row_23, 1, bar_upper_row());
    put_string_at(bar_row_24, 1, bar_lower_row());
    set_attr(attr_selected);
    if (!editing.enabled) {
        put_string_at("Disable", 63, bar_lower_row());
        set_attr(attr_bar);
        put_string_at("Enable", 56, bar_lower_row());
    } else {
        put_string_at("Enable", 56, bar_lower_row());
        set_attr(attr_bar);
        put_string_at("Disable", 63, bar_lower_row());
    }
    set_cursor_shape(cursor_block);
    go_to(column, row);
}

void put_bar_line(const char* text, int row)
{
    char line[screen_columns + 1];
    // The width pads and the precision cuts, so a short text also wipes out what stood in the rest
    // of the row.
    std::snprintf(line, sizeof line, "%-80.80s", text);
    set_attr(attr_bar);
    put_string_at(line, 1, row);
}

void show_bar_note(const char* text)
{
    int column = cursor_column();
    int row = cursor_row();
    put_bar_line(text, bar_upper_row());
    go_to(column, row);
    command_bar.note_shown = true;
}

void show_bar_message(const char* row_23, const char* row_24)
{
    put_bar_line(row_23, bar_upper_row());
    put_bar_line(row_24, bar_lower_row());
    go_to(static_cast<int>(std::strlen(row_24)) + 1, bar_lower_row());
    read_key();
}

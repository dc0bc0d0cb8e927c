// Alt+J: the marks box, where the file browser's box stands (columns 3-78, rows 3-22),
// a row per mark of the open file: its offset, its length and its name. Enter goes to
// the mark, Delete removes it, Esc closes.
#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>
#include <string>

#include "console/attr.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/text.h"
#include "document/marks.h"
#include "editor/mark_keys.h"
#include "editor/startup.h"
#include "entry/goto.h"
#include "window/command_bar.h"
#include "window/cursor.h"
#include "window/geometry.h"
#include "window/render.h"
#include "window/selection.h"

namespace {

constexpr int box_left = 3, box_top = box_top_row, box_right = 78, box_bottom = box_bottom_row;
constexpr int first_row = box_top + 1;
constexpr std::size_t list_rows = box_bottom - box_top - 1;  // 18
constexpr int text_column = 5;
constexpr int last_inner_column = box_right - 1;
// " Marks: " and the file's name and a blank end at column 76, inside the frame.
constexpr std::size_t title_width = 63;

using BoxImage = std::array<Cell, (box_right - box_left + 1) * (box_bottom - box_top + 1)>;

struct MarksBox {
    std::size_t selected = 0;
    std::size_t top = 0;  // the mark on the first row
    FileOffset end = 0;   // where the file's bytes end: marks from there on are past it
    Mark chosen;          // the mark Enter goes to
    bool message_shown = false;
};

// A message on the bar's upper row while the box stays, until the next key.
void say(MarksBox& box, const std::string& text)
{
    put_bar_line(text.c_str(), bar_upper_row());
    box.message_shown = true;
}

void keep_in_view(MarksBox& box)
{
    std::size_t count = marks.list.size();
    box.selected = count == 0 ? 0 : std::min(box.selected, count - 1);
    if (box.selected < box.top)
        box.top = box.selected;
    if (box.selected >= box.top + list_rows)
        box.top = box.selected + 1 - list_rows;
    box.top = std::min(box.top, count > list_rows ? count - list_rows : 0);
}

void move_selection(MarksBox& box, long delta)
{
    long most = static_cast<long>(marks.list.size()) - 1;
    box.selected = static_cast<std::size_t>(std::clamp(static_cast<long>(box.selected) + delta, 0L, std::max(most, 0L)));
    keep_in_view(box);
}

void draw_title()
{
    std::string title = keep_last_cells(mark_name_cells(startup.file_path), title_width);
    set_attr(attr_bar);
    draw_double_frame(box_left, box_top, box_right, box_bottom);
    put_cells_at(" Marks: " + title + " ", text_column, box_top, attr_bar);
    put_string_at(" Enter: go there   Delete: remove the mark   Esc: close ", text_column, box_bottom);
}

// Widths for the offset and length columns, so that they line up on every row.
struct Columns {
    int offset = 8;
    int length = 1;
};

Columns columns_for_list()
{
    Columns columns;
    for (const Mark& mark : marks.list) {
        columns.offset = std::max(columns.offset, std::snprintf(nullptr, 0, "%" PRIX64, mark.offset));
        columns.length = std::max(columns.length, std::snprintf(nullptr, 0, "%" PRIu64, mark.length));
    }
    return columns;
}

std::string row_text(const Mark& mark, const Columns& columns, FileOffset end)
{
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, "%0*" PRIX64 "  %*" PRIu64 "  ", columns.offset, mark.offset,
                  columns.length, mark.length);
    std::string name = mark_name_cells(mark.name);
    if (mark.offset >= end)
        name = "(past the end) " + name;
    auto room = static_cast<std::size_t>(last_inner_column - text_column + 1);
    return cut_cells(numbers + name, room);
}

void draw_list(const MarksBox& box)
{
    set_cursor_shape(cursor_hidden);
    draw_title();
    Columns columns = columns_for_list();
    for (std::size_t i = 0; i < list_rows; ++i) {
        int row = first_row + static_cast<int>(i);
        std::size_t at = box.top + i;
        TextAttr attr = at == box.selected ? attr_selected : attr_bar;
        set_attr(attr);
        clear_rect(box_left + 1, row, box_right - 1, row);
        if (at < marks.list.size())
            put_cells_at(row_text(marks.list[at], columns, box.end), text_column, row, attr);
    }
}

// The row first highlighted: the last mark that starts at or before the cursor.
std::size_t row_at_cursor()
{
    FileOffset cursor = cursor_file_offset();
    std::size_t row = 0;
    for (std::size_t i = 0; i < marks.list.size(); ++i)
        if (marks.list[i].offset <= cursor)
            row = i;
    return row;
}

enum class BoxEnd { stays, closed, went };

BoxEnd choose_mark(MarksBox& box)
{
    box.chosen = marks.list[box.selected];
    if (box.chosen.offset >= box.end) {
        say(box, " That mark is past the end of the file.");
        return BoxEnd::closed;
    }
    return BoxEnd::went;
}

// The cursor on the mark's first byte, a range selected up to its last byte or the
// file's last, whichever comes first.
void go_to_mark(const Mark& mark, FileOffset end)
{
    end_selection();
    go_to_file_offset(mark.offset);
    if (mark.length > 1 && mark.offset + 1 < end)
        start_selection(std::min(mark.last(), end - 1));
}

BoxEnd delete_selected(MarksBox& box)
{
    const Mark& mark = marks.list[box.selected];
    MarksSaved saved = delete_mark(mark.offset, mark.length);
    if (!saved.ok) {
        say(box, " Can't save the marks: " + saved.reason + ".");
        return BoxEnd::stays;
    }
    if (marks.list.empty()) {
        say(box, " No marks in this file.");
        return BoxEnd::closed;
    }
    keep_in_view(box);
    return BoxEnd::stays;
}

BoxEnd handle_key(MarksBox& box, KeyWord key)
{
    auto page_rows = static_cast<long>(list_rows);
    auto all = static_cast<long>(marks.list.size());
    switch (key) {
    case key_esc: return BoxEnd::closed;
    case key_enter: return choose_mark(box);
    case key_delete: return delete_selected(box);
    case key_up: move_selection(box, -1); break;
    case key_down: move_selection(box, 1); break;
    case key_page_up: move_selection(box, -page_rows); break;
    case key_page_down: move_selection(box, page_rows); break;
    case key_home: move_selection(box, -all); break;
    case key_end: move_selection(box, all); break;
    default: break;
    }
    return BoxEnd::stays;
}

// The box's loop, over the page and drawn again when the screen's height changes.
BoxEnd run_box(MarksBox& box)
{
    BoxImage saved;
    save_rect(box_left, box_top, box_right, box_bottom, saved.data());
    BoxEnd end = BoxEnd::stays;
    {
        ScreenLayer layer([&saved, &box] {
            save_rect(box_left, box_top, box_right, box_bottom, saved.data());
            draw_list(box);
        });
        while (end == BoxEnd::stays) {
            draw_list(box);
            KeyWord key = read_key();
            if (box.message_shown) {
                box.message_shown = false;
                draw_command_bar();
            }
            end = handle_key(box, key);
        }
    }
    restore_rect(box_left, box_top, box_right, box_bottom, saved.data());
    return end;
}

}  // namespace

void show_marks()
{
    MarksRead read = reload_marks();
    if (read.err != 0) {
        tell_marks_unreadable(read.err);
        return;
    }
    if (marks.list.empty()) {
        show_bar_note(" No marks in this file.");
        return;
    }
    CursorPlace place = cursor_place();
    MarksBox box;
    box.end = bytes_end();
    box.selected = row_at_cursor();
    keep_in_view(box);
    BoxEnd end = run_box(box);
    if (end == BoxEnd::went) {
        go_to_mark(box.chosen, box.end);
    } else {
        // The marks under the box may have changed: the page shows them as they are now.
        render_page();
        forget_highlight();
        put_cursor_back(place);
        refresh_cursor();
    }
    set_cursor_shape(cursor_block);
    if (box.message_shown)
        command_bar.note_shown = true;  // the editor's next key puts the bar back
}

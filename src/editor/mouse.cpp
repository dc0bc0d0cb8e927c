#include "editor/mouse.h"

#include <algorithm>
#include <optional>

#include "editor/file_map.h"
#include "editor/loop.h"
#include "window/cursor.h"
#include "window/edit_state.h"
#include "window/geometry.h"
#include "window/page.h"
#include "window/selection.h"

MouseDragState mouse_drag;

namespace {

// Lines a wheel notch moves.
constexpr int wheel_lines = 3;

struct PaneByte {
    EditMode pane;
    int index;  // on the page, possibly past its last byte
};

// The byte a screen cell (1-based, as the screen counts) shows: its two digits and the
// blank after them in the hexadecimal pane, its glyph in the character pane.
std::optional<PaneByte> byte_at_cell(int column, int row)
{
    if (row < first_pane_row || row > last_pane_row())
        return std::nullopt;
    int line_start = (row - first_pane_row) * line_bytes;
    if (column >= hex_pane_left && column <= hex_pane_right)
        return PaneByte{hex_mode, line_start + (column - hex_pane_left) / 3};
    if (column >= char_pane_left && column <= char_pane_right)
        return PaneByte{char_mode, line_start + column - char_pane_left};
    return std::nullopt;
}

// The cursor onto a page index; one past the page's last byte (the blank end of the
// last line) means the last byte.
void put_cursor_on(int index)
{
    page.cursor_index = static_cast<std::int16_t>(std::min(index, page.page_length - 1));
    refresh_cursor();
}

void press(const MouseEvent& event)
{
    mouse_drag.held = false;
    if (click_on_map(event))
        return;
    std::optional<PaneByte> hit = byte_at_cell(event.column + 1, event.row + 1);
    if (event.button != MouseButton::left || !hit || page.page_length == 0)
        return;
    if (editing.mode != hit->pane)
        toggle_edit_mode();
    put_cursor_on(hit->index);
    mouse_drag = {true, cursor_file_offset(), false};
}

// The pointer held on another byte: the bytes from the press to it are selected. Above
// or below the page it stands for the first or last line; off the panes it means nothing.
void drag_to(const MouseEvent& event)
{
    if (!mouse_drag.held)
        return;
    int row = std::clamp(event.row + 1, first_pane_row, last_pane_row());
    std::optional<PaneByte> hit = byte_at_cell(event.column + 1, row);
    if (!hit)
        return;
    int index = std::min<int>(hit->index, page.page_length - 1);
    if (index == page.cursor_index)
        return;
    // No selection, or a fixed one: this drag makes a new one.
    if (!selection_grows()) {
        start_selection(mouse_drag.pressed_at);
        mouse_drag.selecting = true;
    }
    put_cursor_on(index);
}

void turn_wheel(void (*move)())
{
    for (int i = 0; i < wheel_lines; ++i)
        move();
}

}  // namespace

void handle_mouse(const MouseEvent& event)
{
    switch (event.action) {
    case MouseAction::press: press(event); break;
    case MouseAction::drag: drag_to(event); break;
    case MouseAction::release:
        drag_to(event);
        if (mouse_drag.held && mouse_drag.selecting)
            fix_selection();
        mouse_drag.held = false;
        break;
    case MouseAction::wheel_up: turn_wheel(move_up); break;
    case MouseAction::wheel_down: turn_wheel(move_down); break;
    }
}

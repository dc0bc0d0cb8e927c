#include "editor/loop.h"

#include <algorithm>
#include <array>

#include "console/attr.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "editor/commands.h"
#include "editor/compare.h"
#include "document/marks.h"
#include "editor/edit.h"
#include "editor/mark_keys.h"
#include "editor/mouse.h"
#include "editor/terminal_paste.h"
#include "editor/save.h"
#include "editor/select.h"
#include "editor/startup.h"
#include "editor/undo.h"
#include "entry/goto.h"
#include "search/file_scan.h"
#include "search/helper_pool.h"
#include "window/command_bar.h"
#include "window/cursor.h"
#include "window/edit_state.h"
#include "window/geometry.h"
#include "window/offset_text.h"
#include "window/page.h"
#include "window/relayout.h"
#include "window/render.h"
#include "window/selection.h"
#include "window/stacked_view.h"

namespace {

// The smallest multiple of 16 from which the page reaches end.
FileOffset page_base_ending_at(FileOffset end)
{
    auto bytes = static_cast<FileOffset>(page_bytes());
    return end > bytes ? (end - bytes + 15) & ~FileOffset{15} : 0;
}

}  // namespace

void move_home()
{
    if (page.page_base == 0) {
        page.cursor_index = 0;
    } else {
        show_page(0);
    }
    refresh_cursor();
}

void move_page_up()
{
    if (page.page_base == 0)
        return;
    auto bytes = static_cast<FileOffset>(page_bytes());
    show_page(page.page_base >= bytes ? page.page_base - bytes : 0);
    refresh_cursor();
}

void move_page_down()
{
    if (page.at_eof)
        return;
    show_page(page.page_base + static_cast<FileOffset>(page_bytes()));
    keep_cursor_in_page();
    refresh_cursor();
}

// End goes to the last page, and on it to the last byte. The end is where the file's
// bytes end now, which its length need not tell: a file that grew since it was read, or
// a /proc file, runs on past it, and a file cut short since, or a /sys file, ends before.
void move_end()
{
    FileOffset end = bytes_end();
    bool page_has_bytes = page.page_length > 0 || page.page_base == 0;
    if (page_has_bytes && end == page.page_base + static_cast<FileOffset>(page.page_length)) {
        // On an empty file the cursor stays on index 0.
        if (page.page_length > 0)
            page.cursor_index = static_cast<int>(page.page_length - 1);
    } else {
        show_page(page_base_ending_at(end));
        keep_cursor_in_page();
    }
    refresh_cursor();
}

void move_up()
{
    if (page.cursor_index < line_bytes && page.page_base > 0) {
        show_page(page.page_base - line_bytes);
    } else if (page.cursor_index >= line_bytes) {
        page.cursor_index = static_cast<int>(page.cursor_index - line_bytes);
    }
    refresh_cursor();
}

void move_down()
{
    if (page.cursor_index >= last_line_index() && !page.at_eof) {
        show_page(page.page_base + line_bytes);
        keep_cursor_in_page();
    } else if (page.cursor_index + line_bytes < page.page_length) {
        page.cursor_index = static_cast<int>(page.cursor_index + line_bytes);
    }
    refresh_cursor();
}

void move_left()
{
    if (editing.next_digit == low_digit)
        ++page.cursor_index;
    if (page.cursor_index == 0 && page.page_base > 0) {
        page.cursor_index = line_bytes - 1;
        show_page(page.page_base - line_bytes);
    } else if (page.cursor_index > 0) {
        --page.cursor_index;
    }
    refresh_cursor();
}

void move_right()
{
    if (page.cursor_index == last_page_index() && !page.at_eof) {
        page.cursor_index = last_line_index();
        show_page(page.page_base + line_bytes);
    } else if (page.cursor_index + 1 < page.page_length) {
        ++page.cursor_index;
    }
    refresh_cursor();
}

namespace {

// A note on the bar lasts until the next key.
void clear_bar_note()
{
    if (!command_bar.note_shown)
        return;
    command_bar.note_shown = false;
    draw_command_bar();
}

bool may_edit(EditMode mode)
{
    // An empty file has no byte to edit. A full change list is the edits' own check.
    return editing.enabled && editing.mode == mode && page.page_length > 0;
}

// A key that would type into the pane while editing is off says why nothing happens:
// the command bar's colour is the state's only other sign. The rest of a character
// typed as UTF-8 belongs to the same key, so that it doesn't take the note away.
void tell_if_editing_off(KeyWord key)
{
    if (editing.enabled)
        return;
    if (editing.mode == hex_mode ? check_hex_key(key) != KeyCheck::accepted : check_char_key(key) != KeyCheck::accepted)
        return;
    if (editing.mode == char_mode) {
        std::array<std::uint8_t, 4> bytes{};
        read_character_bytes(key, bytes.data());
    }
    show_editing_off_note();
}

}  // namespace

void start_editor()
{
    // Made now, while nothing else runs: a scan started later doesn't wait for them.
    start_helper_threads(scan_helpers());
    load_marks(startup.file_path);
    set_cursor_shape(cursor_block);
    draw_size_line();
    page.cursor_index = 0;
    show_page(0);
    refresh_cursor();
}

void dispatch_key(KeyWord key)
{
    clear_bar_note();
    key = selecting_move(key);
    // An F-key twin goes on as its command's key, so that the edit tests see the same
    // key whichever of the two was pressed.
    const Command* command = find_command(key);
    if (command)
        key = command->key;
    if (key == key_esc)
        end_selection_on_esc();
    if (key == key_mouse)
        handle_mouse(keyboard.mouse);
    else if (key == key_paste)
        paste_from_terminal(keyboard.paste);
    else if (command && command->run)
        command->run();
    if (!command && typing_refused_while_other_shows(key))
        return;
    if (may_edit(hex_mode) && check_hex_key(key) == KeyCheck::accepted)
        edit_hex_digit(key);
    if (may_edit(char_mode) && check_char_key(key) == KeyCheck::accepted)
        edit_character(key);
    tell_if_editing_off(key);
    // Told once a byte is whole, so that the low digit's key doesn't take the note away.
    if (editing.next_digit == high_digit && tell_oldest_dropped())
        show_bar_note(" The undo history is full: from now on its oldest steps are dropped.");
    refresh_selection();
    // OTHER's lines of the stacked view take the looks the key left FILE's bytes in.
    draw_other_lines();
}

bool finish_editor()
{
    // A save that failed keeps the changes and asks again, until they are saved or
    // declined, or Esc goes back to the editor.
    while (changes_pending()) {
        SaveOutcome outcome = save_changes(true);
        if (outcome == SaveOutcome::back)
            return false;
        if (outcome == SaveOutcome::done)
            break;
    }
    close_file();
    set_cursor_shape(cursor_underline);
    return true;
}

void command_loop(std::optional<std::uint64_t> start_offset)
{
    // The page lies under everything else that opens: when the screen's height changes
    // it is laid out first, and whatever stands over it draws itself again after.
    ScreenLayer page_layer(lay_out_page_again);
    start_editor();
    if (start_offset)
        go_to_file_offset(*start_offset);
    tell_marks_read();
    // Esc (and F10) is the one key the loop acts on itself: leaving ends the loop.
    for (;;) {
        KeyWord key = command_word(read_input());
        // Esc ends a selection first, and only without one leaves.
        if (key == key_esc && !selection_active()) {
            if (finish_editor())
                return;
            continue;
        }
        dispatch_key(key);
    }
}

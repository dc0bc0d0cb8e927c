#include "editor/paste.h"

#include "editor/clipboard.h"
#include "editor/edit.h"
#include "editor/run_edit.h"
#include "window/command_bar.h"
#include "window/cursor.h"
#include "window/edit_state.h"
#include "window/geometry.h"
#include "window/page.h"
#include "window/render.h"

namespace {

// Typing count bytes from the cursor moves it on a byte each, but never past the file's
// last byte, and scrolls the page a line whenever it would leave the page's last line.
void place_cursor_as_typed(FileOffset from, FileOffset count)
{
    FileOffset last = document.file_length - 1;
    FileOffset to = std::min(from + count, last);
    FileOffset base = page.page_base;
    FileOffset past = to - base;
    auto page_last = static_cast<FileOffset>(last_page_index());
    if (past > page_last)
        base += (past - page_last + line_bytes - 1) / line_bytes * line_bytes;
    page.cursor_index = static_cast<int>(to - base);
    show_page(base);
    refresh_cursor();
}

}  // namespace

bool editing_on_or_say_so()
{
    if (editing.enabled)
        return true;
    show_editing_off_note();
    return false;
}

void paste_bytes(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty())
        return;
    FileOffset from = cursor_file_offset();
    if (!say_if_refused(write_bytes_shown(from, bytes), "The paste"))
        place_cursor_as_typed(from, bytes.size());
}

void paste_clipboard()
{
    if (!editing_on_or_say_so())
        return;
    if (clipboard.too_large) {
        show_bar_note(" The last copy was over 16 MiB: Alt+V has nothing to paste.");
        return;
    }
    if (!clipboard.held) {
        show_bar_note(" Nothing copied yet: Alt+W copies a selection.");
        return;
    }
    paste_bytes(clipboard.bytes);
}

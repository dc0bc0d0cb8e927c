#include "editor/paste.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "document/document.h"
#include "editor/hex_paste.h"
#include "editor/run_edit.h"
#include "editor/startup.h"
#include "window/command_bar.h"
#include "window/cursor.h"
#include "window/edit_state.h"
#include "window/geometry.h"
#include "window/page.h"
#include "window/render.h"

namespace {

// The bytes the paste gives in the pane that takes edits, or nothing, with the note
// shown, when the hexadecimal pane can't read it.
std::optional<std::vector<std::uint8_t>> pasted_bytes(std::string_view text)
{
    if (editing.mode == char_mode)
        return std::vector<std::uint8_t>(text.begin(), text.end());
    std::optional<std::vector<std::uint8_t>> bytes = parse_hex_paste(text);
    if (!bytes)
        show_bar_note(" Not hex bytes: nothing pasted.");
    return bytes;
}

// The cursor where typing count bytes from offset on would have left it: on the byte
// after them, or on the file's last byte when they end the file; the page scrolled by
// whole lines, as typing past its last byte scrolls it, until that byte is on it.
void place_cursor_after(FileOffset offset, FileOffset count)
{
    FileOffset target = std::min(offset + count, document.file_length - 1);
    FileOffset base = page.page_base;
    auto bytes_on_page = static_cast<FileOffset>(page_bytes());
    if (target >= base + bytes_on_page)
        base = target - target % line_bytes - (bytes_on_page - line_bytes);
    if (base != page.page_base)
        show_page(base);
    page.cursor_index = static_cast<std::int16_t>(target - base);
    refresh_cursor();
}

}  // namespace

void paste_from_terminal(std::string_view text)
{
    if (!editing.enabled) {
        show_bar_note(startup.read_only ? " Opened read-only (-r): editing is off."
                                        : " Editing is off: Alt+E (F8) turns it on.");
        return;
    }
    std::optional<std::vector<std::uint8_t>> bytes = pasted_bytes(text);
    if (!bytes || bytes->empty())
        return;
    FileOffset offset = cursor_file_offset();
    RunResult result = write_bytes_shown(offset, *bytes);
    switch (result.outcome) {
    case RunOutcome::done: place_cursor_after(offset, bytes->size()); break;
    case RunOutcome::list_full: show_bar_note(list_full_note(result, "The paste").c_str()); break;
    case RunOutcome::past_end: show_bar_note(" The paste runs past the end of the file."); break;
    }
}

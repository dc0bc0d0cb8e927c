/*
 * Turns text pasted in the terminal into bytes for the pane that has the cursor and hands them to
 * paste_bytes.
 */
#include "editor/terminal_paste.h"

#include <optional>
#include <vector>

#include "editor/hex_paste.h"
#include "editor/paste.h"
#include "window/command_bar.h"
#include "window/compare_view.h"
#include "window/edit_state.h"

void paste_from_terminal(std::string_view text)
{
    if (refused_while_other_shows() || !editing_on_or_say_so())
        return;
    if (editing.mode == char_mode) {
        std::vector<std::uint8_t> bytes(text.begin(), text.end());
        paste_bytes(bytes);
        return;
    }
    std::optional<std::vector<std::uint8_t>> bytes = parse_hex_paste(text);
    // One part that doesn't parse turns the whole text down, before any byte is changed.
    if (!bytes) {
        show_bar_note(" Not hex bytes: nothing pasted.");
        return;
    }
    paste_bytes(*bytes);
}

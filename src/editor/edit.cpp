#include "editor/edit.h"

#include <array>

#include "console/attr.h"
#include "console/hex.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/text.h"
#include "editor/startup.h"
#include "window/command_bar.h"
#include "window/compare_view.h"
#include "window/cursor.h"
#include "window/edit_state.h"
#include "window/geometry.h"
#include "window/page.h"
#include "window/render.h"

namespace {

// The scan codes of the keys that type a character: the main rows of letters, digits and
// punctuation, and the keypad's digits, '.', '-' and '+'.
bool types_character(std::uint8_t scan)
{
    return (scan >= 0x02 && scan <= 0x0D) || (scan >= 0x10 && scan <= 0x1B) || (scan >= 0x1E && scan <= 0x29) ||
           (scan >= 0x2B && scan <= 0x35) || (scan >= 0x47 && scan <= 0x53);
}

// A byte that has an entry, or lies in a pending run, always takes edits; a new byte
// needs a free entry, and with the list full the bar says so, since typing would
// otherwise just do nothing. The high digit of a new byte makes its entry, or leaves the
// list as it was when it kept the byte's value, so the low digit always finds an entry
// or room for one. A character of several bytes needs an entry for each of them that
// has none.
bool entry_available(FileOffset count = 1)
{
    std::uint32_t needed = 0;
    for (FileOffset i = 0; i < count; ++i)
        needed += needs_entry(cursor_file_offset() + i) ? 1 : 0;
    if (change_count() + needed <= change_limit)
        return true;
    show_list_full();
    return false;
}

}  // namespace

void show_editing_off_note()
{
    show_bar_note(startup.read_only ? " Opened read-only (-r): editing is off."
                                    : " Editing is off: Alt+E (F8) turns it on.");
}

void show_list_full()
{
    CursorPlace place = cursor_place();
    show_bar_message(" The change list is full: save (Alt+S) or discard (Alt+A) to change more bytes.",
                     " Press Any Key To Continue.");
    draw_command_bar();
    put_cursor_back(place);
}

KeyCheck check_hex_key(KeyWord key)
{
    return is_hex_digit(key_char(key)) ? KeyCheck::accepted : KeyCheck::refused;
}

KeyCheck check_char_key(KeyWord key)
{
    // Keys without a character come first: the others are only ever accepted.
    if (key_char(key) == 0)
        return KeyCheck::refused;
    std::uint8_t scan = key_scan(key);
    if (scan == 0 || types_character(scan))
        return KeyCheck::accepted;
    if (key == key_keypad_star || key == key_space)
        return KeyCheck::accepted;
    return KeyCheck::refused;
}

void record_change(std::uint8_t value)
{
    apply_edit(cursor_file_offset(), page.buffer[page.cursor_index], value);
}

int edit_hex_digit(KeyWord key)
{
    if (!entry_available())
        return 0;
    int digit = hex_digit_value(key_char(key));
    std::uint8_t old = page.buffer[page.cursor_index];
    set_cursor_shape(cursor_hidden);
    if (editing.next_digit == high_digit) {
        auto value = static_cast<std::uint8_t>(digit << 4 | (old & 0x0F));
        editing.next_digit = low_digit;
        start_step();
        record_change(value);
        // Judged at once, as the byte may be left half typed: a high digit that leaves
        // it at its file's value makes no entry and nothing to save or take back.
        finish_step();
        draw_byte(page.cursor_index, value, page_byte_look(page.cursor_index, value, byte_pending(cursor_file_offset())));
        page.buffer[page.cursor_index] = value;
        show_change_status();
        go_to(digit_column(page.cursor_index) + 1, pane_row(page.cursor_index));
        set_cursor_shape(cursor_block);
        return 0;
    }
    auto value = static_cast<std::uint8_t>((old & 0xF0) | digit);
    // The high digit opened the step (and made the entry, unless it left the byte as it
    // was); record_change completes both, and the byte is judged whole: back at its old
    // value it loses its entry.
    record_change(value);
    finish_step();
    draw_byte(page.cursor_index, value, page_byte_look(page.cursor_index, value, byte_pending(cursor_file_offset())));
    page.buffer[page.cursor_index] = value;
    advance_after_edit();
    return 0;
}

namespace {

// One byte of a typed character, judged as it goes in. A changed byte is drawn by the
// highlight's removal in refresh_cursor, or by the render of a scrolled page; one typed
// back to its old value is drawn here, as the removal redraws only the digits of an
// unchanged byte.
void type_character_byte(std::uint8_t value)
{
    record_change(value);
    finish_step();
    if (!byte_pending(cursor_file_offset()))
        draw_byte(page.cursor_index, value, page_byte_look(page.cursor_index, value, false));
    page.buffer[page.cursor_index] = value;
    advance_after_edit();
}

}  // namespace

void edit_character(KeyWord key)
{
    // A character typed as UTF-8 goes in whole or not at all: all its bytes before the
    // file's end, each with an entry, and one step takes them back.
    std::array<std::uint8_t, 4> bytes{};
    std::size_t count = read_character_bytes(key, bytes.data());
    if (page.cursor_index + count > static_cast<std::size_t>(page.page_length + page.lookahead_length) ||
        !entry_available(count))
        return;
    start_step();
    for (std::size_t i = 0; i < count; ++i)
        type_character_byte(bytes[i]);
}

void advance_after_edit()
{
    if (!page.at_eof && page.cursor_index == last_page_index()) {
        page.cursor_index = last_line_index();
        show_page(page.page_base + line_bytes);
        refresh_cursor();
        return;
    }
    if (page.cursor_index + 1 < page.page_length)
        ++page.cursor_index;
    refresh_cursor();
}

#include "editor/shift.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "console/attr.h"
#include "console/screen.h"
#include "console/text.h"
#include "document/other_file.h"
#include "editor/compare.h"
#include "editor/loop.h"
#include "editor/startup.h"
#include "entry/goto.h"
#include "entry/shift_field.h"
#include "search/shift_finder.h"
#include "window/command_bar.h"
#include "window/compare_view.h"
#include "window/cursor.h"
#include "window/geometry.h"
#include "window/offset_text.h"
#include "window/page.h"
#include "window/render.h"

namespace {

// The shifts the finder tries on either side of the current one.
constexpr std::int64_t finder_reach = 4096;

// S with the step added, or S itself where that leaves the 64-bit range.
std::int64_t stepped(std::int64_t shift, std::int64_t step)
{
    std::int64_t result = 0;
    return __builtin_add_overflow(shift, step, &result) ? shift : result;
}

// The same, stopping at the range's end instead.
std::int64_t stepped_to_end(std::int64_t shift, std::int64_t step)
{
    std::int64_t result = 0;
    if (!__builtin_add_overflow(shift, step, &result))
        return result;
    return step > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

// The new shift on the page, which doesn't move, the cursor on FILE's same byte.
void take_shift(std::int64_t shift)
{
    other_file.shift = shift;
    show_page(page.page_base);
    refresh_cursor();
}

void say_shift()
{
    std::string note = " Shift: " + shift_text(other_file.shift) + ".";
    show_bar_note(note.c_str());
}

void shift_by(std::int64_t step, void (*move)())
{
    if (!comparing()) {
        move();
        return;
    }
    take_shift(stepped(other_file.shift, step));
    say_shift();
}

}  // namespace

void shift_right() { shift_by(1, move_right); }
void shift_left() { shift_by(-1, move_left); }
void shift_down() { shift_by(16, move_down); }
void shift_up() { shift_by(-16, move_up); }

void ask_for_shift()
{
    if (!compared_or_say_so())
        return;
    CursorPlace place = cursor_place();
    ShiftAnswer answer = enter_shift();
    draw_command_bar();
    put_cursor_back(place);
    if (answer.entry == ShiftEntry::refused)
        show_bar_note(" Not a shift: type a signed number, as 12, -12, 0x1C or -1Ch.");
    if (answer.entry != ShiftEntry::given)
        return;
    take_shift(answer.shift);
    say_shift();
}

void find_best_shift()
{
    if (!compared_or_say_so())
        return;
    // The window: FILE's bytes from the cursor on, as many as the page holds, the
    // changes laid over them.
    std::vector<std::uint8_t> window(static_cast<std::size_t>(page_bytes()));
    window.resize(read_at_cursor(window.data(), window.size()));
    std::int64_t shift = other_file.shift;
    std::int64_t low = stepped_to_end(shift, -finder_reach);
    std::int64_t high = stepped_to_end(shift, finder_reach);
    auto shifts = static_cast<std::size_t>(static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low)) + 1;
    // OTHER's bytes from the window's start under the lowest shift to its end under the
    // highest.
    std::vector<std::uint8_t> other(shifts - 1 + window.size());
    OtherMet met;
    std::int64_t position = 0;
    if (!__builtin_add_overflow(static_cast<std::int64_t>(cursor_file_offset()), low, &position))
        met = read_other_from(position, other.data(), other.size());
    std::vector<std::uint32_t> counts = count_agreements(window, other, met.from, met.to, shifts);
    auto current = static_cast<std::size_t>(static_cast<std::uint64_t>(shift) - static_cast<std::uint64_t>(low));
    ShiftPick pick = pick_shift(counts, current, static_cast<std::uint32_t>(window.size() / 16));
    if (2 * static_cast<std::uint64_t>(pick.count) <= window.size()) {
        show_bar_note(" No shift makes the bytes agree.");
        return;
    }
    take_shift(static_cast<std::int64_t>(static_cast<std::uint64_t>(low) + pick.index));
    char note[96];
    std::snprintf(note, sizeof note, " Best shift %s: %u of %zu bytes equal.", shift_text(other_file.shift).c_str(),
                  pick.count, window.size());
    show_bar_note(note);
}

void toggle_stacked_view()
{
    if (!compared_or_say_so())
        return;
    if (compare_view.stacked) {
        // The single view from the same first line: the cursor's byte stays on the page.
        compare_view.stacked = false;
        set_attr(attr_frame);
        clear_rect(1, first_pane_row, screen_columns, last_pane_row());
        show_page(page.page_base);
        refresh_cursor();
        return;
    }
    FileOffset cursor = cursor_file_offset();
    bool was_showing_other = compare_view.showing_other;
    compare_view.showing_other = false;
    compare_view.stacked = true;
    show_file_offset(cursor);
    if (was_showing_other) {
        draw_name_line();
        draw_size_line();
        refresh_cursor();
    }
}

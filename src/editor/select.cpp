/*
 * Turns the selection's keys into calls on the window's selection, which holds all the state.
 * selecting_move has to run before the move itself: it starts the selection at the cursor's old
 * place and returns the plain key, which the caller still carries out.
 */
#include "editor/select.h"

#include "window/command_bar.h"
#include "window/page.h"
#include "window/selection.h"

namespace {

struct ShiftMove {
    KeyWord shifted;
    KeyWord plain;
};

constexpr ShiftMove shift_moves[] = {
    {key_shift_up, key_up},           {key_shift_down, key_down},           {key_shift_left, key_left},
    {key_shift_right, key_right},     {key_shift_page_up, key_page_up},     {key_shift_page_down, key_page_down},
    {key_shift_home, key_home},       {key_shift_end, key_end},
};

void start_at_cursor()
{
    start_selection(cursor_file_offset());
    show_bar_note(" Selecting: move to extend; Alt+W copies, Alt+L fills; Esc ends.");
}

}  // namespace

// A fixed selection (a drag's) is done with: Alt+K starts another from the cursor.
void toggle_selection()
{
    if (selection_grows())
        end_selection();
    else
        start_at_cursor();
}

KeyWord selecting_move(KeyWord key)
{
    for (const ShiftMove& move : shift_moves) {
        if (move.shifted != key)
            continue;
        // While a selection grows its start stays put, so repeated Shift moves extend the same
        // one.
        if (!selection_grows())
            start_at_cursor();
        return move.plain;
    }
    return key;
}

bool end_selection_on_esc()
{
    if (!selection_active())
        return false;
    end_selection();
    return true;
}

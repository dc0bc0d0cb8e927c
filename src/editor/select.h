// The selection's keys in the command loop: Alt+K starts one at the cursor or ends it,
// Shift with a moving key starts one when there is none and then moves, Esc ends it.
// The selection itself, and its looks, are the window's (window/selection.h).
#pragma once
#include "console/keys.h"

// Alt+K.
void toggle_selection();
// The move a key stands for: Shift with a moving key starts a selection when there is
// none, and gives the plain key; any other key is itself.
KeyWord selecting_move(KeyWord key);
// Esc with a selection ends it (true); without one it leaves as before (false).
bool end_selection_on_esc();

// The shift of a compare (qob -d FILE OTHER), which lines OTHER's byte i + S up with
// FILE's byte i: Alt+Right/Left by one, Alt+Down/Up by 16, Alt+I typed in, Alt+= the
// best near it; and Alt+2's stacked view of both files. Without a file to compare the
// arrows with Alt move as the plain arrows do, and the others say there is nothing to
// compare.
#pragma once

void shift_right();
void shift_left();
void shift_down();
void shift_up();
void ask_for_shift();
void find_best_shift();
void toggle_stacked_view();

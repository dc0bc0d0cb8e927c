// Saving the change list into the file after a question, and discarding it.
#pragma once

// save_changes's result when Esc at the way-out question sent the user back to the editor.
inline constexpr int save_back = 2;

// Asks, then writes every entry's newest byte at its offset and empties the list: 0 when
// saved or declined, 1 when the save failed, which keeps every entry. leaving: the
// question asked on the way out, where Esc gives save_back and keeps everything.
int save_changes(bool leaving = false);
// Empties the list without asking and shows the file's own bytes again.
void discard_changes();

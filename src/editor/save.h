// Saving the change list into the file after a question, and discarding it.
#pragma once

// Asks, then writes every entry's newest byte at its offset and empties the list: 0 when
// saved or declined, 1 when the save failed, which keeps every entry.
int save_changes();
// Empties the list without asking and shows the file's own bytes again.
void discard_changes();

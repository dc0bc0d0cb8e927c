// Saving the change list into the file after a question, and discarding it.
#pragma once

// How a save_changes ended.
enum class SaveOutcome : int {
    done = 0,    // saved, or declined
    failed = 1,  // every entry kept
    back = 2,    // Esc at the way-out question: back to the editor, everything kept
};

// Asks, then writes every entry's newest byte at its offset and empties the list.
// leaving: the question asked on the way out, where Esc goes back.
SaveOutcome save_changes(bool leaving = false);
// Empties the list without asking and shows the file's own bytes again.
void discard_changes();

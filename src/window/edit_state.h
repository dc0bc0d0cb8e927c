// The editing state the window shows: whether editing is on (the command bar's selected
// word), the pane that takes edits (where the cursor highlight goes) and whether the
// cursor byte's high digit was typed (where the hardware cursor stands). The editor
// changes it; the window only reads it, and drops the typed high digit when the cursor
// is drawn again.
#pragma once
#include <cstdint>

struct EditorState {
    std::int16_t edit_enabled = 0;
    std::int16_t edit_mode = 0;  // 0: hexadecimal field, 1: character field
    // 1 while a one-line note stands over row 23 of the command bar; the next key puts
    // the bar back.
    std::int16_t bar_note_shown = 0;
};

extern EditorState editor;

struct EditState {
    // 1 after the high digit of the cursor byte was typed, 0 otherwise.
    std::int16_t nibble_state = 0;
};

extern EditState edit;

// The editing state the window shows: whether editing is on (the command bar's selected
// word), the pane that takes edits (the cursor highlight stands in the other one) and
// which digit of the cursor byte the next hexadecimal digit types (where the hardware
// cursor stands). The editor changes it; the window reads it, and a cursor drawn again
// starts at the high digit.
#pragma once
#include <cstdint>

enum EditMode : std::int16_t { hex_mode = 0, char_mode = 1 };
enum NextDigit : std::int16_t { high_digit = 0, low_digit = 1 };

struct EditingState {
    bool enabled = false;
    EditMode mode = hex_mode;
    NextDigit next_digit = high_digit;
};

extern EditingState editing;

// A one-line field on the command bar's upper row: a prompt, then the line, with the
// editing keys of every field. Enter gives the line, Esc gives none.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "console/line_editor.h"

struct BarField {
    std::string_view prompt;
    std::size_t capacity = 0;             // the most characters the line holds
    CharFilter takes = not_control_char;  // the characters typed into the line
    bool empty_given = true;              // false: Enter on an empty line waits on
};

// Runs the field; a line longer than the room after the prompt scrolls to keep the cursor
// in view. Leaves the bar's upper row drawn over, the caller puts it back.
std::optional<std::string> enter_bar_field(const BarField& field);

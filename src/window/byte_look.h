// The look of a byte's cells in the panes, decided from the states the byte is in, and
// nowhere else: the render, the cursor's highlight, an edited byte and a found match all
// ask byte_look. Each state is a bit of ByteStates; byte_looks is the precedence, highest
// first, and a byte takes the look of the first row whose states it all has. The last
// row has no state and holds for every byte.
//
// A new state is a new bit, a row at its place in byte_looks (a look below all others
// goes just above the last row) and a line in page_byte_states that finds it. Touches
// nothing but its arguments.
#pragma once
#include <array>
#include <cstdint>

#include "console/attr.h"

using ByteStates = std::uint32_t;

inline constexpr ByteStates state_none = 0;
inline constexpr ByteStates state_changed = 1U << 0;   // a pending change
inline constexpr ByteStates state_differs = 1U << 1;   // OTHER has another byte there, or none
inline constexpr ByteStates state_found = 1U << 2;     // part of the match shown
inline constexpr ByteStates state_selected = 1U << 3;  // inside the selection
inline constexpr ByteStates state_cursor = 1U << 4;    // the highlighted cell of the cursor byte
// The byte's class, while Alt+Z colours the bytes by class (window/byte_classes.h).
inline constexpr ByteStates state_class_00 = 1U << 5;
inline constexpr ByteStates state_class_text = 1U << 6;     // 21-7E
inline constexpr ByteStates state_class_space = 1U << 7;    // 09-0D, 20
inline constexpr ByteStates state_class_control = 1U << 8;  // 01-08, 0E-1F, 7F
inline constexpr ByteStates state_class_high = 1U << 9;     // 80-FE
inline constexpr ByteStates state_class_ff = 1U << 10;
inline constexpr ByteStates state_marked = 1U << 11;   // inside a mark of the file

struct LookRow {
    ByteStates states;
    TextAttr look;
};

inline constexpr std::array byte_looks{
    LookRow{state_cursor, attr_highlight},
    // A selected byte keeps telling a changed or found one from a plain one.
    LookRow{state_selected | state_changed, attr_selection_changed},
    LookRow{state_selected | state_found, attr_selection_changed},
    LookRow{state_selected, attr_selection},
    LookRow{state_found, attr_changed},
    LookRow{state_changed | state_differs, attr_changed_differs},
    LookRow{state_differs, attr_differs},
    LookRow{state_changed, attr_changed},
    // A mark over the classes: they colour every byte, and would hide it.
    LookRow{state_marked, attr_marked},
    // The classes, below every state: a foreground of the class's on the bytes' blue.
    LookRow{state_class_00, 0x18},       // dark grey
    LookRow{state_class_text, 0x1B},     // light cyan
    LookRow{state_class_space, 0x1A},    // light green
    LookRow{state_class_control, 0x1D},  // light magenta
    LookRow{state_class_high, 0x1E},     // yellow
    LookRow{state_class_ff, 0x1C},       // light red
    LookRow{state_none, attr_byte},
};

static_assert(byte_looks.back().states == state_none, "every byte finds a row");

[[nodiscard]] constexpr TextAttr byte_look(ByteStates states)
{
    for (const LookRow& row : byte_looks)
        if ((states & row.states) == row.states)
            return row.look;
    return attr_byte;
}

// A mouse report as the terminal gives it, in screen cells: what the button did and
// where. The platform decodes it; the editor turns it into a cursor move.
#pragma once
#include <cstdint>

enum class MouseAction : std::uint8_t {
    press,       // a button went down
    release,     // a button came up
    drag,        // the pointer moved with a button held
    wheel_up,    // one notch of the wheel, away from the user
    wheel_down,  // one notch towards the user
};

enum class MouseButton : std::uint8_t { left = 0, middle = 1, right = 2, none = 3 };

struct MouseEvent {
    MouseAction action = MouseAction::press;
    MouseButton button = MouseButton::left;
    int column = 0;  // 0-based, as the in-memory screen counts
    int row = 0;

    friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

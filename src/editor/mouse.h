// The mouse in the command loop: a click on a byte in either pane puts the cursor there
// and the edit mode on that pane; a drag selects from the byte pressed to the byte the
// pointer is on (with a selection already there, it moves the selection's cursor end,
// as every move does); a wheel notch moves three lines, as three Up or Down presses.
#pragma once
#include "console/mouse.h"
#include "document/document.h"

// The press a drag goes on from; forgotten at the release and with the file.
struct MouseDragState {
    bool held = false;
    FileOffset pressed_at = 0;
};

extern MouseDragState mouse_drag;

void handle_mouse(const MouseEvent& event);

// The mouse in the command loop: a click on a byte in either pane puts the cursor there
// and the edit mode on that pane; a drag selects from the byte pressed to the byte the
// pointer is on, and the release fixes that selection as it is (with a selection of
// Alt+K or Shift already there, the drag moves its cursor end, as every move does); a
// wheel notch moves three lines, as three Up or Down presses.
#pragma once
#include "console/mouse.h"
#include "document/document.h"

// The press a drag goes on from; forgotten at the release and with the file.
struct MouseDragState {
    bool held = false;
    FileOffset pressed_at = 0;
    bool selecting = false;  // this drag made the selection, which its release fixes
};

extern MouseDragState mouse_drag;

void handle_mouse(const MouseEvent& event);

// The cursor byte's highlight in the pane that is not edited, the hardware cursor in the
// pane that is, and the change status of the cursor byte (columns 65-75 of rows 1-2).
#pragma once
#include <cstdint>

#include "window/geometry.h"
#include "window/page.h"

struct HighlightState {
    int highlight_index = 0;
    // Column of the highlight drawn last: a char_column (65-80) when drawn in the
    // hexadecimal mode, a digit_column (17-62) in the character mode; 0 for none.
    int highlight_column = 0;
    int highlight_row = 0;
};

extern HighlightState highlight;

void refresh_cursor();
// Alt+M: the other pane takes edits. The highlight moves to the other pane, the old one
// shown as its byte again.
void toggle_edit_mode();
// "Byte Change" with the old and new value when the cursor byte has an entry, else blanks.
void show_change_status();
// Holds cursor_index inside the page: on its last byte when the page is shorter than the
// index (a short last page, or a file another program shortened), on 0 when it is empty.
void keep_cursor_in_page();
// Callers that redraw the panes forget the old highlight, which the render overwrote.
void forget_highlight();

// Where the hardware cursor stood before something opened over the page, to put it back
// when that closes. Should the screen's height change meanwhile (even to change back), a
// cursor on the bar or the name line goes to the same place on the new bottom rows, and
// one on the page to its byte, wherever the page laid out again put it.
struct CursorPlace {
    int column = 1;
    int row = 1;
    int rows = 0;  // the screen's rows then
    FileOffset page_base = 0;  // and the page's first byte
};
CursorPlace cursor_place();
void put_cursor_back(const CursorPlace& place);

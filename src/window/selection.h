// The selection: a range of the file's bytes from an anchor to the cursor, both ends
// included. The anchor stays where the selection started; the other end is the cursor
// itself, so every move of the cursor (keys, go to, a match, the mouse) moves that end
// and nothing has to follow it. A selection a drag made is complete at the release: it
// is fixed there, its other end an offset of its own, and moves leave it as it is.
// Nothing here reads the file: a selection of the whole file costs two offsets until a
// command asks for its bytes.
//
// Calls, for the editor's keys and the mouse alike:
//   start_selection(anchor)  a selection from anchor to the cursor (Alt+K, Shift+move,
//                            a mouse press: the anchor where the press was)
//   fix_selection()          its other end fixed where the cursor is (a drag's release)
//   end_selection()          none any more (Alt+K again, Esc, another file)
//   selection_range()        its first and last offset, or none
//   is_selected(offset)      whether a byte is in it, for the looks
// The window draws it through page_byte_states and refresh_selection.
#pragma once
#include <optional>
#include <string>

#include "document/document.h"

struct SelectionState {
    bool active = false;
    FileOffset anchor = 0;
    bool fixed = false;  // the other end is fixed_end, not the cursor
    FileOffset fixed_end = 0;
    // The range last drawn on the page, so that a move redraws the panes only when the
    // selected bytes there changed.
    bool drawn = false;
    FileOffset drawn_first = 0;
    FileOffset drawn_last = 0;
};

extern SelectionState selection;

// The bytes first to last, both included.
struct ByteRange {
    FileOffset first = 0;
    FileOffset last = 0;
    [[nodiscard]] FileOffset length() const { return last - first + 1; }
};

void start_selection(FileOffset anchor);
void fix_selection();
void end_selection();
[[nodiscard]] bool selection_active();
// Whether there is a selection that the cursor's moves extend (not a fixed one).
[[nodiscard]] bool selection_grows();
// The selection's range, from the anchor to the cursor in file order, or none.
[[nodiscard]] std::optional<ByteRange> selection_range();
[[nodiscard]] bool is_selected(FileOffset offset);

// The window title's words for it: ", 256 bytes selected", ", 1 byte selected", or
// nothing without a selection.
[[nodiscard]] std::string selected_count_text();

// Draws the panes again when the selected bytes on the page differ from those drawn
// last (a move that extended or shrank the selection, one started or ended), and the
// cursor with them. Called after each command; does nothing while they are the same.
void refresh_selection();
// The render's record of the selected bytes it drew.
void note_selection_drawn();

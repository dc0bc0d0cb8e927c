// The page of the compared file beside the document's: the bytes of OTHER that the
// page's bytes meet (at their offsets plus the shift), read with the page, and which of
// the two the panes show (Tab), or whether both show (Alt+2). A byte of the document's
// page differs when OTHER has another byte there or none; the looks of the panes come
// from that, whichever file shows. Without a file to compare nothing differs
// and every look is the one the page has always had.
#pragma once
#include <cstdint>
#include <vector>

#include "console/attr.h"
#include "window/byte_look.h"
#include "window/page.h"

struct CompareViewState {
    std::vector<std::uint8_t> other_bytes;  // as long as the page
    int other_length = 0;  // one past OTHER's last byte on the page
    int other_from = 0;    // OTHER's first byte on the page
    bool showing_other = false;
    bool stacked = false;  // Alt+2: FILE's lines above, OTHER's below
};

extern CompareViewState compare_view;

// Reads OTHER's bytes of the page at base; load_page calls it in its read pass.
void load_other_page(FileOffset base);
// The length of the file the panes show, as the size line gives it.
FileOffset shown_file_length();
// Whether OTHER has a byte that the page's byte at index meets.
inline bool other_has(int index) { return index >= compare_view.other_from && index < compare_view.other_length; }
// Whether the document's byte at the page index, if it were value, would differ from
// OTHER's.
bool differs_at(int index, std::uint8_t value);
inline bool differs_at(int index) { return differs_at(index, page.buffer[index]); }
// The states of the document's byte at index holding value, as byte_look takes them:
// changed, differing from OTHER's, selected, marked. A page index past the page's end
// has none.
ByteStates page_byte_states(int index, std::uint8_t value, bool changed);
// The same for the byte at index as the page holds it now, its change looked up.
ByteStates page_byte_states(int index);
// Their looks.
TextAttr page_byte_look(int index, std::uint8_t value, bool changed);
TextAttr page_byte_look(int index);
// What the cells of the byte at index show: the document's byte, or OTHER's while OTHER
// shows. Outside OTHER the digits are blank and the glyph a blank. Past the end of the
// page, where the cursor rests on an empty page, the buffer may still hold the last page's
// byte: the digits are blank there and the glyph byte 0, as on an empty file.
struct ShownByte {
    bool blank = false;  // no digits
    std::uint8_t value = 0;  // the glyph's byte
};
ShownByte shown_byte(int index);

// While OTHER shows, FILE's pending bytes stay as they are: the panes would hide the
// change, and a save would write bytes the user never saw. Every command that changes
// them (typing, a paste, a fill, Alt+O, undo and redo, a discard, and every one to come)
// asks this first: true, with the note on the bar, when it refuses.
[[nodiscard]] bool refused_while_other_shows();

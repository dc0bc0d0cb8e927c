// The calculator box over the panes (columns 3-78, rows 3-22, to row 27 on a screen of 30
// rows or more): an expression line whose value is shown live in hexadecimal, decimal,
// octal, binary and as a glyph, and the byte inspector's readings of the bytes at the
// cursor, pending changes laid over them. Enter goes to the value as a file offset, '='
// puts the value on the line, Esc closes; every cell the box covered is put back.
//
// Down from the line puts a highlight on the inspector's cells; on a cell Enter or a
// digit opens a field, and Enter there writes the typed value's bytes at the cursor in
// the cell's type and byte order. The box draws and reads; the editor that opens it
// says whether an edit may go in and does the write.
#pragma once
#include <cstdint>
#include <functional>
#include <span>

#include "document/document.h"

struct ValueWriter {
    // Whether an edit may go in now; when not, it has shown the note that says why.
    std::function<bool()> may_edit;
    // Writes the bytes from offset on as one undo step and shows the page with them;
    // when it is refused it changes nothing, shows the note that says why and returns
    // false.
    std::function<bool(FileOffset offset, std::span<const std::uint8_t> bytes)> write;
};

void show_calculator(const ValueWriter& writer);

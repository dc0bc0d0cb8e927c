// A value typed on a cell of the byte inspector turned into the bytes it writes there:
// integers in decimal or after 0x, floats as strtod reads them in the C locale, dates as
// "YYYY-MM-DD HH:MM:SS", GUIDs as Windows shows them. A text that gives no bytes gives
// the note that says why, as the bar shows it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "entry/inspector.h"

struct ValueBytes {
    std::vector<std::uint8_t> bytes;  // the type's width of them, in the order asked for
    std::string note;                 // empty when there are bytes
};

ValueBytes value_bytes(const CellType& type, ByteOrder order, const std::string& text);

// " A u32 needs 4 bytes: the file ends 2 bytes after the cursor." for a file that holds
// available bytes from the cursor on (the cursor's own counted).
std::string short_file_note(const CellType& type, std::size_t available);

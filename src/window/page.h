// The 320-byte page shown of the document. Page indexes are 0-319, line k of the page
// holding indexes 16k to 16k+15.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "document/document.h"

inline constexpr int page_bytes = 320;
inline constexpr int line_bytes = 16;
// Bytes past the page that a search compares for a 20-byte pattern starting at 303.
inline constexpr int page_lookahead = 3;

struct PageState {
    // The page, plus the bytes that follow it in the file (with the changes laid over
    // them) so that a search can compare a pattern that runs past index 319.
    std::array<std::uint8_t, page_bytes + page_lookahead> buffer{};
    FileOffset page_base = 0;
    std::int16_t page_length = 0;
    std::int16_t lookahead_length = 0;
    bool at_eof = false;  // no byte of the file lies past the page
    std::int16_t cursor_index = 0;
};

extern PageState page;

// The file offset of the byte under the cursor.
inline FileOffset cursor_file_offset() { return page.page_base + static_cast<FileOffset>(page.cursor_index); }
// Reads up to count bytes from the cursor on as the screen shows them (the changes laid
// over them); returns how many the file holds there.
std::size_t read_at_cursor(std::uint8_t* bytes, std::size_t count);

void load_page(FileOffset offset);

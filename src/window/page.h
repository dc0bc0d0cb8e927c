// The page shown of the document: a line of 16 bytes for every row the screen has
// between its two header rows and the command bar, 20 lines (320 bytes) on a screen of
// 25 rows. Page indexes run from 0, line k of the page holding indexes 16k to 16k+15.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/screen.h"
#include "document/document.h"

inline constexpr int line_bytes = 16;
// The rows of the screen that are not the page's: the two header rows above it, the
// command bar's two rows and the name line below it.
inline constexpr int rows_beside_page = 5;
// The page's lines in the single view (20 on 25 rows); the stacked view of a compare
// (Alt+2) gives each file (L - 1) / 2 of them, FILE's being the page.
inline int single_view_lines() { return screen_rows() - rows_beside_page; }
int page_lines();
inline int page_bytes() { return page_lines() * line_bytes; }
// The lines above the cursor's a go-to leaves on the page, fewer near the file's start.
int context_lines();
// Bytes past the page that a search compares for a 20-byte pattern starting 17 bytes
// before the page's end.
inline constexpr int page_lookahead = 3;

struct PageState {
    // The page, plus the bytes that follow it in the file (with the changes laid over
    // them) so that a search can compare a pattern that runs past the page's last index.
    std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(static_cast<std::size_t>((least_screen_rows - rows_beside_page) * line_bytes + page_lookahead));
    FileOffset page_base = 0;
    int page_length = 0;
    int lookahead_length = 0;
    bool at_eof = false;  // no byte of the file lies past the page
    int cursor_index = 0;
};

extern PageState page;

// The file offset of the byte under the cursor.
inline FileOffset cursor_file_offset() { return page.page_base + static_cast<FileOffset>(page.cursor_index); }
// Reads up to count bytes from the cursor on as the screen shows them (the changes laid
// over them); returns how many the file holds there.
std::size_t read_at_cursor(std::uint8_t* bytes, std::size_t count);

void load_page(FileOffset offset);

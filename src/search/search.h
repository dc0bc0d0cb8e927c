// The search run: finds every occurrence of a pattern of 1 to 20 bytes in increasing
// order of offset and shows them one at a time; Alt+R continues where it stopped.
//
// The file is searched in windows a page long at offsets a page less 16 bytes apart (on
// 25 rows windows of up to 320 bytes at offsets 0, 304, 608, ...): a window that does
// not reach the end of the file tests its first starts up to the next window (0-303),
// the last one the starts from which the whole pattern fits. search_window_offset and search_index
// name the next start to test in those terms; the scan itself reads large blocks and
// works out the window of each match from its offset.
#pragma once
#include <cstdint>

#include "search/pattern.h"
#include "window/page.h"

struct SearchState {
    // The run's pattern and rule, which Alt+R goes on with; length 0 before the first.
    Pattern search_pattern;
    FileOffset search_window_offset = 0;
    std::uint32_t search_index = 0;
    std::uint64_t found_count = 0;
    FileOffset saved_page_base = 0;
    // The last pattern given to Alt+F, Alt+N or Alt+P: the one Alt+N and Alt+P look for;
    // length 0 before the first.
    Pattern last_pattern;
};

extern SearchState search;

// A search window's length, and the distance from one window to the next.
inline std::uint64_t window_bytes() { return static_cast<std::uint64_t>(page_bytes()); }
inline std::uint64_t window_step() { return window_bytes() - line_bytes; }

// Asks for a pattern (a longer one than the file refused) and runs the search from the
// start of the file; the pattern becomes the last one given.
void start_search();
// The search with the state's pattern from the state's position on.
int run_search();
// The bar on the command bar's upper row for the window at search_window_offset: 50 cells of two percent each.
void draw_progress();
// Highlights the match at search_index of the page just drawn and waits for Enter (0) or
// Esc (1).
int show_match();

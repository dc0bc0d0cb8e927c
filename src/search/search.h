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
#include <array>
#include <cstdint>

#include "window/page.h"

struct SearchState {
    std::array<std::uint8_t, 20> search_pattern{};
    std::uint16_t pattern_length = 0;
    std::uint16_t case_insensitive = 0;
    FileOffset search_window_offset = 0;
    std::uint32_t search_index = 0;
    std::uint64_t found_count = 0;
    FileOffset saved_page_base = 0;
    // The last pattern and case rule given to Alt+F, Alt+N or Alt+P: the one Alt+N and
    // Alt+P look for.
    std::array<std::uint8_t, 20> last_pattern{};
    std::uint16_t last_length = 0;
    bool last_case_insensitive = false;
};

extern SearchState search;

// A search window's length, and the distance from one window to the next.
inline std::uint64_t window_bytes() { return static_cast<std::uint64_t>(page_bytes()); }
inline std::uint64_t window_step() { return window_bytes() - line_bytes; }

// The pattern field and the case question on rows 23-24, the cursor put back after. True
// when both were answered: the pattern is then the last one given. A pattern longer than
// the file is refused when asked.
bool ask_pattern(bool longer_than_file_refused);
void start_search();
// How often a search polls the keyboard and redraws its progress bar at most.
inline constexpr std::uint64_t search_key_poll_ms = 10;
inline constexpr std::uint64_t search_progress_ms = 30;
// The keyboard polled during a search: the first key word waiting counts, the rest
// typed meanwhile are dropped. True when it was Esc.
bool esc_typed_meanwhile();
int run_search();
// The bar on row 23 for the window at search_window_offset: 50 cells of two percent each.
void draw_progress();
// The bar of 50 cells of two percent each on the row given, percent filled.
void draw_progress_bar(int percent, int row);
// Highlights the match at search_index of the page just drawn and waits for Enter (0) or
// Esc (1).
int show_match();

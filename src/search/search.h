// The search run: finds every occurrence of a pattern of 1 to 20 bytes in increasing
// order of offset and shows them one at a time; Alt+R continues where it stopped.
//
// The file is searched in windows of up to 320 bytes at offsets 0, 304, 608, ...: a
// window that does not reach the end of the file tests the starts 0-303, the last one
// the starts from which the whole pattern fits. search_window_offset and search_index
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
};

extern SearchState search;

inline constexpr std::uint32_t window_step = 304;

void start_search();
int run_search();
// The bar on row 23 for the window at search_window_offset: 50 cells of two percent each.
void draw_progress();
// Highlights the match at search_index of the page just drawn and waits for Enter (0) or
// Esc (1).
int show_match();

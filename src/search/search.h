// The search run: finds every occurrence of a pattern of 1 to 20 bytes in increasing
// order of offset and shows them one at a time; Alt+R continues where it stopped.
#pragma once
#include <array>
#include <cstdint>

struct SearchState {
    std::array<std::uint8_t, 20> search_pattern{};
    std::uint16_t pattern_length = 0;
    std::uint16_t case_insensitive = 0;
    std::uint32_t search_window_offset = 0;
    std::uint32_t search_index = 0;
    std::uint32_t found_count = 0;
    std::uint32_t saved_page_base = 0;
};

extern SearchState search;

void start_search();
int run_search();

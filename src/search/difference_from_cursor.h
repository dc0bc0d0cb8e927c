// Alt+D and Alt+Shift+D: the first byte of the next run of difference after the cursor's
// own run, or of the nearest run that starts before the cursor, wrapping round the file
// once. A scan that takes long shows the search's progress bar, and Esc stops it. The
// caller places the cursor and says what happened.
#pragma once
#include <cstdint>

#include "search/find_from_cursor.h"

enum class CompareOutcome {
    found,    // at offset, without wrapping round
    wrapped,  // at offset, past the end (before the start, backward) and round
    none,     // FILE has no byte that differs
    stopped,  // Esc: the cursor stays
};

struct CompareResult {
    CompareOutcome outcome = CompareOutcome::none;
    std::uint64_t offset = 0;
    std::uint64_t file_end = 0;  // one past FILE's last byte, as the scan took it
};

CompareResult find_difference_from_cursor(SearchDirection direction);

// Alt+N and Alt+P: the next match after the cursor, or the nearest before it, of the last
// pattern given, wrapping round the file once. The caller places the cursor and says
// what happened.
#pragma once
#include <cstdint>

enum class SearchDirection { forward, backward };

enum class FindOutcome {
    found,      // at offset, without wrapping round
    wrapped,    // at offset, past the end (before the start, backward) and round
    not_found,  // nowhere in the file
    stopped,    // Esc, during the search or at the pattern field: the cursor stays
};

struct FindResult {
    FindOutcome outcome = FindOutcome::not_found;
    std::uint64_t offset = 0;
};

// Asks for a pattern first when none was given yet. The bar is as it was after.
FindResult find_from_cursor(SearchDirection direction);

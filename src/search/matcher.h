// Finding a pattern of 1 to 20 bytes in a run of bytes, by either compare rule: bytes
// equal, or letters a-z and A-Z equal in either case (every other byte still equal), as
// upper_case folds them.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "search/pattern.h"

inline constexpr std::size_t no_match = static_cast<std::size_t>(-1);

struct PatternMatcher {
    std::array<std::uint8_t, max_pattern_length> pattern{};  // folded when case does not matter
    std::size_t length = 0;
    bool fold = false;
    // The first and last pattern bytes are tested 16 starts at a time: a byte b passes
    // when (b | mask) == value, mask being 0x20 for a letter under the folding rule.
    std::uint8_t first_mask = 0;
    std::uint8_t first_value = 0;
    std::uint8_t last_mask = 0;
    std::uint8_t last_value = 0;
};

PatternMatcher make_matcher(const Pattern& pattern);
// The first start below starts from which the whole pattern matches within the size bytes
// at bytes, or no_match.
std::size_t find_match(const PatternMatcher& matcher, const std::uint8_t* bytes, std::size_t size, std::size_t starts);
// The last start below starts from which the whole pattern matches within the size bytes
// at bytes, or no_match.
std::size_t find_last_match(const PatternMatcher& matcher, const std::uint8_t* bytes, std::size_t size,
                            std::size_t starts);

#include "search/matcher.h"

#include <cstring>

namespace {

// Sixteen bytes side by side; the compiler turns the operations on them into vector code.
using Lanes = std::uint8_t __attribute__((vector_size(16)));
constexpr std::size_t lane_count = 16;

Lanes load_lanes(const std::uint8_t* bytes)
{
    Lanes lanes;
    std::memcpy(&lanes, bytes, sizeof lanes);
    return lanes;
}

Lanes splat(std::uint8_t b) { return Lanes{} + b; }

bool is_letter(std::uint8_t b)
{
    std::uint8_t lower = b | 0x20;
    return lower >= 'a' && lower <= 'z';
}

bool matches_at(const PatternMatcher& matcher, const std::uint8_t* at)
{
    if (!matcher.fold)
        return std::memcmp(at, matcher.pattern.data(), matcher.length) == 0;
    for (std::size_t j = 0; j < matcher.length; ++j)
        if (fold_case(at[j]) != matcher.pattern[j])
            return false;
    return true;
}

}  // namespace

PatternMatcher make_matcher(const std::uint8_t* pattern, std::size_t length, bool case_insensitive)
{
    PatternMatcher matcher;
    matcher.length = length < max_pattern_length ? length : max_pattern_length;
    matcher.fold = case_insensitive;
    for (std::size_t j = 0; j < matcher.length; ++j)
        matcher.pattern[j] = case_insensitive ? fold_case(pattern[j]) : pattern[j];
    if (matcher.length == 0)
        return matcher;
    // A letter's two cases differ only in bit 5, so setting that bit folds both to lower case.
    std::uint8_t first = matcher.pattern[0];
    std::uint8_t last = matcher.pattern[matcher.length - 1];
    matcher.first_mask = case_insensitive && is_letter(first) ? 0x20 : 0;
    matcher.first_value = first | matcher.first_mask;
    matcher.last_mask = case_insensitive && is_letter(last) ? 0x20 : 0;
    matcher.last_value = last | matcher.last_mask;
    return matcher;
}

std::size_t find_match(const PatternMatcher& matcher, const std::uint8_t* bytes, std::size_t size, std::size_t starts)
{
    if (matcher.length == 0 || size < matcher.length)
        return no_match;
    std::size_t tail = matcher.length - 1;
    if (starts > size - tail)
        starts = size - tail;
    const Lanes first_mask = splat(matcher.first_mask), first_value = splat(matcher.first_value);
    const Lanes last_mask = splat(matcher.last_mask), last_value = splat(matcher.last_value);
    std::size_t s = 0;
    // Sixteen starts at a time while the last byte of the sixteenth start is in range;
    // only starts whose first and last bytes both pass are compared in full.
    for (; s + lane_count <= starts; s += lane_count) {
        auto hits = ((load_lanes(bytes + s) | first_mask) == first_value) &
                     ((load_lanes(bytes + s + tail) | last_mask) == last_value);
        std::uint64_t halves[2];
        std::memcpy(halves, &hits, sizeof halves);
        if ((halves[0] | halves[1]) == 0)
            continue;
        for (std::size_t lane = 0; lane < lane_count; ++lane)
            if (hits[lane] != 0 && matches_at(matcher, bytes + s + lane))
                return s + lane;
    }
    for (; s < starts; ++s)
        if (matches_at(matcher, bytes + s))
            return s;
    return no_match;
}

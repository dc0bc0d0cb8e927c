#include "search/difference_runs.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr std::uint64_t low_bits = 0x0101010101010101;
constexpr std::uint64_t high_bits = 0x8080808080808080;

std::uint64_t word_at(const std::uint8_t* bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// The place of the first byte of a little-endian word that is set, or is zero.
std::size_t first_set_byte(std::uint64_t word) { return static_cast<std::size_t>(std::countr_zero(word)) / 8; }
std::size_t first_zero_byte(std::uint64_t word)
{
    // The lowest flag of this well-known test always marks a byte that is zero.
    return first_set_byte((word - low_bits) & ~word & high_bits);
}

bool differs(const ByteStretch& s, std::size_t i)
{
    return i < s.other_from || i >= s.other_count || s.file[i] != s.other[i];
}

// The first index from at on that differs; stretch.count when none does.
std::size_t next_difference(const ByteStretch& s, std::size_t at)
{
    std::size_t end = std::min(s.count, s.other_count);
    if (at >= end || at < s.other_from)
        return std::min(at, s.count);  // outside OTHER every byte differs
    // Equal stretches are the rule, and memcmp tells them fastest.
    if (std::memcmp(s.file + at, s.other + at, end - at) == 0)
        return end;
    for (; at + 8 <= end; at += 8) {
        std::uint64_t x = word_at(s.file + at) ^ word_at(s.other + at);
        if (x != 0)
            return at + first_set_byte(x);
    }
    for (; at < end; ++at)
        if (s.file[at] != s.other[at])
            return at;
    return end;
}

// The first index from at on whose bytes agree; stretch.count when none does.
std::size_t next_agreement(const ByteStretch& s, std::size_t at)
{
    std::size_t end = std::min(s.count, s.other_count);
    at = std::max(at, s.other_from);
    for (; at + 8 <= end; at += 8) {
        std::uint64_t x = word_at(s.file + at) ^ word_at(s.other + at);
        if (((x - low_bits) & ~x & high_bits) != 0)
            return at + first_zero_byte(x);
    }
    for (; at < end; ++at)
        if (s.file[at] == s.other[at])
            return at;
    return s.count;
}

}  // namespace

std::size_t first_run_start(const ByteStretch& stretch, std::size_t from)
{
    std::size_t at = from;
    if (at < stretch.count && differs(stretch, at - 1)) {
        // Inside a run that began before from: its end first.
        std::size_t agreeing = next_agreement(stretch, at);
        if (agreeing >= stretch.count)
            return no_run;
        at = agreeing + 1;
    }
    std::size_t start = next_difference(stretch, at);
    return start < stretch.count ? start : no_run;
}

std::size_t last_run_start(const ByteStretch& stretch, std::size_t from, std::size_t to)
{
    if (stretch.count == 0)
        return no_run;
    to = std::min(to, stretch.count - 1);
    if (from > to)
        return no_run;
    std::size_t compared_end = std::min(to + 1, stretch.other_count);
    if (to < stretch.other_count && from - 1 >= stretch.other_from &&
        std::memcmp(stretch.file + from - 1, stretch.other + from - 1, compared_end - (from - 1)) == 0)
        return no_run;
    for (std::size_t i = to + 1; i-- > from;)
        if (differs(stretch, i) && !differs(stretch, i - 1))
            return i;
    return no_run;
}

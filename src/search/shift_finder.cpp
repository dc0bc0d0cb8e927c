#include "search/shift_finder.h"

#include <algorithm>

namespace {

// How many of the bytes a[0, n) equal b[0, n). Written plainly, as the compiler turns
// this loop into vector compares, which beat words of 8 bytes.
std::uint32_t equal_bytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t n)
{
    std::uint32_t count = 0;
    for (std::size_t i = 0; i < n; ++i)
        count += a[i] == b[i] ? 1u : 0u;
    return count;
}

}  // namespace

std::vector<std::uint32_t> count_agreements(std::span<const std::uint8_t> window, std::span<const std::uint8_t> other,
                                            std::size_t other_from, std::size_t other_to, std::size_t shifts)
{
    std::vector<std::uint32_t> counts(shifts);
    std::size_t w = window.size();
    for (std::size_t k = 0; k < shifts; ++k) {
        // The window's bytes whose partners lie in OTHER: i + k in [other_from, other_to).
        std::size_t first = other_from > k ? other_from - k : 0;
        std::size_t end = other_to > k ? std::min(w, other_to - k) : 0;
        if (first < end)
            counts[k] = equal_bytes(window.data() + first, other.data() + first + k, end - first);
    }
    return counts;
}

ShiftPick pick_shift(std::span<const std::uint32_t> counts, std::size_t current, std::uint32_t margin)
{
    ShiftPick best{current, counts[current]};
    auto distance = [&](std::size_t k) { return k > current ? k - current : current - k; };
    for (std::size_t k = 0; k < counts.size(); ++k) {
        bool higher = counts[k] > best.count;
        bool nearer = counts[k] == best.count &&
                      (distance(k) < distance(best.index) || (distance(k) == distance(best.index) && k > best.index));
        if (higher || nearer)
            best = {k, counts[k]};
    }
    if (best.count < counts[current] + margin)
        return {current, counts[current]};
    return best;
}

// Alt+='s search for the shift that lines OTHER up with FILE best, as pure functions of
// the bytes: a window of FILE's bytes, and OTHER's bytes from the window's start under
// the first shift tried to its end under the last. It reads no file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// counts[k] for k in [0, shifts): how many i in the window have window[i] == other[i + k],
// other holding OTHER's bytes at [other_from, other_to) and none elsewhere. other is at
// least shifts - 1 + window.size() long.
std::vector<std::uint32_t> count_agreements(std::span<const std::uint8_t> window, std::span<const std::uint8_t> other,
                                            std::size_t other_from, std::size_t other_to, std::size_t shifts);

// The chosen count's index (in the counts), and its count: the highest, ties to the one
// nearest the current index, then the higher; the current one unless the best beats it
// by margin or more.
struct ShiftPick {
    std::size_t index = 0;
    std::uint32_t count = 0;
};
ShiftPick pick_shift(std::span<const std::uint32_t> counts, std::size_t current, std::uint32_t margin);

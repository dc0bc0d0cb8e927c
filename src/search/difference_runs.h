// Runs of difference in a stretch of bytes held in memory: FILE's bytes (changes laid
// over) and the bytes of OTHER they meet, OTHER holding none before other_from (the
// stretch starts before OTHER's, under a shift) and none from other_count on (it ends
// there). A byte differs when OTHER's byte there is another or OTHER has none; a run is a longest
// stretch of differing bytes, and it starts where a byte differs and the one before it
// doesn't. Index 0 stands only as the byte before index 1, so every start found lies at
// index 1 or later. Pure: the scan reads the bytes, these look at them.
#pragma once
#include <cstddef>
#include <cstdint>

struct ByteStretch {
    const std::uint8_t* file = nullptr;
    const std::uint8_t* other = nullptr;
    std::size_t count = 0;        // FILE's bytes
    std::size_t other_count = 0;  // one past OTHER's last byte
    std::size_t other_from = 0;   // OTHER's first byte
};

inline constexpr std::size_t no_run = SIZE_MAX;

// The first run start at an index in [from, stretch.count), from at least 1; no_run
// when there is none.
std::size_t first_run_start(const ByteStretch& stretch, std::size_t from);
// The last run start at an index in [from, to], 1 <= from; no_run when there is none.
std::size_t last_run_start(const ByteStretch& stretch, std::size_t from, std::size_t to);

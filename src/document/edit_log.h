// The edit log: every byte an edit changed, with its value before and after, grouped in
// steps that are taken back and done again whole. Records sit in a deque, ten bytes
// each, so a million steps take about ten megabytes and growing it never copies them.
// Past record_limit the oldest steps are dropped.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>

inline constexpr std::size_t log_record_limit = 2'000'000;

#pragma pack(push, 1)
struct LogRecord {
    // The offset, with the top bit set on the first record of a step (offsets of files
    // Linux can open stay below 2^63).
    std::uint64_t offset_and_start = 0;
    std::uint8_t before = 0;
    std::uint8_t after = 0;
};
#pragma pack(pop)

inline constexpr std::uint64_t step_start_bit = std::uint64_t{1} << 63;

struct EditLog {
    std::deque<LogRecord> records;
    std::size_t done = 0;  // records[0, done) are in effect; those after it can be redone
    bool step_pending = false;  // the next record starts a step
    bool dropped_oldest = false;  // steps were dropped past the limit since the file opened
};

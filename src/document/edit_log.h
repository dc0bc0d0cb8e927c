// The edit log: every byte an edit changed, with its value before and after, grouped in
// steps that are taken back and done again whole. Records sit in a deque, eleven bytes
// each, so a million steps take about eleven megabytes and growing the log never copies
// it. Past record_limit records the oldest steps are dropped.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>

inline constexpr std::size_t log_record_limit = 2'000'000;

inline constexpr std::uint8_t record_starts_step = 1;
// The step is a discard of the whole list; taking it back leaves the cursor where it is.
inline constexpr std::uint8_t record_whole_list = 2;

#pragma pack(push, 1)
struct LogRecord {
    std::uint64_t offset = 0;
    std::uint8_t before = 0;
    std::uint8_t after = 0;
    std::uint8_t flags = 0;
};
#pragma pack(pop)

struct EditLog {
    std::deque<LogRecord> records;
    std::size_t done = 0;  // records[0, done) are in effect; the rest can be redone
    bool step_pending = false;  // the next record starts a step
    std::size_t record_limit = log_record_limit;
    bool oldest_dropped = false;  // steps went past the limit since the file was opened
    bool drop_told = false;  // and the user was told so
};

// The edit log: every byte an edit changed, with its value before and after, grouped in
// steps that are taken back and done again whole. Records sit in a deque, eleven bytes
// each, so a million steps take about eleven megabytes and growing the log never copies
// it. A block command's run is one record that names its run step, which holds the run's
// bytes before and after it. Past record_limit records, or once the run steps hold more
// than run_step_byte_limit bytes, the oldest steps are dropped.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "document/run_bytes.h"

inline constexpr std::size_t log_record_limit = 2'000'000;
inline constexpr std::uint64_t run_step_byte_limit = 1024ull * 1024 * 1024;

inline constexpr std::uint8_t record_starts_step = 1;
// The step is a discard of the whole list; taking it back leaves the cursor where it is.
inline constexpr std::uint8_t record_whole_list = 2;
// The record is a run step's: its offset is the step's number in run_steps.
inline constexpr std::uint8_t record_run = 4;

#pragma pack(push, 1)
struct LogRecord {
    std::uint64_t offset = 0;
    std::uint8_t before = 0;
    std::uint8_t after = 0;
    std::uint8_t flags = 0;
};
#pragma pack(pop)

// A run's bytes before and after its step. Doing the step (or taking it back) removes the
// pending run it made last when that run is still pending and shows the side being
// left; otherwise (saved since) it makes a new pending run of the side it goes to.
struct RunStep {
    std::uint64_t offset = 0;
    std::shared_ptr<RunBytes> before;
    std::shared_ptr<RunBytes> after;
    std::uint64_t made_run = 0;  // the id of the run it made last; 0 for none
    bool made_after = true;      // whether that run shows the after side
};

struct EditLog {
    std::deque<LogRecord> records;
    std::size_t done = 0;  // records[0, done) are in effect; the rest can be redone
    bool step_pending = false;  // the next record starts a step
    std::size_t record_limit = log_record_limit;
    bool oldest_dropped = false;  // steps went past the limit since the file was opened
    bool drop_told = false;  // and the user was told so
    std::unordered_map<std::uint64_t, RunStep> run_steps;
    std::uint64_t next_run_step = 0;
    std::uint64_t run_step_bytes = 0;  // the bytes the run steps hold
};

// Writing a run of bytes over the file from an offset on, as one undo step taken back
// whole: a paste, a fill, bytes taken from another file. The run is done whole or not at
// all: it never runs past the file's end (an edit never changes the length) and it goes
// whole into the pending runs beside the change list, which hold run_bytes_limit bytes
// together, so a run that would take them past it changes nothing. Every byte of the run
// is pending, those that keep the value they showed included.
#pragma once
#include <cstdint>
#include <functional>
#include <span>

#include "document/document.h"

// Gives the run's bytes from its byte at on (at counted from the run's first byte) into
// out, all of out's bytes.
using RunSource = std::function<void(FileOffset at, std::span<std::uint8_t> out)>;

// too_large: the pending runs would hold more than run_bytes_limit with this one.
enum class RunOutcome { done, too_large, past_end };
struct RunResult {
    RunOutcome outcome = RunOutcome::done;
    // For too_large: the MiB (rounded up) the pending runs would hold with the run.
    std::uint64_t mebibytes_needed = 0;
};

// Writes length bytes from source over the file from offset on, as one step.
[[nodiscard]] RunResult write_run(FileOffset offset, FileOffset length, const RunSource& source);
// The same for bytes held in memory.
[[nodiscard]] RunResult write_bytes(FileOffset offset, std::span<const std::uint8_t> bytes);
// Whether a run of length bytes would fit beside the pending runs: the refusal it would
// meet for its length alone, known before any byte of it is read.
[[nodiscard]] RunResult run_fits(FileOffset length);

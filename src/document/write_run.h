// Writing a run of bytes over the file from an offset on, as one undo step taken back
// whole: a paste, a fill, bytes taken from another file. The run is done whole or not at
// all: it never runs past the file's end (an edit never changes the length) and every
// byte it changes gets an entry in the change list first, so a run the list can't hold
// changes nothing. Bytes that already show the value the run gives them need no entry
// and make no record.
#pragma once
#include <cstdint>
#include <functional>
#include <span>

#include "document/document.h"

// Gives the run's bytes from its byte at on (at counted from the run's first byte) into
// out, all of out's bytes.
using RunSource = std::function<void(FileOffset at, std::span<std::uint8_t> out)>;

enum class RunOutcome { done, list_full, past_end };
struct RunResult {
    RunOutcome outcome = RunOutcome::done;
    // For list_full: the run's bytes that would need an entry they don't have, and the
    // free entries the list has.
    std::uint64_t entries_needed = 0;
    std::uint32_t room = 0;
};

// Writes length bytes from source over the file from offset on, as one step.
[[nodiscard]] RunResult write_run(FileOffset offset, FileOffset length, const RunSource& source);
// The same for bytes held in memory.
[[nodiscard]] RunResult write_bytes(FileOffset offset, std::span<const std::uint8_t> bytes);

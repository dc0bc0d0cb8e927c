#include "document/write_run.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "document/byte_setting.h"

namespace {

// The run's bytes are read and given in blocks of this size.
constexpr std::size_t run_block = 1024 * 1024;

// Whether the file holds every byte of the run now. A file that grew since its length
// was taken may hold bytes past that length, and one cut short since ends before it.
bool within_file(FileOffset offset, FileOffset length)
{
    if (offset > UINT64_MAX - length)
        return false;
    FileOffset end = offset + length;
    FileOffset known = std::min(document.file_length, current_file_length());
    if (end <= known)
        return true;
    FileOffset from = std::max(offset, known);
    return content_end(from, end - from) >= end;
}

using Bytes = std::shared_ptr<RunBytes>;

// What the run's bytes show now, runs and entries laid over: what taking it back shows.
Bytes shown_bytes(FileOffset offset, std::size_t length)
{
    auto bytes = std::make_shared<RunBytes>(length);
    for (std::size_t at = 0; at < length; at += run_block) {
        std::size_t count = std::min(run_block, length - at);
        std::size_t given = read_span(offset + at, bytes->data() + at, count);
        // A byte the file no longer gives shows as 00.
        std::fill(bytes->begin() + static_cast<std::ptrdiff_t>(at + given),
                  bytes->begin() + static_cast<std::ptrdiff_t>(at + count), 0);
    }
    return bytes;
}

Bytes given_bytes(std::size_t length, const RunSource& source)
{
    auto bytes = std::make_shared<RunBytes>(length);
    for (std::size_t at = 0; at < length; at += run_block)
        source(at, std::span<std::uint8_t>(bytes->data() + at, std::min(run_block, length - at)));
    return bytes;
}

}  // namespace

RunResult run_fits(FileOffset length)
{
    if (length > run_bytes_limit - std::min(run_bytes(), run_bytes_limit))
        return {RunOutcome::too_large, run_mebibytes_with(length)};
    return {};
}

RunResult write_run(FileOffset offset, FileOffset length, const RunSource& source)
{
    if (length == 0)
        return {};
    if (RunResult fits = run_fits(length); fits.outcome != RunOutcome::done)
        return fits;
    if (!within_file(offset, length))
        return {RunOutcome::past_end};
    auto count = static_cast<std::size_t>(length);
    RunStep step{offset, shown_bytes(offset, count), given_bytes(count, source), 0, true};
    start_step();
    step.made_run = add_run(offset, step.after, step.before);
    log_run_step(std::move(step));
    return {};
}

RunResult write_bytes(FileOffset offset, std::span<const std::uint8_t> bytes)
{
    return write_run(offset, bytes.size(), [&](FileOffset at, std::span<std::uint8_t> out) {
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), out.size(), out.begin());
    });
}

#include "document/write_run.h"

#include <algorithm>
#include <vector>

namespace {

// Runs go through in blocks: a fill of a large selection reads it once to count the
// entries it needs and once more to write, never all of it in memory.
constexpr std::size_t run_block = 64 * 1024;

// One block of the run: the bytes the file shows there and the ones the run gives them.
struct RunBlock {
    std::vector<std::uint8_t> shown = std::vector<std::uint8_t>(run_block);
    std::vector<std::uint8_t> wanted = std::vector<std::uint8_t>(run_block);
};

// Calls visit(offset, shown, wanted) for every byte of the run, block after block.
template <class Visit>
void walk_run(FileOffset offset, FileOffset length, const RunSource& source, Visit visit)
{
    RunBlock block;
    for (FileOffset at = 0; at < length;) {
        auto count = static_cast<std::size_t>(std::min<FileOffset>(run_block, length - at));
        read_span(offset + at, block.shown.data(), count);
        source(at, std::span<std::uint8_t>(block.wanted.data(), count));
        for (std::size_t i = 0; i < count; ++i)
            visit(offset + at + i, block.shown[i], block.wanted[i]);
        at += count;
    }
}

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

}  // namespace

RunResult write_run(FileOffset offset, FileOffset length, const RunSource& source)
{
    if (length == 0)
        return {};
    if (!within_file(offset, length))
        return {RunOutcome::past_end};
    std::uint64_t needed = 0;
    walk_run(offset, length, source, [&](FileOffset at, std::uint8_t shown, std::uint8_t wanted) {
        if (shown != wanted && change_at(at) == nullptr)
            ++needed;
    });
    std::uint32_t room = change_limit - change_count();
    if (needed > room)
        return {RunOutcome::list_full, needed, room};
    start_step();
    walk_run(offset, length, source, [&](FileOffset at, std::uint8_t shown, std::uint8_t wanted) {
        if (shown != wanted)
            apply_edit(at, shown, wanted);
    });
    finish_step();
    return {};
}

RunResult write_bytes(FileOffset offset, std::span<const std::uint8_t> bytes)
{
    return write_run(offset, bytes.size(), [&](FileOffset at, std::span<std::uint8_t> out) {
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), out.size(), out.begin());
    });
}

#include "search/difference_scan.h"

#include <algorithm>
#include <vector>

#include "document/document.h"
#include "document/file_access.h"
#include "document/other_file.h"
#include "search/block_reader.h"
#include "search/difference_runs.h"
#include "search/file_scan.h"

namespace {

// A block owns the run starts in (base, base + block_starts]: its read takes the byte at
// base too, the one before its first start, so every block is judged on its own.
constexpr std::size_t block_starts = 256 * 1024;
constexpr std::size_t block_read = block_starts + 1;

bool prepare_block(void* context, ReadBlock& block);

struct Scan {
    explicit Scan(bool back)
        : backward(back), reader(block_starts, block_read, scan_helpers(), BlockPrepare{prepare_block, this}, true)
    {
    }
    bool backward;
    BlockReader reader;
    // A block the helpers could not read whole, read again on this thread.
    std::vector<std::uint8_t> file_again = std::vector<std::uint8_t>(block_read);
    std::vector<std::uint8_t> other_again = std::vector<std::uint8_t>(block_read);
};

// On the thread that read a whole block of FILE: the changes laid over it, and its run.
// A block without one is done with: the scan needs only to know that, whatever part of
// its starts it looks at.
bool prepare_block(void* context, ReadBlock& block)
{
    const Scan& scan = *static_cast<const Scan*>(context);
    if (block.other_err != 0)
        return true;
    lay_changes_over(block.base, block.bytes, block_read);
    ByteStretch stretch{block.bytes, block.other_bytes, block_read, block.other_length, block.other_from};
    block.found = scan.backward ? last_run_start(stretch, 1, block_starts) : first_run_start(stretch, 1);
    return block.found != no_run;
}

// A block as the scan judges it.
struct Loaded {
    std::uint64_t base = 0;
    ByteStretch stretch;
    bool found_known = false;  // found holds the block's run, from its first start on
    std::size_t found = no_run;
    bool ends = false;  // FILE ends in this block
};

// The next block. One the helpers could not read whole (FILE's end, or a failed read of
// either file) is read again here, where a failed read meets the device-error box, and
// the helpers start again past it.
Loaded next_block(Scan& scan, std::uint64_t ahead_end)
{
    ReadBlock& block = scan.reader.next();
    Loaded loaded;
    loaded.base = block.base;
    if (block.length == block_read && block.other_err == 0) {
        // Without its bytes (dropped, as it has no run) the block is its outcome alone.
        if (block.bytes != nullptr)
            loaded.stretch = {block.bytes, block.other_bytes, block_read, block.other_length, block.other_from};
        loaded.found_known = true;
        loaded.found = block.found;
        return loaded;
    }
    scan.reader.stop();
    std::size_t n = read_span(block.base, scan.file_again.data(), block_read);
    OtherMet m = read_other_met(block.base, scan.other_again.data(), block_read);
    loaded.stretch = {scan.file_again.data(), scan.other_again.data(), n, m.to, m.from};
    loaded.ends = n < block_read;
    if (!scan.backward && !loaded.ends)
        scan.reader.start(block.base + block_starts, ahead_end);
    if (scan.backward && block.base > 0)
        scan.reader.start_backward(block.base - block_starts);
    return loaded;
}

// Offset 0 has no byte before it: it starts a run when it differs.
bool run_starts_at_zero()
{
    std::uint8_t file_byte = 0;
    std::uint8_t other_byte = 0;
    if (read_span(0, &file_byte, 1) == 0)
        return false;
    OtherMet met = read_other_met(0, &other_byte, 1);
    return met.from == met.to || file_byte != other_byte;
}

}  // namespace

RunFound find_run_forward(std::uint64_t from, std::uint64_t to, DifferenceReport& report)
{
    if (from == 0 && run_starts_at_zero())
        return {RunOutcome::found, 0};
    from = std::max<std::uint64_t>(from, 1);
    if (from > to)
        return {RunOutcome::none, 0};
    Scan scan(false);
    std::uint64_t base = (from - 1) / block_starts * block_starts;
    std::uint64_t ahead_end = current_file_length();
    advise_reading_from(base);
    scan.reader.start(base, ahead_end);
    for (;;) {
        Loaded block = next_block(scan, ahead_end);
        std::size_t first = from > base ? static_cast<std::size_t>(from - base) : 1;
        std::size_t found = block.found_known && first == 1 ? block.found : first_run_start(block.stretch, first);
        if (found != no_run)
            return base + found <= to ? RunFound{RunOutcome::found, base + found} : RunFound{RunOutcome::none, 0};
        if (block.ends || base + block_starts >= to)
            return {RunOutcome::none, 0};
        base += block_starts;
        report.progress(base);
        if (report.stop())
            return {RunOutcome::stopped, 0};
    }
}

RunFound find_run_backward(std::uint64_t from, std::uint64_t down_to, DifferenceReport& report)
{
    if (from >= 1 && from >= down_to) {
        Scan scan(true);
        std::uint64_t base = (from - 1) / block_starts * block_starts;
        scan.reader.start_backward(base);
        for (;;) {
            Loaded block = next_block(scan, 0);
            std::size_t high = static_cast<std::size_t>(std::min<std::uint64_t>(block_starts, from - base));
            std::size_t low = down_to > base ? static_cast<std::size_t>(down_to - base) : 1;
            if (low <= high) {
                bool whole = block.found_known && low == 1 && high == block_starts;
                std::size_t found = whole ? block.found : last_run_start(block.stretch, low, high);
                if (found != no_run)
                    return {RunOutcome::found, base + found};
            }
            if (base == 0 || down_to > base)
                break;
            report.progress(base);
            if (report.stop())
                return {RunOutcome::stopped, 0};
            base -= block_starts;
        }
    }
    if (down_to == 0 && run_starts_at_zero())
        return {RunOutcome::found, 0};
    return {RunOutcome::none, 0};
}

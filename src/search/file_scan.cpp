#include "search/file_scan.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <thread>

#include "document/document.h"
#include "document/file_access.h"
#include "platform/file.h"
#include "search/block_reader.h"
#include "search/matcher.h"

ScanSettings scan_settings;

std::size_t scan_threads()
{
    if (scan_settings.threads != 0)
        return scan_settings.threads;
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
}

std::size_t scan_helpers()
{
    std::size_t threads = scan_threads();
    bool core_to_spare = scan_settings.threads == 0 && std::thread::hardware_concurrency() > threads;
    return core_to_spare ? threads : threads - 1;
}

namespace {

// Blocks begin at multiples of their size, so every read is aligned. A block stays in
// the processor's cache between the read that fills it and the search that reads it.
constexpr std::size_t block_starts = scan_block_starts;
// Read past the block's last start: the rest of a 20-byte pattern, and the 16 bytes that
// tell whether the window before a start's own is the last one.
constexpr std::size_t block_tail = 32;
constexpr std::size_t block_read = block_starts + block_tail;

struct Scan;
bool prepare_block(void* scan, ReadBlock& block);

struct Scan {
    Scan(const PatternMatcher& m, bool back)
        : matcher(m), backward(back), reader(block_starts, block_read, scan_helpers(), BlockPrepare{prepare_block, this})
    {
    }
    PatternMatcher matcher;
    bool backward = false;  // blocks in the order toward the start of the file
    BlockReader reader;
    // Blocks past this are read when the scan gets there: the length when the run
    // began, so that nothing is read ahead past the end.
    std::uint64_t read_ahead_end = 0;
    // Backward, blocks below this are read when the scan gets there.
    std::uint64_t read_ahead_floor = 0;
    std::uint8_t* bytes = nullptr;  // the block under test, block_read bytes
    std::uint64_t base = 0;  // file offset of bytes[0]
    std::size_t length = 0;  // bytes the read gave
    bool loaded = false;
    bool reaches_end = false;  // the read came up short: the file ends at base + length
    bool failed = false;  // a read failed and was not retried: the scan ends at this block
    // The match the thread that read the block found in its starts: the first (the last,
    // backward) or no_match; known for a whole block as read, until it is read again.
    std::size_t found = no_match;
    bool found_known = false;
    // The next start to test; backward, every start from position on is tested.
    std::uint64_t position = 0;
};

// On the thread that read a whole block: the changes laid over it, and its match.
bool prepare_block(void* context, ReadBlock& block)
{
    const Scan& scan = *static_cast<const Scan*>(context);
    lay_changes_over(block.base, block.bytes, block_read);
    block.found = scan.backward ? find_last_match(scan.matcher, block.bytes, block_read, block_starts)
                                : find_match(scan.matcher, block.bytes, block_read, block_starts);
    // A block without a match is done with: the scan only needs to know that.
    return block.found != no_match;
}

std::uint64_t file_end(const Scan& scan) { return scan.base + scan.length; }

void take_length(Scan& scan, std::size_t length)
{
    scan.length = length;
    scan.reaches_end = length < block_read;
    scan.loaded = true;
    scan.found_known = false;
}

// The read-ahead from the block after the one under test (before it, backward), whose
// bytes stay.
void read_on(Scan& scan)
{
    if (!scan.backward)
        scan.reader.start(scan.base + block_starts, scan.read_ahead_end);
    else if (scan.base > 0)
        scan.reader.start_backward(scan.base - block_starts, scan.read_ahead_floor);
}

// Reads the block under test again, here and now, as any page read is done.
void read_again(Scan& scan)
{
    scan.reader.stop();
    take_length(scan, read_span(scan.base, scan.bytes, block_read));
    read_on(scan);
}

// The next block, with the change list laid over it. A block read ahead that came up
// short, or failed, is read again here, with the read-ahead stopped: the end of the file
// is taken as it is when the scan gets there, and a failed read is answered here (the
// device-error box waits for the user, and Abort may end the program). On Retry the
// block is read as any read is; otherwise it stands for the end, as a failed read does.
void next_block(Scan& scan)
{
    ReadBlock& block = scan.reader.next();
    scan.base = block.base;
    scan.bytes = block.bytes;
    if (block.length == block_read) {
        take_length(scan, block_read);
        scan.found = block.found;
        scan.found_known = true;
        return;
    }
    scan.reader.stop();
    if (block.err == 0 || platform::retry_after_device_error(block.err, platform::FileCall::read)) {
        read_again(scan);
    } else {
        take_length(scan, 0);
        scan.failed = true;
    }
}

// One past the last start the loaded block can test.
std::uint64_t starts_limit(const Scan& scan)
{
    if (!scan.reaches_end)
        return scan.base + block_starts;
    std::uint64_t end = file_end(scan);
    return end >= scan.matcher.length ? end - scan.matcher.length + 1 : 0;
}

// The end as the report sees it: known once the read came up short.
std::uint64_t known_end(const Scan& scan) { return scan.reaches_end ? file_end(scan) : unknown_end; }

enum class Handed { go_on, look_again, stopped };

// Hands the match at start to the report, the read-ahead resting meanwhile, for a user
// may take long. Unless the block is read again, the scan goes on from next_position.
Handed hand_over(Scan& scan, ScanReport& report, std::uint64_t start, std::uint64_t next_position)
{
    scan.reader.stop();
    MatchAnswer answer = report.match(start, known_end(scan));
    if (answer == MatchAnswer::look_again) {
        read_again(scan);
        return Handed::look_again;
    }
    scan.position = next_position;
    if (answer == MatchAnswer::stop)
        return Handed::stopped;
    read_on(scan);
    return Handed::go_on;
}

// Past the last start: the report's last word.
ScanResult finish(Scan& scan, ScanReport& report)
{
    report.progress(scan.position, file_end(scan));
    return report.stop() ? ScanResult::stopped : ScanResult::finished;
}

}  // namespace

ScanResult scan_file(const PatternMatcher& matcher, std::uint64_t from, ScanReport& report)
{
    Scan scan(matcher, false);
    scan.position = from;
    advise_reading_from(scan.position);
    scan.read_ahead_end = std::min(current_file_length(), report.last_start_wanted() + 1);
    scan.reader.start(scan.position / block_starts * block_starts, scan.read_ahead_end);
    for (;;) {
        // The scan moves on block by block: the next one begins where this one ends.
        if (!scan.loaded || scan.position >= scan.base + block_starts)
            next_block(scan);
        std::uint64_t limit = starts_limit(scan);
        if (scan.position >= limit)
            return finish(scan, report);
        std::size_t skip = static_cast<std::size_t>(scan.position - scan.base);
        std::size_t at = scan.found_known && skip == 0
                             ? scan.found
                             : find_match(scan.matcher, scan.bytes + skip, scan.length - skip,
                                          static_cast<std::size_t>(limit - scan.position));
        if (at != no_match) {
            std::uint64_t start = scan.position + at;
            if (hand_over(scan, report, start, start + 1) == Handed::stopped)
                return ScanResult::stopped;
            continue;
        }
        scan.position = limit;
        if (scan.reaches_end)
            return finish(scan, report);
        report.progress(scan.position, unknown_end);
        if (report.stop())
            return ScanResult::stopped;
    }
}

ScanResult scan_file_backward(const PatternMatcher& matcher, std::uint64_t below, ScanReport& report)
{
    Scan scan(matcher, true);
    scan.position = below;
    scan.read_ahead_floor = report.first_start_wanted();
    if (below > 0)
        scan.reader.start_backward((below - 1) / block_starts * block_starts, scan.read_ahead_floor);
    while (scan.position > 0) {
        if (!scan.loaded || scan.position <= scan.base)
            next_block(scan);
        // Past a failed block, as past the end forward, nothing is read: the read-ahead
        // has stopped.
        if (scan.failed)
            break;
        std::uint64_t limit = std::min(scan.position, starts_limit(scan));
        std::size_t at = no_match;
        if (scan.found_known && limit == scan.base + block_starts)
            at = scan.found;
        else if (limit > scan.base)
            at = find_last_match(scan.matcher, scan.bytes, scan.length, static_cast<std::size_t>(limit - scan.base));
        if (at != no_match) {
            std::uint64_t start = scan.base + at;
            if (hand_over(scan, report, start, start) == Handed::stopped)
                return ScanResult::stopped;
            continue;
        }
        scan.position = scan.base;
        if (scan.position == 0)
            break;
        report.progress(scan.position, unknown_end);
        if (report.stop())
            return ScanResult::stopped;
    }
    report.progress(0, unknown_end);
    return report.stop() ? ScanResult::stopped : ScanResult::finished;
}

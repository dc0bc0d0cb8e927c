#include "search/file_scan.h"

#include <cstddef>
#include <cstdint>

#include "document/document.h"
#include "platform/file.h"
#include "search/block_reader.h"
#include "search/matcher.h"

namespace {

// Blocks begin at multiples of their size, so every read is aligned. A block stays in
// the processor's cache between the read that fills it and the search that reads it.
constexpr std::size_t block_starts = scan_block_starts;
// Read past the block's last start: the rest of a 20-byte pattern, and the 16 bytes that
// tell whether the window before a start's own is the last one.
constexpr std::size_t block_tail = 32;
constexpr std::size_t block_read = block_starts + block_tail;

struct Scan {
    PatternMatcher matcher;
    BlockReader reader{document.file_handle, block_starts, block_read};
    // Blocks past this are read when the scan gets there: the length when the run
    // began, so that nothing is read ahead past the end.
    std::uint64_t read_ahead_end = 0;
    std::uint8_t* bytes = nullptr;  // the block under test, block_read bytes
    std::uint64_t base = 0;  // file offset of bytes[0]
    std::size_t length = 0;  // bytes the read gave
    bool loaded = false;
    bool reaches_end = false;  // the read came up short: the file ends at base + length
    std::uint64_t position = 0;  // the next start to test
};

std::uint64_t file_end(const Scan& scan) { return scan.base + scan.length; }

void take_length(Scan& scan, std::size_t length)
{
    scan.length = length;
    scan.reaches_end = length < block_read;
    scan.loaded = true;
}

// The read-ahead from the block after the one under test, whose bytes stay.
void read_on(Scan& scan) { scan.reader.start(scan.base + block_starts, scan.read_ahead_end); }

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
    if (block.length == static_cast<long>(block_read)) {
        lay_changes_over(block.base, block.bytes, block_read);
        take_length(scan, block_read);
        return;
    }
    scan.reader.stop();
    if (block.length >= 0 || platform::retry_after_device_error(block.err, platform::FileCall::read))
        read_again(scan);
    else
        take_length(scan, 0);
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

// Past the last start: the report's last word.
ScanResult finish(Scan& scan, ScanReport& report)
{
    report.progress(scan.position, file_end(scan));
    return report.stop() ? scan_stopped : scan_finished;
}

}  // namespace

ScanResult scan_file(const PatternMatcher& matcher, std::uint64_t from, ScanReport& report)
{
    Scan scan;
    scan.matcher = matcher;
    scan.position = from;
    platform::advise_sequential(document.file_handle, scan.position);
    scan.read_ahead_end = current_file_length();
    scan.reader.start(scan.position / block_starts * block_starts, scan.read_ahead_end);
    for (;;) {
        // The scan moves on block by block: the next one begins where this one ends.
        if (!scan.loaded || scan.position >= scan.base + block_starts)
            next_block(scan);
        std::uint64_t limit = starts_limit(scan);
        if (scan.position >= limit)
            return finish(scan, report);
        std::size_t skip = static_cast<std::size_t>(scan.position - scan.base);
        std::size_t at = find_match(scan.matcher, scan.bytes + skip, scan.length - skip,
                                    static_cast<std::size_t>(limit - scan.position));
        if (at != no_match) {
            // The read-ahead rests while the report takes the match, for a user may take long.
            scan.reader.stop();
            std::uint64_t start = scan.position + at;
            MatchAnswer answer = report.match(start, known_end(scan));
            if (answer == MatchAnswer::look_again) {
                read_again(scan);
                continue;
            }
            scan.position = start + 1;
            if (answer == MatchAnswer::stop)
                return scan_stopped;
            read_on(scan);
            continue;
        }
        scan.position = limit;
        if (scan.reaches_end)
            return finish(scan, report);
        report.progress(scan.position, unknown_end);
        if (report.stop())
            return scan_stopped;
    }
}

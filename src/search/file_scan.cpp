#include "search/file_scan.h"

#include <cstddef>
#include <cstdint>

#include "console/keyboard.h"
#include "console/keys.h"
#include "console/screen.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "search/block_reader.h"
#include "search/matcher.h"
#include "search/search.h"
#include "window/page.h"
#include "window/render.h"

namespace {

// Blocks begin at multiples of their size, so every read is aligned. A block stays in
// the processor's cache between the read that fills it and the search that reads it.
constexpr std::size_t block_starts = scan_block_starts;
// Read past the block's last start: the rest of a 20-byte pattern, and the 16 bytes that
// tell whether the window before a start's own is the last one.
constexpr std::size_t block_tail = 32;
constexpr std::size_t block_read = block_starts + block_tail;
constexpr std::uint64_t key_poll_ms = 10;
constexpr std::uint64_t progress_ms = 30;
constexpr std::uint64_t no_window = UINT64_MAX;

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
    std::uint64_t shown_window = no_window;  // the window that row 23 speaks of
    std::uint64_t polled_at = 0;
    std::uint64_t drawn_at = 0;
    std::uint64_t read_again_for = UINT64_MAX;  // the start whose block was read again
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

// The window that tests a start: the one at the start rounded down to 304, unless the
// window before it already reaches the end of the file, whose starts 304-319 it tests
// itself. Without a known end the block holds bytes 16 past the start, so no window
// before the start's own can be the last.
std::uint64_t window_of(const Scan& scan, std::uint64_t start)
{
    std::uint64_t window = start / window_step * window_step;
    if (window >= window_step && scan.reaches_end && file_end(scan) <= window + page_bytes - window_step)
        window -= window_step;
    return window;
}

void set_position(std::uint64_t window, std::uint64_t start)
{
    search.search_window_offset = window;
    search.search_index = static_cast<std::uint32_t>(start - window);
}

// The first key word waiting counts; the rest typed meanwhile are dropped.
bool esc_typed(Scan& scan)
{
    scan.polled_at = platform::monotonic_ms();
    if (key_waiting() == key_none)
        return false;
    KeyWord key = read_key();
    while (key_waiting() != key_none)
        read_key();
    return key == key_esc;
}

void draw_window_progress(Scan& scan, std::uint64_t window)
{
    search.search_window_offset = window;
    draw_progress();
    present_screen();
    scan.shown_window = window;
    scan.drawn_at = platform::monotonic_ms();
}

// Whether the page just read holds the match at index: it does unless the file changed
// since its block was read.
bool page_holds_match(const PatternMatcher& matcher, std::uint32_t index)
{
    std::size_t held = static_cast<std::size_t>(page.page_length + page.lookahead_length);
    return held >= index + matcher.length && find_match(matcher, page.buffer.data() + index, held - index, 1) == 0;
}

enum class Found { shown, stopped, stale };

// Shows the match at start in its window's page: stopped when the user chose Esc, or
// typed it right after Enter. The read-ahead rests while the match is shown, for the
// user may take long. stale, with nothing shown, when the page no longer holds the match
// (the file changed since the block was read): the block is read again.
Found show_found(Scan& scan, std::uint64_t start)
{
    scan.reader.stop();
    std::uint64_t window = window_of(scan, start);
    set_position(window, start);
    load_page(search.search_window_offset);
    if (!page_holds_match(scan.matcher, search.search_index) && scan.read_again_for != start) {
        scan.read_again_for = start;  // once: a file that keeps changing can't hold the scan
        read_again(scan);
        return Found::stale;
    }
    search.saved_page_base = page.page_base;
    render_page();
    set_cursor_shape(cursor_hidden);
    page.cursor_index = static_cast<std::int16_t>(search.search_index);
    ++search.found_count;
    int answer = show_match();
    scan.shown_window = window;
    // Either way the next start to test is the one after the match, in the same window.
    ++search.search_index;
    scan.position = start + 1;
    if (answer == 1 || esc_typed(scan))
        return Found::stopped;
    read_on(scan);
    return Found::shown;
}

// Between blocks: the keyboard every few milliseconds, and the bar once the scan has
// moved on to another window. True when Esc stopped the scan.
bool tick(Scan& scan)
{
    std::uint64_t now = platform::monotonic_ms();
    if (now - scan.polled_at >= key_poll_ms && esc_typed(scan)) {
        std::uint64_t window = window_of(scan, scan.position);
        set_position(window, scan.position);
        return true;
    }
    if (now - scan.drawn_at >= progress_ms) {
        std::uint64_t window = window_of(scan, scan.position);
        if (window != scan.shown_window)
            draw_window_progress(scan, window);
    }
    return false;
}

// The last window of a file of length bytes: the first that reaches its end.
std::uint64_t last_window(std::uint64_t length)
{
    if (length <= page_bytes)
        return 0;
    return (length - page_bytes + window_step - 1) / window_step * window_step;
}

// Past the last start: the walk's last poll happens in the last window.
int finish(Scan& scan)
{
    std::uint64_t window = last_window(file_end(scan));
    if (!esc_typed(scan))
        return scan_finished;
    set_position(window, scan.position > window ? scan.position : window);
    return scan_stopped;
}

}  // namespace

int scan_file()
{
    Scan scan;
    scan.matcher = make_matcher(search.search_pattern.data(), search.pattern_length, search.case_insensitive != 0);
    scan.position = search.search_window_offset + search.search_index;
    platform::advise_sequential(document.file_handle, scan.position);
    draw_window_progress(scan, search.search_window_offset);
    if (esc_typed(scan))
        return scan_stopped;
    scan.read_ahead_end = current_file_length();
    scan.reader.start(scan.position / block_starts * block_starts, scan.read_ahead_end);
    for (;;) {
        // The scan moves on block by block: the next one begins where this one ends.
        if (!scan.loaded || scan.position >= scan.base + block_starts)
            next_block(scan);
        std::uint64_t limit = starts_limit(scan);
        if (scan.position >= limit)
            return finish(scan);
        std::size_t skip = static_cast<std::size_t>(scan.position - scan.base);
        std::size_t at = find_match(scan.matcher, scan.bytes + skip, scan.length - skip,
                                    static_cast<std::size_t>(limit - scan.position));
        if (at != no_match) {
            if (show_found(scan, scan.position + at) == Found::stopped)
                return scan_stopped;
            continue;
        }
        scan.position = limit;
        if (scan.reaches_end)
            return finish(scan);
        if (tick(scan))
            return scan_stopped;
    }
}

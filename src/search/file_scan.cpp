#include "search/file_scan.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/keyboard.h"
#include "console/keys.h"
#include "console/screen.h"
#include "platform/clock.h"
#include "platform/file.h"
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
constexpr std::uint64_t key_poll_ms = 10;
constexpr std::uint64_t progress_ms = 30;
constexpr std::uint64_t no_window = UINT64_MAX;

struct Scan {
    PatternMatcher matcher;
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(block_starts + block_tail);
    std::uint64_t base = 0;  // file offset of bytes[0]
    std::size_t length = 0;  // bytes the read gave
    bool loaded = false;
    bool reaches_end = false;  // the read came up short: the file ends at base + length
    std::uint64_t position = 0;  // the next start to test
    std::uint64_t shown_window = no_window;  // the window that row 23 speaks of
    std::uint64_t polled_at = 0;
    std::uint64_t drawn_at = 0;
};

std::uint64_t file_end(const Scan& scan) { return scan.base + scan.length; }

void read_block_at(Scan& scan, std::uint64_t offset)
{
    scan.base = offset;
    scan.length = read_block(offset, scan.bytes.data(), scan.bytes.size());
    scan.reaches_end = scan.length < scan.bytes.size();
    scan.loaded = true;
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

// Shows the match at start in its window's page; true when the user chose Esc, or typed
// it right after Enter.
bool show_found(Scan& scan, std::uint64_t start)
{
    std::uint64_t window = window_of(scan, start);
    set_position(window, start);
    load_page(search.search_window_offset);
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
    return answer == 1 || esc_typed(scan);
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
    platform::advise_sequential(page.file_handle, scan.position);
    draw_window_progress(scan, search.search_window_offset);
    if (esc_typed(scan))
        return scan_stopped;
    for (;;) {
        if (!scan.loaded || scan.position >= scan.base + block_starts)
            read_block_at(scan, scan.position / block_starts * block_starts);
        std::uint64_t limit = starts_limit(scan);
        if (scan.position >= limit)
            return finish(scan);
        std::size_t skip = static_cast<std::size_t>(scan.position - scan.base);
        std::size_t at = find_match(scan.matcher, scan.bytes.data() + skip, scan.length - skip,
                                    static_cast<std::size_t>(limit - scan.position));
        if (at != no_match) {
            if (show_found(scan, scan.position + at))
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

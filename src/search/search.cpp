#include "search/search.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "console/attr.h"
#include "console/keyboard.h"
#include "console/keys.h"
#include "console/screen.h"
#include "console/text.h"
#include "search/file_scan.h"
#include "search/matcher.h"
#include "search/pattern_prompt.h"
#include "search/progress.h"
#include "window/byte_look.h"
#include "window/command_bar.h"
#include "window/compare_view.h"
#include "window/cursor.h"
#include "window/geometry.h"
#include "window/page.h"
#include "window/render.h"

SearchState search;

namespace {

// The bar's upper row with the prompt and the counts: "Found :" at column 39 with the match count
// right-aligned in columns 47-55, "Bytes :" at column 62 with the byte count in 70-78.
// A count too wide for its columns pushes what follows it right, and when the row is
// full, the counts left into the blanks after the prompt, so no digit is ever lost.
void put_count_line(const char* prompt)
{
    constexpr std::size_t found_label = 38, bytes_label = 61;
    std::uint64_t bytes = search.found_count * search.search_pattern.length;
    char digits[24];
    std::string line = prompt;
    line.resize(std::max(line.size() + 1, found_label), ' ');
    std::size_t prompt_end = std::string(prompt).size() + 1;
    line += "Found : ";
    std::snprintf(digits, sizeof digits, "%9llu", static_cast<unsigned long long>(search.found_count));
    line += digits;
    line.resize(std::max(line.size() + 1, bytes_label), ' ');
    line += "Bytes : ";
    std::snprintf(digits, sizeof digits, "%9llu", static_cast<unsigned long long>(bytes));
    line += digits;
    std::size_t gap = found_label - std::min(found_label, prompt_end);
    if (line.size() > screen_columns)
        line.erase(prompt_end, std::min(gap, line.size() - screen_columns));
    put_bar_line(line.c_str(), bar_upper_row());
    go_to(static_cast<int>(std::min<std::size_t>(line.size() + 1, screen_columns)), bar_upper_row());
}

void finish_stopped()
{
    set_cursor_shape(cursor_block);
    show_page(search.saved_page_base);
    refresh_cursor();
    draw_command_bar();
}

void finish_at_end()
{
    show_page(search.saved_page_base);
    put_count_line(" Press Any Key To Continue.");
    put_bar_line("", bar_lower_row());
    set_cursor_shape(cursor_hidden);
    read_char();
    search.search_window_offset = 0;
    search.search_index = 0;
    search.found_count = 0;
    set_cursor_shape(cursor_block);
    refresh_cursor();
    draw_command_bar();
}

constexpr std::uint64_t no_window = UINT64_MAX;

void set_position(std::uint64_t window, std::uint64_t start)
{
    search.search_window_offset = window;
    search.search_index = static_cast<std::uint32_t>(start - window);
}

// The last window of a file of length bytes: the first that reaches its end.
std::uint64_t last_window(std::uint64_t length)
{
    std::uint64_t step = window_step();
    if (length <= window_bytes())
        return 0;
    return (length - window_bytes() + step - 1) / step * step;
}

// The window that tests a start: the one at the start rounded down to the step, unless
// the window before it already reaches the end of the file, whose last 16 starts it
// tests itself. Without a known end the scan's block holds bytes 16 past the start, so no
// window before the start's own can be the last.
std::uint64_t window_of(std::uint64_t start, std::uint64_t end)
{
    std::uint64_t step = window_step();
    std::uint64_t window = start / step * step;
    if (window >= step && end != unknown_end && end <= window + window_bytes() - step)
        window -= step;
    return window;
}

// Whether the page just read holds the match at index: it does unless the file changed
// since the scan read its block.
bool page_holds_match(const PatternMatcher& matcher, std::uint32_t index)
{
    std::size_t held = static_cast<std::size_t>(page.page_length + page.lookahead_length);
    return held >= index + matcher.length && find_match(matcher, page.buffer.data() + index, held - index, 1) == 0;
}

// The run's side of the scan, shown as the window walk would show it: each match in its
// window's page with the cursor on its first byte, the keyboard polled every few
// milliseconds, and the progress bar following the window under scan.
class RunReport final : public ScanReport {
public:
    explicit RunReport(const PatternMatcher& matcher) : matcher_(matcher) {}

    // The bar as the run begins; true when Esc was typed already.
    bool stopped_at_once()
    {
        draw_window_progress(search.search_window_offset);
        return throttle_.poll();
    }

    void progress(std::uint64_t position, std::uint64_t end) override
    {
        position_ = position;
        end_ = end;
        std::uint64_t window = window_of(position, end);
        if (end == unknown_end && throttle_.redraw_due() && window != shown_window_)
            draw_window_progress(window);
    }

    bool stop() override
    {
        if (end_ != unknown_end) {
            // Past the last start: the walk's last poll happens in the last window.
            if (!throttle_.poll())
                return false;
            std::uint64_t window = last_window(end_);
            set_position(window, std::max(position_, window));
            return true;
        }
        if (!throttle_.poll_when_due())
            return false;
        set_position(window_of(position_, end_), position_);
        return true;
    }

    // Shows the match in its window's page: stop when the user chose Esc, or typed it
    // right after Enter. look_again, with nothing shown, when the page no longer holds
    // the match (the file changed since its block was read), once a start: a file that
    // keeps changing can't hold the scan.
    MatchAnswer match(std::uint64_t start, std::uint64_t end) override
    {
        std::uint64_t window = window_of(start, end);
        set_position(window, start);
        load_page(search.search_window_offset);
        if (!page_holds_match(matcher_, search.search_index) && looked_again_for_ != start) {
            looked_again_for_ = start;
            return MatchAnswer::look_again;
        }
        search.saved_page_base = page.page_base;
        render_page();
        set_cursor_shape(cursor_hidden);
        page.cursor_index = static_cast<int>(search.search_index);
        ++search.found_count;
        int answer = show_match();
        shown_window_ = window;
        // Either way the next start to test is the one after the match, in the same window.
        ++search.search_index;
        return answer == 1 || throttle_.poll() ? MatchAnswer::stop : MatchAnswer::go_on;
    }

private:
    void draw_window_progress(std::uint64_t window)
    {
        search.search_window_offset = window;
        draw_progress();
        present_screen();
        shown_window_ = window;
        throttle_.drawn();
    }

    const PatternMatcher& matcher_;
    std::uint64_t position_ = 0;
    std::uint64_t end_ = unknown_end;
    std::uint64_t shown_window_ = no_window;  // the window that the bar speaks of
    ScanThrottle throttle_;
    std::uint64_t looked_again_for_ = UINT64_MAX;
};

// The scan from the start that the search state names, shown as the run shows it.
ScanResult scan_from_search_position()
{
    PatternMatcher matcher = make_matcher(search.search_pattern);
    RunReport report(matcher);
    if (report.stopped_at_once())
        return ScanResult::stopped;
    return scan_file(matcher, search.search_window_offset + search.search_index, report);
}

}  // namespace

void start_search()
{
    std::optional<Pattern> pattern = ask_pattern({.longer_than_file_refused = true});
    if (!pattern)
        return;
    search.last_pattern = *pattern;
    search.search_pattern = *pattern;
    search.search_window_offset = 0;
    search.search_index = 0;
    search.found_count = 0;
    run_search();
}

int run_search()
{
    search.saved_page_base = page.page_base;
    // The run ends on the page it shows; one laid out again moved its first byte.
    ScreenLayer layer([] { search.saved_page_base = page.page_base; });
    set_cursor_shape(cursor_hidden);
    put_bar_line("", bar_upper_row());
    put_bar_line(" Press <ESC> To Stop Any Time.", bar_lower_row());
    if (scan_from_search_position() == ScanResult::stopped)
        finish_stopped();
    else
        finish_at_end();
    return 0;
}

int show_match()
{
    // The match in the page from the cursor on, as far as the page goes; drawn again on
    // a page laid out again, which keeps the cursor on the match.
    auto draw_match = [] {
        for (int j = 0; j < static_cast<int>(search.search_pattern.length) && page.cursor_index + j < page_bytes(); ++j)
            draw_byte(page.cursor_index + j, page.buffer[static_cast<std::size_t>(page.cursor_index + j)],
                      byte_look(page_byte_states(page.cursor_index + j) | state_found));
    };
    draw_match();
    put_count_line(" Press Enter To Continue.");
    ScreenLayer layer(draw_match);
    for (;;) {
        KeyWord key = read_key();
        if (key == key_esc)
            return 1;
        if (key == key_enter)
            return 0;
    }
}

void draw_progress()
{
    // p is at most 101, as long as the file keeps the length it was opened with; one
    // that grew since must not run the bar off the row.
    FileOffset q = document.file_length / 100;
    FileOffset p = q == 0 ? 0 : std::min<FileOffset>(search.search_window_offset / q, 101);
    draw_progress_bar(static_cast<int>(p), bar_upper_row());
}

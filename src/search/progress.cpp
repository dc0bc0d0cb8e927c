/*
 * Draws a scan's progress bar and limits how often the scan touches the screen and keyboard.
 * LegProgress turns a position within a leg into a share of all legs, so begin_leg must precede
 * the show calls of its leg. Its ScanThrottle times redraws and polls separately.
 */
#include "search/progress.h"

#include <algorithm>
#include <cstdio>

#include "console/attr.h"
#include "console/keyboard.h"
#include "console/keys.h"
#include "console/screen.h"
#include "console/text.h"
#include "platform/clock.h"
#include "window/command_bar.h"
#include "window/geometry.h"

void draw_progress_bar(int percent, int row)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d%%", static_cast<int>(static_cast<std::int16_t>(percent)));
    auto cell = [&](int i) {
        // The middle three cells carry the number: 7 shows as "07%", while 100 fills them with its
        // digits and loses the percent sign.
        if (i == 50 || i == 52 || i == 54)
            write_format("%c", text[(i - 50) / 2]);
        else
            write_text(" ");
    };
    set_attr(attr_progress);
    go_to(2, row);
    int i = 0;
    // An odd percent rounds up to a whole cell: 7 fills four.
    for (; i < percent; i += 2)
        cell(i);
    set_attr(attr_exit_screen);
    for (; i < 100; i += 2)
        cell(i);
    set_attr(attr_bar);
    for (int column = cursor_column(); column <= screen_columns; ++column)
        write_text(" ");
}

bool esc_typed_meanwhile()
{
    if (key_waiting() == key_none)
        return false;
    // A key is known to be waiting, so this read takes it at once; the loop then empties the
    // queue.
    KeyWord key = read_key();
    while (key_waiting() != key_none)
        read_key();
    return key == key_esc;
}

bool ScanThrottle::redraw_due() const { return platform::monotonic_ms() - drawn_at_ >= search_progress_ms; }

void ScanThrottle::drawn() { drawn_at_ = platform::monotonic_ms(); }

bool ScanThrottle::poll()
{
    polled_at_ = platform::monotonic_ms();
    return esc_typed_meanwhile();
}

bool ScanThrottle::poll_when_due()
{
    if (platform::monotonic_ms() - polled_at_ < search_key_poll_ms)
        return false;
    return poll();
}

namespace {

// A scan that takes longer than this shows the bar, and Esc stops it from then on.
constexpr std::uint64_t quiet_ms = 500;

}  // namespace

// A total of at least 1 keeps the division in show defined for an empty scan.
LegProgress::LegProgress(bool backward, std::uint64_t total)
    : backward_(backward), total_(std::max<std::uint64_t>(total, 1)), began_at_(platform::monotonic_ms())
{
}

void LegProgress::begin_leg(std::uint64_t from, std::uint64_t done_before)
{
    leg_from_ = from;
    done_before_ = done_before;
}

void LegProgress::show(std::uint64_t position)
{
    if (platform::monotonic_ms() - began_at_ < quiet_ms || !throttle_.redraw_due())
        return;
    // Backward from 1000, position 400 gives 600 covered. The min stops the unsigned subtraction
    // from wrapping when position lies on the wrong side of the leg's start.
    std::uint64_t covered = backward_ ? leg_from_ - std::min(position, leg_from_) : position - std::min(position, leg_from_);
    std::uint64_t done = std::min(done_before_ + covered, total_);
    if (!shown_) {
        put_bar_line(" Press <ESC> To Stop Any Time.", bar_upper_row());
        shown_ = true;
    }
    draw_progress_bar(static_cast<int>(done * 100 / total_), bar_lower_row());
    present_screen();
    throttle_.drawn();
}

// Until the bar shows, the keyboard isn't read, so keys typed earlier stay queued.
bool LegProgress::esc_typed() { return shown_ && throttle_.poll_when_due(); }

#include "search/progress.h"

#include <cstdio>

#include "console/attr.h"
#include "console/keyboard.h"
#include "console/keys.h"
#include "console/screen.h"
#include "console/text.h"
#include "platform/clock.h"

void draw_progress_bar(int percent, int row)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d%%", static_cast<int>(static_cast<std::int16_t>(percent)));
    auto cell = [&](int i) {
        if (i == 50 || i == 52 || i == 54)
            write_format("%c", text[(i - 50) / 2]);
        else
            write_text(" ");
    };
    set_attr(attr_progress);
    go_to(2, row);
    int i = 0;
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

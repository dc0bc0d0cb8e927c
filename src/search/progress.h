// What a long scan shows and asks while it runs: the progress bar of 50 cells, and a
// throttle that keeps the keyboard poll and the bar's redraw to a few times a second
// whatever the scan's pace. It knows nothing of what is scanned: the caller says how far.
#pragma once
#include <cstdint>

// How often a scan polls the keyboard and redraws its progress bar at most.
inline constexpr std::uint64_t search_key_poll_ms = 10;
inline constexpr std::uint64_t search_progress_ms = 30;

// The bar of 50 cells of two percent each on the row given, percent filled.
void draw_progress_bar(int percent, int row);

// The keyboard polled during a scan: the first key word waiting counts, the rest typed
// meanwhile are dropped. True when it was Esc.
bool esc_typed_meanwhile();

class ScanThrottle {
public:
    // Whether the bar was last drawn long enough ago to be drawn again.
    bool redraw_due() const;
    void drawn();
    // Polls the keyboard now: true when Esc was typed.
    bool poll();
    // Polls the keyboard when the last poll is long enough ago; false otherwise.
    bool poll_when_due();

private:
    std::uint64_t drawn_at_ = 0;
    std::uint64_t polled_at_ = 0;
};

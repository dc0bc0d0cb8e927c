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

// The bar of a scan that starts from the cursor and may wrap round in a second leg: quiet
// for its first half second, then the Esc note on the bar's upper row and the bar on its
// lower row. It counts the bytes of every leg together.
class LegProgress {
public:
    LegProgress(bool backward, std::uint64_t total);
    // A leg that starts at from, after done_before bytes of the legs before it.
    void begin_leg(std::uint64_t from, std::uint64_t done_before);
    // The scan has reached position in the current leg; redraws the bar when due.
    void show(std::uint64_t position);
    // Esc typed, polled when due once the bar shows; never before.
    bool esc_typed();
    bool shown() const { return shown_; }

private:
    bool backward_;
    std::uint64_t total_;
    std::uint64_t began_at_;
    std::uint64_t leg_from_ = 0;
    std::uint64_t done_before_ = 0;
    bool shown_ = false;
    ScanThrottle throttle_;
};

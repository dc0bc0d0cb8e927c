// Time for the key decoder's Esc wait, the search's polling and the palette fade.
#pragma once
#include <cstdint>

struct timespec;

namespace platform {

// Milliseconds on a monotonic clock.
std::uint64_t monotonic_ms();
// Sleeps ms milliseconds; a signal that ends the sleep early only shortens it to the time
// left, which is slept next. false when the clock refused to sleep.
bool sleep_ms(unsigned ms);

// Test seam: a clock that tests move by hand. Null members use the real clock.
struct ClockSeam {
    std::uint64_t (*now)() = nullptr;
    void (*sleep)(unsigned ms) = nullptr;
    // In place of the system's relative sleep on the monotonic clock: 0, or the error,
    // with the time left in *left.
    int (*nanosleep)(const struct timespec* request, struct timespec* left) = nullptr;
};
void set_clock_seam(ClockSeam seam);

}  // namespace platform

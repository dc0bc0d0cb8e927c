// Time for the key decoder's Esc wait, the search's polling and the palette fade.
#pragma once
#include <cstdint>

namespace platform {

// Milliseconds on a monotonic clock.
std::uint64_t monotonic_ms();
void sleep_ms(unsigned ms);

// Test seam: a clock that tests move by hand. Null members use the real clock.
struct ClockSeam {
    std::uint64_t (*now)() = nullptr;
    void (*sleep)(unsigned ms) = nullptr;
};
void set_clock_seam(ClockSeam seam);

}  // namespace platform

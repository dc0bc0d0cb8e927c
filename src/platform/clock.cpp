#include "platform/clock.h"

#include <time.h>

namespace platform {

namespace {
ClockSeam clock_seam;
}

std::uint64_t monotonic_ms()
{
    if (clock_seam.now)
        return clock_seam.now();
    struct timespec ts {};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
}

void sleep_ms(unsigned ms)
{
    if (clock_seam.sleep) {
        clock_seam.sleep(ms);
        return;
    }
    struct timespec ts {static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (::clock_nanosleep(CLOCK_MONOTONIC, 0, &ts, &ts) != 0) {
    }
}

void set_clock_seam(ClockSeam seam) { clock_seam = seam; }

}  // namespace platform

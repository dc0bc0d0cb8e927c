#include "platform/clock.h"

#include <time.h>

#include <cerrno>

namespace platform {

namespace {

ClockSeam clock_seam;

int system_nanosleep(const struct timespec* request, struct timespec* left)
{
    return ::clock_nanosleep(CLOCK_MONOTONIC, 0, request, left);
}

}  // namespace

std::uint64_t monotonic_ms()
{
    if (clock_seam.now)
        return clock_seam.now();
    struct timespec ts {};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
}

bool sleep_ms(unsigned ms)
{
    if (clock_seam.sleep) {
        clock_seam.sleep(ms);
        return true;
    }
    auto sleep_for = clock_seam.nanosleep ? clock_seam.nanosleep : system_nanosleep;
    struct timespec left {static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // clock_nanosleep returns its error rather than -1 with errno. A signal (EINTR) leaves
    // the time still to sleep in left; any other error would come back at once each time.
    for (;;) {
        int err = sleep_for(&left, &left);
        if (err != EINTR)
            return err == 0;
    }
}

void set_clock_seam(ClockSeam seam) { clock_seam = seam; }

}  // namespace platform

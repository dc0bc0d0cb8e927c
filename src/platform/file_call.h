// The wrapper every file call of the platform goes through, shared by the files that
// make the calls and by nothing outside this folder: a fault the tests injected stands in
// for the system call, EINTR repeats the call silently, and a device error goes to the
// device-error handler, which may have it repeated.
#pragma once
#include <cerrno>
#include <cstddef>
#include <cstdint>

#include "platform/file.h"

namespace platform {

// The error of the fault injected for this call, or 0 when the call is to go through.
int take_fault(FileCall call);
// The error of the bad spot injected inside the count bytes at offset, or 0 when there
// is none.
int bad_spot_error(std::uint64_t offset, std::size_t count);
// Sleeps as long as the slow spot injected inside the count bytes at offset asks.
void delay_at_slow_spot(std::uint64_t offset, std::size_t count);

// Runs one system call until it succeeds or fails with something other than EINTR; op
// returns false with errno set.
template <typename Op>
Status run_call_once(FileCall call, Op op)
{
    for (;;) {
        int err = take_fault(call);
        if (err == 0)
            err = op() ? 0 : errno;
        if (err != EINTR)
            return {err};
    }
}

// The same, repeated while the handler answers a device error with Retry.
template <typename Op>
Status run_call(FileCall call, Op op)
{
    for (;;) {
        Status status = run_call_once(call, op);
        if (status.ok() || !retry_after_device_error(status.err, call))
            return status;
    }
}

}  // namespace platform

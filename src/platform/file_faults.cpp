// The test seam of the file calls: faults that stand in for the system's failures. The
// search's read-ahead threads take read faults too, hence the lock and the atomics.
#include <array>
#include <chrono>
#include <thread>
#include <atomic>
#include <mutex>

#include "platform/file_call.h"

namespace platform {

namespace {

struct Fault {
    int err = 0;
    int times = 0;
    int skip = 0;
};

struct ReadFault {
    std::atomic<std::uint64_t> offset = UINT64_MAX;
    std::atomic<int> err = 0;
};

struct FaultState {
    std::mutex lock;
    std::array<Fault, static_cast<int>(FileCall::count)> faults{};
    ReadFault bad_spot;
    ReadFault slow_spot;  // err: the milliseconds a read there takes longer
};

FaultState fault_state;

}  // namespace

int take_fault(FileCall call)
{
    std::lock_guard<std::mutex> lock(fault_state.lock);
    Fault& fault = fault_state.faults[static_cast<int>(call)];
    if (fault.times <= 0)
        return 0;
    if (fault.skip > 0) {
        --fault.skip;
        return 0;
    }
    --fault.times;
    return fault.err;
}

int bad_spot_error(std::uint64_t offset, std::size_t count)
{
    std::uint64_t bad = fault_state.bad_spot.offset.load();
    return bad >= offset && bad - offset < count ? fault_state.bad_spot.err.load() : 0;
}

void delay_at_slow_spot(std::uint64_t offset, std::size_t count)
{
    std::uint64_t slow = fault_state.slow_spot.offset.load();
    if (slow >= offset && slow - offset < count)
        std::this_thread::sleep_for(std::chrono::milliseconds(fault_state.slow_spot.err.load()));
}

void inject_fault(FileCall call, int err, int times, int skip)
{
    std::lock_guard<std::mutex> lock(fault_state.lock);
    fault_state.faults[static_cast<int>(call)] = Fault{err, times, skip};
}

void inject_read_fault_at(std::uint64_t offset, int err)
{
    fault_state.bad_spot.err = err;
    fault_state.bad_spot.offset = offset;
}

void inject_slow_read_at(std::uint64_t offset, int ms)
{
    fault_state.slow_spot.err = ms;
    fault_state.slow_spot.offset = offset;
}

void clear_faults()
{
    std::lock_guard<std::mutex> lock(fault_state.lock);
    fault_state.faults = {};
    fault_state.bad_spot.offset = UINT64_MAX;
    fault_state.slow_spot.offset = UINT64_MAX;
}

}  // namespace platform

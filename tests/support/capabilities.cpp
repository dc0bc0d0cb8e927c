/*
 * Clears the listed capabilities from the calling thread's effective set for the life of an
 * object, then writes the saved effective words back; the permitted set stays as it was read,
 * which is what allows raising them again.
 */
#include "support/capabilities.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace qob_test {
namespace {

struct CapabilitySets {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
};

bool read_sets(CapabilitySets& sets) { return ::syscall(SYS_capget, &sets.header, sets.data) == 0; }
bool write_sets(CapabilitySets& sets) { return ::syscall(SYS_capset, &sets.header, sets.data) == 0; }

}  // namespace

WithoutCapabilities::WithoutCapabilities(std::initializer_list<int> capabilities)
{
    CapabilitySets sets;
    if (::geteuid() != 0 || !read_sets(sets))
        return;
    saved_effective_[0] = sets.data[0].effective;
    saved_effective_[1] = sets.data[1].effective;
    // The 64 possible bits are split over two words: capability 33 is bit 1 of data[1].
    for (int capability : capabilities)
        sets.data[capability / 32].effective &= ~(1u << (capability % 32));
    dropped_ = write_sets(sets);
}

WithoutCapabilities::~WithoutCapabilities()
{
    CapabilitySets sets;
    if (!dropped_ || !read_sets(sets))
        return;
    sets.data[0].effective = saved_effective_[0];
    sets.data[1].effective = saved_effective_[1];
    write_sets(sets);
}

}  // namespace qob_test

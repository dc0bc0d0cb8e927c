// Root without some of its capabilities: the thread's effective set loses them for a
// scope, so that the permission checks and the set-ID clearing an ordinary user meets
// happen for real (CAP_DAC_OVERRIDE lets root open a 0444 file for writing, CAP_FSETID
// keeps a write from clearing set-user-ID bits).
#pragma once
#include <initializer_list>

namespace qob_test {

class WithoutCapabilities {
public:
    explicit WithoutCapabilities(std::initializer_list<int> capabilities);
    ~WithoutCapabilities();
    WithoutCapabilities(const WithoutCapabilities&) = delete;
    WithoutCapabilities& operator=(const WithoutCapabilities&) = delete;
    // False when the capabilities could not be dropped (not root, or capset refused).
    bool dropped() const { return dropped_; }

private:
    unsigned saved_effective_[2] = {0, 0};
    bool dropped_ = false;
};

}  // namespace qob_test

// What a platform call that can fail gives back: its result and the errno of its failure
// together, so that no caller has to look in two places.
#pragma once

namespace platform {

// err is 0 when the call went through, and value is meaningful only then.
template <typename T>
struct [[nodiscard]] Result {
    T value{};
    int err = 0;
    [[nodiscard]] bool ok() const { return err == 0; }
};

// The same for a call that gives nothing but whether it went through.
struct [[nodiscard]] Status {
    int err = 0;
    [[nodiscard]] bool ok() const { return err == 0; }
};

}  // namespace platform

// The save's mode guard: the mode the file had before the save, put back on every way
// out, a fatal signal's included. Its state is read by the signal handlers, so it is
// kept in plain signal-safe words.
#include <atomic>
#include <csignal>
#include <optional>
#include <sys/stat.h>

#include "platform/file.h"

namespace platform {

namespace {

struct ModeGuard {
    volatile std::sig_atomic_t fd = -1;  // the file a save may have changed; -1: none
    volatile std::sig_atomic_t before = 0;
    volatile std::sig_atomic_t write_bit_added = 0;
};

ModeGuard mode_guard;

// The mode to put back, or none when the mode is as it was or another program changed it.
std::optional<unsigned> mode_to_put_back(unsigned before, bool write_bit_added, unsigned now)
{
    constexpr unsigned set_id = S_ISUID | S_ISGID;
    unsigned left = before | (write_bit_added ? S_IWUSR : 0u);
    // Everything but the set-ID bits must be as the save left it, and set-ID bits may
    // only have gone, never come: anything else is another program's chmod.
    if ((now & ~set_id) != (left & ~set_id) || (now & set_id & ~before) != 0)
        return std::nullopt;
    if (now == before)
        return std::nullopt;
    return before;
}

}  // namespace

void guard_mode(int fd, unsigned before)
{
    ModeGuard& guard = mode_guard;
    guard.fd = -1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    guard.before = static_cast<std::sig_atomic_t>(before);
    guard.write_bit_added = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    guard.fd = fd;
}

Status add_owner_write_bit()
{
    ModeGuard& guard = mode_guard;
    // Noted before the change: a signal before the chmod then finds the mode still as it
    // was, which mode_to_put_back leaves alone.
    guard.write_bit_added = 1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    Status status = set_mode_fd(guard.fd, static_cast<unsigned>(guard.before) | S_IWUSR);
    if (!status.ok())
        guard.write_bit_added = 0;
    return status;
}

Status put_back_mode()
{
    ModeGuard& guard = mode_guard;
    if (guard.fd < 0)
        return {};
    FileMode now = get_mode_fd(guard.fd);
    Status status{now.err};
    if (now.ok)
        if (auto target = mode_to_put_back(static_cast<unsigned>(guard.before), guard.write_bit_added != 0, now.mode))
            status = set_mode_fd(guard.fd, *target);
    release_mode_guard();
    return status;
}

void put_back_mode_now()
{
    ModeGuard& guard = mode_guard;
    int fd = guard.fd;
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) == 0)
        if (auto target = mode_to_put_back(static_cast<unsigned>(guard.before), guard.write_bit_added != 0, st.st_mode & 07777))
            ::fchmod(fd, static_cast<mode_t>(*target));
    guard.fd = -1;
}

void release_mode_guard() { mode_guard.fd = -1; }

}  // namespace platform

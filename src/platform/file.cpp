#include "platform/file.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <mutex>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

struct Fault {
    int err = 0;
    int times = 0;
    int skip = 0;
};

// A bad spot on the disk: every read that takes in the byte at offset fails with err.
struct ReadFault {
    std::atomic<std::uint64_t> offset = UINT64_MAX;
    std::atomic<int> err = 0;
};

// Read by the fatal signals' handlers, so plain signal-safe words.
struct ModeGuard {
    volatile std::sig_atomic_t fd = -1;  // the file a save may have changed; -1: none
    volatile std::sig_atomic_t before = 0;
    volatile std::sig_atomic_t write_bit_added = 0;
};

struct FileLayerState {
    DeviceErrorHandler handler = nullptr;
    // The search's read-ahead thread takes read faults too.
    std::mutex faults_lock;
    std::array<Fault, static_cast<int>(FileCall::count)> faults{};
    ReadFault bad_spot;
    ModeGuard guard;
};

FileLayerState file_layer;

// The error of the fault injected for this call, or 0 when the call is to go through.
int take_fault(FileCall call)
{
    std::lock_guard<std::mutex> lock(file_layer.faults_lock);
    Fault& fault = file_layer.faults[static_cast<int>(call)];
    if (fault.times <= 0)
        return 0;
    if (fault.skip > 0) {
        --fault.skip;
        return 0;
    }
    --fault.times;
    return fault.err;
}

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

// Runs one system call until it succeeds or fails with something other than EINTR or a
// device error the handler answers with Retry. op returns false with errno set.
template <typename Op>
Status run_call(FileCall call, Op op)
{
    for (;;) {
        Status status = run_call_once(call, op);
        if (status.ok() || !retry_after_device_error(status.err, call))
            return status;
    }
}

// Reads up to count bytes at offset; repeat answers a device error (true: read again).
template <typename Repeat>
Result<std::size_t> read_with(int fd, std::uint64_t offset, void* buffer, std::size_t count, Repeat repeat)
{
    std::size_t done = 0;
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (done < count) {
        ssize_t n = 0;
        auto op = [&] {
            std::uint64_t bad = file_layer.bad_spot.offset.load();
            if (bad >= offset + done && bad - (offset + done) < count - done) {
                errno = file_layer.bad_spot.err.load();
                return false;
            }
            n = ::pread(fd, bytes + done, count - done, static_cast<off_t>(offset + done));
            return n >= 0;
        };
        for (Status status = run_call_once(FileCall::read, op); !status.ok();
             status = run_call_once(FileCall::read, op))
            if (!repeat(status.err))
                return {0, status.err};
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return {done, 0};
}

}  // namespace

void set_device_error_handler(DeviceErrorHandler handler) { file_layer.handler = handler; }

bool retry_after_device_error(int err, FileCall call)
{
    int code = device_error_code(err, call);
    if (code < 0 || !file_layer.handler)
        return false;
    return file_layer.handler(code, device_drive_number) == DeviceAnswer::retry;
}

PathCheck check_path(const char* path)
{
    struct stat st {};
    if (Status status = run_call(FileCall::check, [&] { return ::stat(path, &st) == 0; }); !status.ok())
        return {PathKind::missing, status.err};
    if (S_ISREG(st.st_mode))
        return {PathKind::regular, 0};
    if (S_ISBLK(st.st_mode))
        return {PathKind::block_device, 0};
    if (S_ISDIR(st.st_mode))
        return {PathKind::directory, 0};
    return {PathKind::special, 0};
}

Result<int> open_read(const char* path)
{
    int fd = -1;
    // O_NONBLOCK keeps a FIFO swapped in after the check from hanging the open.
    Status opened = run_call(FileCall::open, [&] {
        fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        return fd >= 0;
    });
    if (!opened.ok())
        return {-1, opened.err};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISBLK(st.st_mode))) {
        ::close(fd);
        return {-1, S_ISDIR(st.st_mode) ? EISDIR : EINVAL};
    }
    int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return {fd, 0};
}

Result<std::uint64_t> file_size(int fd)
{
    struct stat st {};
    if (Status status = run_call(FileCall::size, [&] { return ::fstat(fd, &st) == 0; }); !status.ok())
        return {0, status.err};
    std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
    if (!S_ISBLK(st.st_mode))
        return {size, 0};
    Status status = run_call(FileCall::size, [&] { return ::ioctl(fd, BLKGETSIZE64, &size) == 0; });
    return {status.ok() ? size : 0, status.err};
}

Result<std::size_t> read_at(int fd, std::uint64_t offset, void* buffer, std::size_t count)
{
    return read_with(fd, offset, buffer, count, [](int err) { return retry_after_device_error(err, FileCall::read); });
}

Result<std::size_t> read_at_quietly(int fd, std::uint64_t offset, void* buffer, std::size_t count)
{
    return read_with(fd, offset, buffer, count, [](int) { return false; });
}

void advise_sequential(int fd, std::uint64_t offset)
{
    ::posix_fadvise(fd, static_cast<off_t>(offset), 0, POSIX_FADV_SEQUENTIAL);
}

void close_fd(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

static bool can_write_by_mode(const struct stat& st)
{
    if (::geteuid() == 0)
        return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    if (st.st_uid == ::geteuid())
        return st.st_mode & S_IWUSR;
    if (st.st_gid == ::getegid())
        return st.st_mode & S_IWGRP;
    gid_t groups[256];
    int n = ::getgroups(256, groups);
    for (int i = 0; i < n; ++i)
        if (groups[i] == st.st_gid)
            return st.st_mode & S_IWGRP;
    return st.st_mode & S_IWOTH;
}

FileMode get_mode(const char* path)
{
    struct stat st {};
    if (Status status = run_call(FileCall::get_mode, [&] { return ::stat(path, &st) == 0; }); !status.ok())
        return {false, 0, true, status.err};
    return {true, static_cast<unsigned>(st.st_mode & 07777), !can_write_by_mode(st), 0};
}

Status set_mode(const char* path, unsigned mode)
{
    return run_call(FileCall::set_mode, [&] { return ::chmod(path, static_cast<mode_t>(mode)) == 0; });
}

FileMode get_mode_fd(int fd)
{
    struct stat st {};
    if (Status status = run_call(FileCall::get_mode, [&] { return ::fstat(fd, &st) == 0; }); !status.ok())
        return {false, 0, true, status.err};
    return {true, static_cast<unsigned>(st.st_mode & 07777), !can_write_by_mode(st), 0};
}

Status set_mode_fd(int fd, unsigned mode)
{
    return run_call(FileCall::set_mode, [&] { return ::fchmod(fd, static_cast<mode_t>(mode)) == 0; });
}

unsigned owner_write_bit() { return S_IWUSR; }

bool mode_to_put_back(unsigned before, bool write_bit_added, unsigned now, unsigned& target)
{
    constexpr unsigned set_id = S_ISUID | S_ISGID;
    unsigned left = before | (write_bit_added ? S_IWUSR : 0u);
    // Everything but the set-ID bits must be as the save left it, and set-ID bits may
    // only have gone, never come: anything else is another program's chmod.
    if ((now & ~set_id) != (left & ~set_id) || (now & set_id & ~before) != 0)
        return false;
    target = before;
    return now != before;
}

void guard_mode(int fd, unsigned before)
{
    ModeGuard& guard = file_layer.guard;
    guard.fd = -1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    guard.before = static_cast<std::sig_atomic_t>(before);
    guard.write_bit_added = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    guard.fd = fd;
}

Status add_owner_write_bit()
{
    ModeGuard& guard = file_layer.guard;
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
    ModeGuard& guard = file_layer.guard;
    if (guard.fd < 0)
        return {};
    FileMode now = get_mode_fd(guard.fd);
    Status status{now.err};
    unsigned target = 0;
    if (now.ok && mode_to_put_back(static_cast<unsigned>(guard.before), guard.write_bit_added != 0, now.mode, target))
        status = set_mode_fd(guard.fd, target);
    release_mode_guard();
    return status;
}

void put_back_mode_now()
{
    ModeGuard& guard = file_layer.guard;
    int fd = guard.fd;
    if (fd < 0)
        return;
    struct stat st {};
    unsigned target = 0;
    if (::fstat(fd, &st) == 0 &&
        mode_to_put_back(static_cast<unsigned>(guard.before), guard.write_bit_added != 0, st.st_mode & 07777, target))
        ::fchmod(fd, static_cast<mode_t>(target));
    guard.fd = -1;
}

void release_mode_guard() { file_layer.guard.fd = -1; }

WriteFlags write_flags(int fd)
{
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0)
        return {false, false};
    return {(flags & FS_IMMUTABLE_FL) != 0, (flags & FS_APPEND_FL) != 0};
}

static bool same_file(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// 0 when path leads to the file described by before; ESTALE when it leads elsewhere,
// or the errno of the lookup (ENOENT for a removed file).
static int identity_error(const char* path, const struct stat& before)
{
    struct stat named {};
    if (::stat(path, &named) != 0)
        return errno;
    return same_file(named, before) ? 0 : ESTALE;
}

Result<int> open_update(const char* path, int same_as_fd)
{
    struct stat before {};
    if (::fstat(same_as_fd, &before) != 0)
        return {-1, errno};
    // O_EXCL on a block device (a Linux extension) claims it: the open fails with EBUSY
    // while a file system or another program holds it.
    int access = S_ISBLK(before.st_mode) ? O_RDWR | O_EXCL : O_WRONLY;
    int fd = -1;
    Status opened = run_call(FileCall::open_update, [&] {
            // The name is looked up first, so that another file, a FIFO or a socket put
            // there is never opened; a refusal of the open itself (ENXIO from a FIFO
            // swapped in just then) is put down to the swap when the name moved.
            if (int moved = identity_error(path, before)) {
                errno = moved;
                return false;
            }
            fd = ::open(path, access | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
            if (fd >= 0)
                return true;
            int refused = errno;
            int moved = identity_error(path, before);
            errno = moved != 0 ? moved : refused;
            return false;
        });
    if (!opened.ok())
        return {-1, opened.err};
    struct stat now {};
    if (::fstat(fd, &now) != 0 || !same_file(now, before) || (now.st_mode & S_IFMT) != (before.st_mode & S_IFMT)) {
        ::close(fd);
        return {-1, ESTALE};
    }
    int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return {fd, 0};
}

int name_moved_from(const char* path, int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return 0;
    int err = identity_error(path, st);
    return err == ESTALE || err == ENOENT ? err : 0;
}

ByteWritten write_byte_at(int fd, std::uint64_t offset, std::uint8_t byte)
{
    bool past_end = false;
    Status status = run_call(FileCall::write, [&] {
        struct stat st {};
        if (::fstat(fd, &st) != 0)
            return false;
        past_end = S_ISREG(st.st_mode) && offset >= static_cast<std::uint64_t>(st.st_size);
        if (past_end) {
            // Not a system error: nothing to repeat, nothing for the device-error handler.
            errno = 0;
            return false;
        }
        ssize_t n = ::pwrite(fd, &byte, 1, static_cast<off_t>(offset));
        if (n == 0)
            errno = EIO;
        return n == 1;
    });
    if (past_end)
        return {ByteWrite::past_end, 0};
    return {status.ok() ? ByteWrite::written : ByteWrite::failed, status.err};
}

Status sync_fd(int fd)
{
    return run_call(FileCall::sync, [&] { return ::fsync(fd) == 0; });
}

Status close_update(int fd)
{
    // A failed close must not be repeated on the same descriptor, so it bypasses retries
    // of the system call itself; the seam can still fail it.
    if (int err = take_fault(FileCall::close)) {
        ::close(fd);
        return {err};
    }
    if (::close(fd) != 0 && errno != EINTR)
        return {errno};
    return {};
}

void inject_fault(FileCall call, int err, int times, int skip)
{
    std::lock_guard<std::mutex> lock(file_layer.faults_lock);
    file_layer.faults[static_cast<int>(call)] = Fault{err, times, skip};
}

void inject_read_fault_at(std::uint64_t offset, int err)
{
    file_layer.bad_spot.err = err;
    file_layer.bad_spot.offset = offset;
}

void clear_faults()
{
    std::lock_guard<std::mutex> lock(file_layer.faults_lock);
    file_layer.faults = {};
    file_layer.bad_spot.offset = UINT64_MAX;
}

}  // namespace platform

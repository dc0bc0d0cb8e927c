#include "platform/file.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

struct Fault {
    int err = 0;
    int times = 0;
};

struct FileLayerState {
    DeviceErrorHandler handler = nullptr;
    std::array<Fault, static_cast<int>(FileCall::count)> faults{};
};

FileLayerState file_layer;

bool take_fault(FileCall call, int& err)
{
    Fault& fault = file_layer.faults[static_cast<int>(call)];
    if (fault.times <= 0)
        return false;
    --fault.times;
    err = fault.err;
    return true;
}

// Runs one system call until it succeeds or fails with something other than EINTR or a
// device error the handler answers with Retry. op returns false with errno set.
template <typename Op>
bool run_call(FileCall call, int& err, Op op)
{
    for (;;) {
        bool ok;
        if (take_fault(call, err)) {
            ok = false;
        } else {
            ok = op();
            err = ok ? 0 : errno;
        }
        if (ok)
            return true;
        if (err == EINTR)
            continue;
        int code = device_error_code(err, call);
        if (code < 0 || !file_layer.handler)
            return false;
        if (file_layer.handler(code, device_drive_number) != device_retry)
            return false;
    }
}

}  // namespace

void set_device_error_handler(DeviceErrorHandler handler) { file_layer.handler = handler; }

PathCheck check_path(const char* path)
{
    struct stat st {};
    int err = 0;
    if (!run_call(FileCall::check, err, [&] { return ::stat(path, &st) == 0; }))
        return {PathKind::missing, err};
    if (S_ISREG(st.st_mode))
        return {PathKind::regular, 0};
    if (S_ISBLK(st.st_mode))
        return {PathKind::block_device, 0};
    if (S_ISDIR(st.st_mode))
        return {PathKind::directory, 0};
    return {PathKind::special, 0};
}

int open_read(const char* path, int& err)
{
    int fd = -1;
    // O_NONBLOCK keeps a FIFO swapped in after the check from hanging the open.
    if (!run_call(FileCall::open, err, [&] {
            fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
            return fd >= 0;
        }))
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISBLK(st.st_mode))) {
        err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        return -1;
    }
    int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool file_size(int fd, std::uint64_t& size, int& err)
{
    struct stat st {};
    if (!run_call(FileCall::size, err, [&] { return ::fstat(fd, &st) == 0; }))
        return false;
    size = static_cast<std::uint64_t>(st.st_size);
    if (S_ISBLK(st.st_mode))
        return run_call(FileCall::size, err, [&] { return ::ioctl(fd, BLKGETSIZE64, &size) == 0; });
    return true;
}

long read_at(int fd, std::uint64_t offset, void* buffer, std::size_t count, int& err)
{
    std::size_t done = 0;
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (done < count) {
        ssize_t n = 0;
        if (!run_call(FileCall::read, err, [&] {
                n = ::pread(fd, bytes + done, count - done, static_cast<off_t>(offset + done));
                return n >= 0;
            }))
            return -1;
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long>(done);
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
    int err = 0;
    if (!run_call(FileCall::get_mode, err, [&] { return ::stat(path, &st) == 0; }))
        return {false, 0, true, err};
    return {true, static_cast<unsigned>(st.st_mode & 07777), !can_write_by_mode(st), 0};
}

bool set_mode(const char* path, unsigned mode, int& err)
{
    return run_call(FileCall::set_mode, err, [&] { return ::chmod(path, static_cast<mode_t>(mode)) == 0; });
}

FileMode get_mode_fd(int fd)
{
    struct stat st {};
    int err = 0;
    if (!run_call(FileCall::get_mode, err, [&] { return ::fstat(fd, &st) == 0; }))
        return {false, 0, true, err};
    return {true, static_cast<unsigned>(st.st_mode & 07777), !can_write_by_mode(st), 0};
}

bool set_mode_fd(int fd, unsigned mode, int& err)
{
    return run_call(FileCall::set_mode, err, [&] { return ::fchmod(fd, static_cast<mode_t>(mode)) == 0; });
}

unsigned owner_write_bit() { return S_IWUSR; }

int open_update(const char* path, int same_as_fd, int& err)
{
    struct stat now {}, before {};
    if (::fstat(same_as_fd, &before) != 0) {
        err = errno;
        return -1;
    }
    // O_EXCL on a block device (a Linux extension) claims it: the open fails with EBUSY
    // while a file system or another program holds it.
    int access = S_ISBLK(before.st_mode) ? O_RDWR | O_EXCL : O_WRONLY;
    int fd = -1;
    if (!run_call(FileCall::open_update, err, [&] {
            fd = ::open(path, access | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
            return fd >= 0;
        }))
        return -1;
    bool same = ::fstat(fd, &now) == 0 && now.st_dev == before.st_dev && now.st_ino == before.st_ino &&
                (now.st_mode & S_IFMT) == (before.st_mode & S_IFMT);
    if (!same) {
        ::close(fd);
        err = ESTALE;
        return -1;
    }
    int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool write_byte_at(int fd, std::uint64_t offset, std::uint8_t byte, int& err)
{
    return run_call(FileCall::write, err, [&] {
        ssize_t n = ::pwrite(fd, &byte, 1, static_cast<off_t>(offset));
        if (n == 0)
            errno = EIO;
        return n == 1;
    });
}

bool sync_fd(int fd, int& err)
{
    return run_call(FileCall::sync, err, [&] { return ::fsync(fd) == 0; });
}

bool close_update(int fd, int& err)
{
    // A failed close must not be repeated on the same descriptor, so it bypasses retries
    // of the system call itself; the seam can still fail it.
    if (take_fault(FileCall::close, err)) {
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        err = errno;
        return err == EINTR;
    }
    return true;
}

void inject_fault(FileCall call, int err, int times) { file_layer.faults[static_cast<int>(call)] = Fault{err, times}; }

void clear_faults() { file_layer.faults = {}; }

}  // namespace platform

// Writing in place: the update stream of a save, which never creates, truncates or
// lengthens the file, and never writes a file that took the name over since the open.
#include <algorithm>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_call.h"

namespace platform {

WriteFlags write_flags(int fd)
{
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0)
        return {false, false};
    return {(flags & FS_IMMUTABLE_FL) != 0, (flags & FS_APPEND_FL) != 0};
}

namespace {

bool same_file(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// 0 when path leads to the file described by before; ESTALE when it leads elsewhere,
// or the errno of the lookup (ENOENT for a removed file).
int identity_error(const char* path, const struct stat& before)
{
    struct stat named {};
    if (::stat(path, &named) != 0)
        return errno;
    return same_file(named, before) ? 0 : ESTALE;
}

}  // namespace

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

SpanWritten write_span_at(int fd, std::uint64_t offset, const std::uint8_t* bytes, std::size_t count)
{
    std::size_t done = 0;
    bool past_end = false;
    while (done < count) {
        Status status = run_call(FileCall::write, [&] {
            struct stat st {};
            if (::fstat(fd, &st) != 0)
                return false;
            std::uint64_t at = offset + done;
            std::size_t left = count - done;
            if (S_ISREG(st.st_mode)) {
                auto size = static_cast<std::uint64_t>(st.st_size);
                past_end = at >= size;
                if (past_end) {
                    errno = 0;
                    return false;
                }
                left = static_cast<std::size_t>(std::min<std::uint64_t>(left, size - at));
            }
            ssize_t n = ::pwrite(fd, bytes + done, left, static_cast<off_t>(at));
            if (n <= 0) {
                if (n == 0)
                    errno = EIO;
                return false;
            }
            done += static_cast<std::size_t>(n);
            return true;
        });
        if (past_end)
            return {ByteWrite::past_end, done, 0};
        if (!status.ok())
            return {ByteWrite::failed, done, status.err};
    }
    return {ByteWrite::written, done, 0};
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

}  // namespace platform

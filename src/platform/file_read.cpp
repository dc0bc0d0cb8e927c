// The read-only side of the file calls: what a name is, the open, the length, the reads.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_call.h"

namespace platform {

namespace {

// Reads up to count bytes at offset; repeat answers a device error (true: read again).
template <typename Repeat>
Result<std::size_t> read_with(int fd, std::uint64_t offset, void* buffer, std::size_t count, Repeat repeat)
{
    std::size_t done = 0;
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (done < count) {
        // Declared outside op, so the count outlives the call that sets it.
        ssize_t n = 0;
        auto op = [&] {
            // Both faults are asked about the whole range still wanted: with 4096 bytes left at
            // offset 0, a bad spot at 1000 fails this read before pread runs, as a device would.
            delay_at_slow_spot(offset + done, count - done);
            if (int bad = bad_spot_error(offset + done, count - done)) {
                errno = bad;
                return false;
            }
            n = ::pread(fd, bytes + done, count - done, static_cast<off_t>(offset + done));
            return n >= 0;
        };
        // Goes on until op succeeds or repeat declines. Giving up reports 0 bytes, even if earlier
        // passes already filled part of the buffer.
        for (Status status = run_call_once(FileCall::read, op); !status.ok();
             status = run_call_once(FileCall::read, op))
            if (!repeat(status.err))
                return {0, status.err};
        // pread gives 0 at the end of the file, so a short count without an error means the end
        // was reached.
        if (n == 0)
            break;
        // A short read is no end: 60 bytes of 100 leave 40 to ask for at offset + 60.
        done += static_cast<std::size_t>(n);
    }
    return {done, 0};
}

}  // namespace

PathCheck check_path(const char* path)
{
    struct stat st {};
    // Every failure of stat comes back as missing; err tells a removed file from, say, a refused
    // directory.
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
    // The type is checked again on the descriptor, since the name may have changed hands before
    // the open.
    if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISBLK(st.st_mode))) {
        ::close(fd);
        // A directory opens read-only without complaint, so it is refused here. After a failed
        // fstat the zeroed st gives EINVAL.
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
    // st_size doesn't hold a block device's capacity; the driver is asked for it below, in bytes.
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
    // Declines every repeat, so the first error ends the read without retry_after_device_error.
    return read_with(fd, offset, buffer, count, [](int) { return false; });
}

// A length of 0 means up to the end of the file. This is only a hint, so its result is ignored.
void advise_sequential(int fd, std::uint64_t offset)
{
    ::posix_fadvise(fd, static_cast<off_t>(offset), 0, POSIX_FADV_SEQUENTIAL);
}

Result<int> duplicate_fd(int fd)
{
    // The copy shares the file position with fd, which the reads here don't use: pread takes its
    // own offset.
    int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    return {copy, copy < 0 ? errno : 0};
}

void close_fd(int fd)
{
    // Takes the -1 of a failed open as nothing to close.
    if (fd >= 0)
        ::close(fd);
}

}  // namespace platform

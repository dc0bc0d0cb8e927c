#include "platform/new_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace platform {

namespace {

// The most a call moves at once, so that the caller's progress and Esc stay close.
constexpr std::size_t copy_step = 16 << 20;

// Whether copy_file_range's refusal means only that this pair can't use it.
bool kernel_copy_unsupported(int err)
{
    return err == EXDEV || err == EINVAL || err == ENOSYS || err == EOPNOTSUPP || err == EBADF;
}

CopyDone copy_by_reading(int from_fd, std::uint64_t from_offset, int to_fd, std::uint64_t to_offset,
                         std::uint64_t count)
{
    std::vector<std::uint8_t> buffer(copy_step);
    CopyDone done;
    while (done.count < count) {
        std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(copy_step, count - done.count));
        ssize_t got = ::pread(from_fd, buffer.data(), want, static_cast<off_t>(from_offset + done.count));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return {done.count, got < 0 ? errno : EIO};
        int err = write_all_at(to_fd, to_offset + done.count, buffer.data(), static_cast<std::size_t>(got));
        if (err != 0)
            return {done.count, err};
        done.count += static_cast<std::uint64_t>(got);
    }
    return done;
}

}  // namespace

NewFile create_new_file(const char* path)
{
    int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0)
        return {-1, errno};
    return {fd, 0};
}

CopyDone copy_bytes(int from_fd, std::uint64_t from_offset, int to_fd, std::uint64_t to_offset, std::uint64_t count)
{
    CopyDone done;
    while (done.count < count) {
        auto in = static_cast<off_t>(from_offset + done.count);
        auto out = static_cast<off_t>(to_offset + done.count);
        std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(copy_step, count - done.count));
        ssize_t moved = ::copy_file_range(from_fd, &in, to_fd, &out, want, 0);
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved < 0 && kernel_copy_unsupported(errno)) {
            CopyDone rest = copy_by_reading(from_fd, from_offset + done.count, to_fd, to_offset + done.count,
                                            count - done.count);
            return {done.count + rest.count, rest.err};
        }
        if (moved < 0)
            return {done.count, errno};
        if (moved == 0)
            return {done.count, EIO};  // the file ended before the range did
        done.count += static_cast<std::uint64_t>(moved);
    }
    return done;
}

int write_all_at(int fd, std::uint64_t offset, const std::uint8_t* bytes, std::size_t count)
{
    while (count > 0) {
        ssize_t n = ::pwrite(fd, bytes, count, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO;
        bytes += n;
        offset += static_cast<std::uint64_t>(n);
        count -= static_cast<std::size_t>(n);
    }
    return 0;
}

int close_new_file(int fd) { return ::close(fd) == 0 ? 0 : errno; }

void remove_new_file(int fd, const char* path)
{
    if (fd >= 0)
        ::close(fd);
    ::unlink(path);
}

}  // namespace platform

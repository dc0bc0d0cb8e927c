#include "platform/new_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace platform {

namespace {

// The file made under its name while it is written, for the fatal signals' way out: plain
// words a handler may read.
struct PartialFile {
    volatile std::sig_atomic_t armed = 0;
    char path[4096] = {};
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};

struct NewFileState {
    PartialFile partial;
    bool refuse_unnamed = false;  // test seam
};

NewFileState new_file_state;

// Removes path only while it is still the file of that device and inode. Safe inside a
// signal handler: lstat and unlink only.
void remove_if_same(const char* path, std::uint64_t device, std::uint64_t inode)
{
    struct stat st {};
    if (::lstat(path, &st) == 0 && st.st_dev == device && st.st_ino == inode)
        ::unlink(path);
}

void arm_partial(const char* path, const NewFile& file)
{
    PartialFile& partial = new_file_state.partial;
    partial.armed = 0;
    if (std::strlen(path) >= sizeof partial.path)
        return;  // longer than any name the system takes
    std::atomic_signal_fence(std::memory_order_seq_cst);
    std::strcpy(partial.path, path);
    partial.device = file.device;
    partial.inode = file.inode;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    partial.armed = 1;
}

void disarm_partial() { new_file_state.partial.armed = 0; }

// The directory a new file's name lies in.
std::string directory_of(const char* path)
{
    std::string name(path);
    std::size_t slash = name.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : name.substr(0, slash);
}

// Whether the unnamed file's refusal means only that this file system has none.
bool unnamed_files_unsupported(int err) { return err == EOPNOTSUPP || err == EISDIR || err == EINVAL; }

NewFile with_identity(int fd, bool named)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        return {-1, err};
    }
    return {fd, 0, named, static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

NewFile create_named(const char* path)
{
    int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0)
        return {-1, errno};
    NewFile file = with_identity(fd, true);
    if (file.err != 0)
        ::unlink(path);
    else
        arm_partial(path, file);
    return file;
}

// Gives the unnamed file its name: through /proc, which needs no privilege, or by its
// descriptor where /proc is missing.
int link_unnamed(int fd, const char* path)
{
    char proc_path[64];
    std::snprintf(proc_path, sizeof proc_path, "/proc/self/fd/%d", fd);
    if (::linkat(AT_FDCWD, proc_path, AT_FDCWD, path, AT_SYMLINK_FOLLOW) == 0)
        return 0;
    if (errno != ENOENT)
        return errno;
    return ::linkat(fd, "", AT_FDCWD, path, AT_EMPTY_PATH) == 0 ? 0 : errno;
}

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
    // The name is checked first, so that a taken one is told before any byte is copied;
    // the link at the end refuses one taken meanwhile.
    struct stat st {};
    if (::lstat(path, &st) == 0)
        return {-1, EEXIST};
    if (errno != ENOENT)
        return {-1, errno};
    int fd = -1;
    if (new_file_state.refuse_unnamed)
        errno = EOPNOTSUPP;
    else
        fd = ::open(directory_of(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd >= 0)
        return with_identity(fd, false);
    if (!unnamed_files_unsupported(errno))
        return {-1, errno};
    return create_named(path);
}

int finish_new_file(const NewFile& file, const char* path)
{
    int err = file.named ? 0 : link_unnamed(file.fd, path);
    if (err != 0) {
        give_up_new_file(file, path);
        return err;
    }
    // A close can fail late (a write the disk refused at the end): the file is incomplete.
    if (::close(file.fd) != 0) {
        err = errno;
        remove_if_same(path, file.device, file.inode);
    }
    disarm_partial();
    return err;
}

void give_up_new_file(const NewFile& file, const char* path)
{
    ::close(file.fd);
    if (file.named)
        remove_if_same(path, file.device, file.inode);
    disarm_partial();
}

void remove_partial_file_now()
{
    PartialFile& partial = new_file_state.partial;
    if (partial.armed == 0)
        return;
    remove_if_same(partial.path, partial.device, partial.inode);
    partial.armed = 0;
}

void refuse_unnamed_files(bool refuse) { new_file_state.refuse_unnamed = refuse; }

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

}  // namespace platform

/*
 * Reads and replaces small files through plain POSIX calls, handing errno back in the result
 * instead of throwing it. Reading and replacing take no lock themselves, so a caller that reads,
 * changes and writes back has to hold the descriptor from lock_file across all three steps. The
 * folder must exist before a lock file or a new file can be made in it.
 */
#include "platform/state_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

namespace platform {

namespace {

constexpr mode_t private_folder_mode = 0700;
constexpr mode_t private_file_mode = 0600;

// Works on the text alone: "/a/marks" gives "/a", "/marks" gives "/" and "marks" gives ".".
std::string folder_of(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

int write_all(int fd, const std::string& text)
{
    std::size_t done = 0;
    // One write may take only part of the text, so the loop goes on from the bytes already taken.
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// The folder's own entry reaches the disk too, so that the rename survives a crash.
void sync_folder(const std::string& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

Result<std::string> real_path(const std::string& name)
{
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(name.c_str(), nullptr), &std::free);
    if (!resolved)
        return {{}, errno};
    return {std::string(resolved.get()), 0};
}

Status make_private_folders(const std::string& folder)
{
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0)
        return {S_ISDIR(info.st_mode) ? 0 : ENOTDIR};
    if (errno != ENOENT)
        return {errno};
    std::string parent = folder_of(folder);
    // "/" and "." are their own parents here, which ends the recursion.
    if (parent != folder) {
        Status made = make_private_folders(parent);
        if (!made.ok())
            return made;
    }
    // EEXIST counts as success, since another process may have made the folder after the stat
    // above.
    if (::mkdir(folder.c_str(), private_folder_mode) != 0 && errno != EEXIST)
        return {errno};
    ::chmod(folder.c_str(), private_folder_mode);
    return {};
}

Result<int> lock_file(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, private_file_mode);
    if (fd < 0)
        return {-1, errno};
    // A signal can interrupt the wait, which then starts again; another error closes the
    // descriptor, with errno kept first because close may change it.
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            int err = errno;
            ::close(fd);
            return {-1, err};
        }
    }
    return {fd, 0};
}

void unlock_file(int fd)
{
    // A negative descriptor, as a failed lock_file gives, is ignored.
    if (fd < 0)
        return;
    ::flock(fd, LOCK_UN);
    ::close(fd);
}

Result<std::string> read_whole_file(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {{}, errno};
    std::string text;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            int err = errno;
            ::close(fd);
            return {{}, err};
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return {std::move(text), 0};
}

Status replace_file(const std::string& path, const std::string& new_path, const std::string& text)
{
    int fd = ::open(new_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, private_file_mode);
    if (fd < 0)
        return {errno};
    // A marks.new left behind by a kill may have had another mode.
    int err = ::fchmod(fd, private_file_mode) == 0 ? 0 : errno;
    if (err == 0)
        err = write_all(fd, text);
    // The bytes must be on the disk before the rename, or a crash could leave the new name on
    // incomplete contents.
    if (err == 0 && ::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && err == 0 && errno != EINTR)
        err = errno;
    // rename can't cross file systems, so new_path has to be on the same one as path.
    if (err == 0 && ::rename(new_path.c_str(), path.c_str()) != 0)
        err = errno;
    if (err != 0) {
        ::unlink(new_path.c_str());
        return {err};
    }
    // By now path has its new contents, so a failure to sync the folder is not reported.
    sync_folder(folder_of(path));
    return {};
}

}  // namespace platform

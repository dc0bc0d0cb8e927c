/*
 * Reads a folder through one open stream and looks up each name relative to it, so that a failed
 * lookup marks only its own entry, while a failed read ends the listing with an error.
 */
#include "platform/directory.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <utility>

namespace platform {

namespace {

EntryKind kind_of(mode_t mode)
{
    if (S_ISDIR(mode))
        return EntryKind::directory;
    if (S_ISREG(mode))
        return EntryKind::regular;
    if (S_ISFIFO(mode))
        return EntryKind::fifo;
    if (S_ISSOCK(mode))
        return EntryKind::socket;
    if (S_ISCHR(mode))
        return EntryKind::char_device;
    if (S_ISBLK(mode))
        return EntryKind::block_device;
    return EntryKind::unknown;
}

DirEntry describe(int folder_fd, const char* name)
{
    DirEntry entry;
    entry.name = name;
    struct stat st {};
    // Flag 0 follows symbolic links, so a dangling one fails with ENOENT and its entry keeps the
    // name, with the kind left unknown.
    if (::fstatat(folder_fd, name, &st, 0) != 0) {
        entry.err = errno;
        return entry;
    }
    entry.kind = kind_of(st.st_mode);
    if (entry.kind == EntryKind::regular)
        entry.size = static_cast<std::uint64_t>(st.st_size);
    return entry;
}

}  // namespace

EntryKind kind_of_path(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? kind_of(st.st_mode) : EntryKind::unknown;
}

Result<std::vector<DirEntry>> list_directory(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return {{}, errno};
    std::vector<DirEntry> entries;
    int folder_fd = ::dirfd(dir);
    for (;;) {
        // readdir gives null both at the end and on failure, and only errno tells the two apart;
        // describe may have left an old error there, so it is cleared before each read.
        errno = 0;
        const dirent* found = ::readdir(dir);
        if (!found)
            break;
        if (std::strcmp(found->d_name, ".") == 0 || std::strcmp(found->d_name, "..") == 0)
            continue;
        entries.push_back(describe(folder_fd, found->d_name));
    }
    // Taken before closedir can overwrite it; the entries read before a failure go back along with
    // the error.
    int err = errno;
    ::closedir(dir);
    return {std::move(entries), err};
}

Result<std::string> absolute_folder(const std::string& path)
{
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return {{}, errno};
    std::string absolute = resolved;
    std::free(resolved);
    return {std::move(absolute), 0};
}

}  // namespace platform

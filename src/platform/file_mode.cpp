// The mode of a file: its permission bits, whether this user may write it by them, and
// changing them.
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_call.h"

namespace platform {

namespace {

bool can_write_by_mode(const struct stat& st)
{
    // Root gets past the permission bits, so for root a file counts as writable as soon as one
    // write bit is set: 0444 still reads as read-only, 0464 does not.
    if (::geteuid() == 0)
        return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    // The first class that matches decides alone, as in the kernel: the owner of a 0464 file can't
    // write it, even when the group could.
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

FileMode mode_from(Status looked_up, const struct stat& st)
{
    // A failed lookup answers as read-only, with its error.
    if (!looked_up.ok())
        return {false, 0, true, looked_up.err};
    // The mask drops the file type and keeps setuid, setgid and sticky: 0100644 becomes 0644.
    return {true, static_cast<unsigned>(st.st_mode & 07777), !can_write_by_mode(st), 0};
}

}  // namespace

FileMode get_mode(const char* path)
{
    struct stat st {};
    // st goes by reference, so mode_from sees what the call filled in.
    return mode_from(run_call(FileCall::get_mode, [&] { return ::stat(path, &st) == 0; }), st);
}

Status set_mode(const char* path, unsigned mode)
{
    return run_call(FileCall::set_mode, [&] { return ::chmod(path, static_cast<mode_t>(mode)) == 0; });
}

FileMode get_mode_fd(int fd)
{
    struct stat st {};
    return mode_from(run_call(FileCall::get_mode, [&] { return ::fstat(fd, &st) == 0; }), st);
}

Status set_mode_fd(int fd, unsigned mode)
{
    return run_call(FileCall::set_mode, [&] { return ::fchmod(fd, static_cast<mode_t>(mode)) == 0; });
}

unsigned owner_write_bit() { return S_IWUSR; }

}  // namespace platform

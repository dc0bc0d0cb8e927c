// A file made for bytes copied out of the open one: never an existing name, mode 0666
// less the umask, filled by the kernel's own copy where it can. NAME never holds a
// partial file: the bytes go into an unnamed file (O_TMPFILE) that takes NAME once every
// byte is in, and a file given up is never named at all. Where the file system has no
// unnamed files the file is made under NAME at once, and every way out (a failure, Esc,
// a fatal signal) removes it again, but only while NAME is still the file qob made (its
// device and inode): another program's file under NAME is never removed.
#pragma once
#include <cstddef>
#include <cstdint>

namespace platform {

// A descriptor for writing, or the errno of the failed create (and none).
struct NewFile {
    int fd = -1;
    int err = 0;
    bool named = false;  // made under its name at once: no unnamed files there
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};
[[nodiscard]] NewFile create_new_file(const char* path);
// Names the file, every byte in, and closes it: 0, or the errno of the step that failed,
// the file given up then.
[[nodiscard]] int finish_new_file(const NewFile& file, const char* path);
// Closes the file and leaves no trace of it under its name.
void give_up_new_file(const NewFile& file, const char* path);
// The partial file of a fatal signal's way out removed, as give_up_new_file would.
// Safe inside a signal handler.
void remove_partial_file_now();
// Test seam: a file system without unnamed files, as vfat or an old NFS is.
void refuse_unnamed_files(bool refuse);

// How much of a copy went through, and the errno that stopped it (0: all of it).
struct CopyDone {
    std::uint64_t count = 0;
    int err = 0;
};
// Copies count bytes of from_fd at from_offset to to_fd at to_offset: copy_file_range,
// so that the bytes need not pass through the program (and a file system that shares
// extents shares them), or a read and a write where the kernel can't copy between the
// two (a block device, another file system on old kernels).
[[nodiscard]] CopyDone copy_bytes(int from_fd, std::uint64_t from_offset, int to_fd, std::uint64_t to_offset,
                                  std::uint64_t count);
// Writes all count bytes at offset; the errno of a failure, else 0.
[[nodiscard]] int write_all_at(int fd, std::uint64_t offset, const std::uint8_t* bytes, std::size_t count);

}  // namespace platform

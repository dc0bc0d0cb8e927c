// A file made for bytes copied out of the open one: created new, never an existing name
// (O_CREAT | O_EXCL, mode 0666 less the umask), filled by the kernel's own copy where it
// can, and removed again when the copy is given up.
#pragma once
#include <cstddef>
#include <cstdint>

namespace platform {

// A descriptor for writing, or the errno of the failed create (and none).
struct NewFile {
    int fd = -1;
    int err = 0;
};
[[nodiscard]] NewFile create_new_file(const char* path);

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
// Closes a new file; the errno of a close that failed (a write the disk refused late).
[[nodiscard]] int close_new_file(int fd);
// Removes the new file again, its descriptor closed first.
void remove_new_file(int fd, const char* path);

}  // namespace platform

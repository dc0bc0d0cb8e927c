// The file services of the platform: the name check, the read-only handle of the page
// reads, the file's mode, and the update stream of the save. A call that can fail gives
// its result with the errno of its failure (Result, Status). Device-class failures (a read or write fault, a full or
// read-only file system, a vanished device) first go to the device-error handler, the
// stand-in for the DOS critical-error vector, and the call is repeated while it answers
// Retry; EINTR is repeated silently.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/result.h"

namespace platform {

// Each call that can meet a device error, named for the fault seam and the handler.
enum class FileCall : int { check, open, size, read, get_mode, set_mode, open_update, write, flush, sync, close, count };

// The numbers are the error box's own answers.
enum class DeviceAnswer : int { retry = 1, abort = 2 };

// Answers a device error: code is the error's number in the error-box table, drive the
// drive number shown with it.
using DeviceErrorHandler = DeviceAnswer (*)(int code, int drive);
void set_device_error_handler(DeviceErrorHandler handler);
// Answers a device error met by a call made without the handler (read_at_quietly): shows
// it to the handler, on the thread that may do so; true when the answer is Retry. False
// for an error that is no device error, or without a handler.
[[nodiscard]] bool retry_after_device_error(int err, FileCall call);

// The error-box code for an errno met by a call, or -1 when it is not a device error.
[[nodiscard]] int device_error_code(int err, FileCall call);
// The drive number shown in the error box: there are no drive letters here, so every
// file is on drive C, the letter a PC user knows as the first hard disk.
inline constexpr int device_drive_number = 2;

// special: a character device, FIFO or socket, which has no bytes to page through.
enum class PathKind { regular, block_device, missing, directory, special };
struct PathCheck {
    PathKind kind;
    int err;  // errno of a failed lookup, 0 otherwise
};
[[nodiscard]] PathCheck check_path(const char* path);

// Opens a regular file or a block device for reading; gives the descriptor.
Result<int> open_read(const char* path);
// The length of the file, or of the block device (whose st_size is 0) from the device.
Result<std::uint64_t> file_size(int fd);
// Reads up to count bytes at offset; gives how many the file holds there.
Result<std::size_t> read_at(int fd, std::uint64_t offset, void* buffer, std::size_t count);
// The same without the device-error handler: any failure comes back at once. Safe on
// any thread; the caller hands the error to retry_after_device_error on the main thread.
Result<std::size_t> read_at_quietly(int fd, std::uint64_t offset, void* buffer, std::size_t count);
void close_fd(int fd);
// A second descriptor of the same open file, for reads on other threads that must not
// depend on the first staying open.
Result<int> duplicate_fd(int fd);
// Tells the kernel that the file will be read from offset on to its end, in order, so
// that it reads ahead of an uncached file further and sooner.
void advise_sequential(int fd, std::uint64_t offset);

struct FileMode {
    bool ok;
    unsigned mode;     // permission bits, as chmod takes them
    bool read_only;    // this user can't write the file by its mode
    int err;
};
[[nodiscard]] FileMode get_mode(const char* path);
Status set_mode(const char* path, unsigned mode);
// The same on an open descriptor, so that a name taken over by another file since the
// open never gets the mode meant for this one.
[[nodiscard]] FileMode get_mode_fd(int fd);
Status set_mode_fd(int fd, unsigned mode);
// The write permission bit of the file's owner, the one a save may add for its writes.
unsigned owner_write_bit();

// The mode guard of a save. guard_mode notes the mode of the file behind fd just before
// the save opens it for update; until put_back_mode, every way out puts that mode back:
// put_back_mode on the normal way, put_back_mode_now from a fatal signal's handler.
void guard_mode(int fd, unsigned before);
// Adds the owner's write bit to the guarded file, noting it for the way back.
Status add_owner_write_bit();
// Puts back what the save changed, and ends the guard: the mode read before it, when the
// mode now differs from it only by the save's own doing (the owner's write bit it added,
// set-user-ID and set-group-ID bits its writes cleared). A mode another program changed
// in between stands.
Status put_back_mode();
// The same without retries or the device-error handler: only fstat and fchmod, both
// safe inside a signal handler. Does nothing without a guard.
void put_back_mode_now();
// Ends the guard without touching the mode.
void release_mode_guard();

// The file flags that forbid writing whatever the mode says (chattr +i and +a).
struct WriteFlags {
    bool immutable;
    bool append_only;
};
[[nodiscard]] WriteFlags write_flags(int fd);

// Opens the file for writing in place: never creates or truncates it, and fails with
// ESTALE when the name no longer leads to the file behind same_as_fd (replaced since it
// was opened, by another file, a FIFO or a socket) or ENOENT when it leads nowhere, so
// that such a file is never written. The name is looked up before the open, so a FIFO
// put there is never opened and can't block. A block device is opened exclusively: one
// that is mounted or held so by another program fails with EBUSY.
Result<int> open_update(const char* path, int same_as_fd);
// ESTALE when the name now leads to another file than the one behind fd (replaced),
// ENOENT when it leads nowhere (removed); else 0, a lookup that fails for another
// reason included.
[[nodiscard]] int name_moved_from(const char* path, int fd);
// How a write of one byte ended. past_end: refused, because the offset lies at or past
// the file's end now, and a byte written there would lengthen a file that another
// program shortened; failed: the system's error is in err.
enum class ByteWrite { written, past_end, failed };
struct [[nodiscard]] ByteWritten {
    ByteWrite outcome = ByteWrite::failed;
    int err = 0;
};
// Writes one byte at an offset inside the file; a regular file's length is checked
// before every attempt, a retried one included, so the write never lengthens it (a
// block device can't grow: a write past its end fails by itself).
ByteWritten write_byte_at(int fd, std::uint64_t offset, std::uint8_t byte);
// How far a write of bytes got: count bytes written from the first on, then the outcome
// of the write that stopped it (written: all of them).
struct [[nodiscard]] SpanWritten {
    ByteWrite outcome = ByteWrite::failed;
    std::uint64_t count = 0;
    int err = 0;
};
// Writes count bytes at an offset inside the file, as write_byte_at writes one: never
// past a regular file's end as it is at each attempt. A retry goes on from the first
// byte not written.
SpanWritten write_span_at(int fd, std::uint64_t offset, const std::uint8_t* bytes, std::size_t count);
Status sync_fd(int fd);
// An interrupted close counts as done: the descriptor is gone either way.
Status close_update(int fd);

// Test seam: after `skip` calls of `call` that go through, the next `times` fail with
// `err` before reaching the system. (Read faults may be taken by the search's
// read-ahead, on blocks it then drops.)
void inject_fault(FileCall call, int err, int times, int skip = 0);
// Test seam: a bad spot on the disk; every read that takes in the byte at offset fails
// with err until the faults are cleared.
void inject_read_fault_at(std::uint64_t offset, int err);
// Test seam: every read that takes in the byte at offset takes ms milliseconds longer,
// until the faults are cleared.
void inject_slow_read_at(std::uint64_t offset, int ms);
void clear_faults();

}  // namespace platform

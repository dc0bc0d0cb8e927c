#include <cerrno>

#include "platform/file.h"

namespace platform {

namespace {

bool is_write_call(FileCall call)
{
    return call == FileCall::write || call == FileCall::flush || call == FileCall::sync || call == FileCall::close;
}

// EIO is a read fault while reading, a write fault while writing, and for the calls
// that only look up or change the file's entry (stat, open, chmod) the plain I/O error.
int io_error_code(FileCall call)
{
    if (call == FileCall::read)
        return 11;  // Read Fault
    if (is_write_call(call))
        return 10;  // Write Fault
    return 21;      // Disk I/O Error
}

}  // namespace

// Maps the errno of a failed file call to the number of the device error the error box
// shows; errors that are not about the device (a missing file, no permission, a bad
// descriptor) are -1 and go back to the caller as plain failures.
int device_error_code(int err, FileCall call)
{
    switch (err) {
    case EROFS: return 0;          // Disk Is Write-Protected
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    case ENOTCONN:                 // a network or FUSE mount whose server went away
    case ETIMEDOUT: return 2;      // Drive Not Ready
    case EBADMSG: return 4;        // Bad CRC: a file system's checksum failed
    case ESPIPE: return 6;         // Seek Failed
    case EMEDIUMTYPE: return 7;    // Media Type Unknown
    case EIO: return io_error_code(call);
    case EUCLEAN: return 12;       // General Failure: the file system is corrupt
    case ETXTBSY: return 13;       // Sharing Violation: a running program's file
    case ENOLCK: return 14;        // Lock Violation
    case ENOSPC:
    case EDQUOT: return 20;        // Insufficient Disk Space
    default: return -1;
    }
}

}  // namespace platform

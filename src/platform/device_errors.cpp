#include <cerrno>

#include "platform/file.h"

namespace platform {

// Maps the errno of a failed file call to the number of the device error the error box
// shows; errors that are not about the device (a missing file, no permission) are -1
// and go back to the caller as plain failures.
int device_error_code(int err, FileCall call)
{
    bool writing = call == FileCall::write || call == FileCall::flush || call == FileCall::sync ||
                   call == FileCall::close;
    switch (err) {
    case EROFS: return 0;                     // Disk Is Write-Protected
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return 2;                 // Drive Not Ready
    case EMEDIUMTYPE: return 7;               // Media Type Unknown
    case ESPIPE: return 6;                    // Seek Failed
    case EIO: return writing ? 10 : 11;       // Write Fault / Read Fault
    case ETXTBSY: return 13;                  // Sharing Violation
    case ENOLCK: return 14;                   // Lock Violation
    case ENOSPC:
    case EDQUOT: return 20;                   // Insufficient Disk Space
    default: return -1;
    }
}

}  // namespace platform

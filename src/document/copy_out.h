// The file's bytes as shown, pending changes laid over, copied into another file: the
// stretches no change lies in go through the kernel's copy at the speed of cp, and only
// the blocks around changes pass through memory.
#pragma once
#include "document/document.h"

// How many bytes went over, and the errno that stopped the copy (0: all of them).
struct CopyOut {
    FileOffset count = 0;
    int err = 0;
};
// Copies count bytes from offset on to the file open on fd, at to_offset.
[[nodiscard]] CopyOut copy_shown_bytes(FileOffset offset, FileOffset count, int fd, FileOffset to_offset);

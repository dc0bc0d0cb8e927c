// The file the document is compared with (qob -d FILE OTHER): opened read-only, never
// for writing, a block device too, and read at the same offsets as the document. Another
// program may grow or cut it meanwhile: its length is taken anew with every page and
// every scan, and bytes it gives past that still count.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "document/document.h"
#include "platform/result.h"

struct OtherFile {
    int fd = -1;  // -1: nothing is compared
    FileOffset length = 0;
    std::string path;  // as typed
};

extern OtherFile other_file;

inline bool comparing() { return other_file.fd >= 0; }

// Opens the file to compare with; 0, or the errno of the step that failed.
[[nodiscard]] int open_other_file(const char* path);
void close_other_file();
// OTHER's length now (fstat), kept in other_file.length; the one kept when it can't be taken.
FileOffset take_other_length();
// Reads up to count bytes of the other file at offset; how many it gave (0 past its end
// or when the read fails).
std::size_t read_other(FileOffset offset, std::uint8_t* buffer, std::size_t count);
// The same without the device-error handler, for any thread: the error comes back.
platform::Result<std::size_t> read_other_quietly(FileOffset offset, void* buffer, std::size_t count);

// The file the document is compared with (qob -d FILE OTHER): opened read-only, never
// for writing, a block device too. Another program may grow or cut it meanwhile: its
// length is taken anew with every page and every scan, and bytes it gives past that
// still count.
//
// A shift S, 0 at first, lines the two files up: FILE's byte at offset i meets OTHER's
// byte at i + S, and meets none where i + S lies before OTHER's start or past its end.
// The reads by FILE's offsets (read_other_met) take S; read_other reads OTHER's own
// offsets.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "document/document.h"
#include "platform/result.h"

struct OtherFile {
    int fd = -1;  // -1: nothing is compared
    FileOffset length = 0;
    std::string path;  // as typed
    std::int64_t shift = 0;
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

// OTHER's offset of a signed position plus a signed step; nullopt when it lies before
// OTHER's start (negative) or past any offset (2^63 and beyond).
std::optional<FileOffset> other_offset(std::int64_t position, std::int64_t step);
inline std::optional<FileOffset> other_offset_met(FileOffset file_offset)
{
    return other_offset(static_cast<std::int64_t>(file_offset), other_file.shift);
}

// Which bytes of a read by FILE's offsets OTHER gave: buffer[from, to); the bytes before
// from meet no byte of OTHER (their offsets + S lie before its start), nor those from to
// on (past its end, or where the read stopped).
struct OtherMet {
    std::size_t from = 0;
    std::size_t to = 0;
    int err = 0;  // of a quiet read
};
// OTHER's bytes met by FILE's bytes at offset to offset + count - 1 under the shift.
OtherMet read_other_met(FileOffset offset, std::uint8_t* buffer, std::size_t count);
OtherMet read_other_met_quietly(FileOffset offset, std::uint8_t* buffer, std::size_t count);
// The same for OTHER's bytes from the signed position on (negative before its start).
OtherMet read_other_from(std::int64_t position, std::uint8_t* buffer, std::size_t count, bool quietly = false);
// How many of OTHER's bytes FILE's first file_length bytes meet under the shift.
FileOffset other_bytes_met(FileOffset file_length);

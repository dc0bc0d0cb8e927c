/*
 * Holds the one file compared with and reads it either by its own offsets or by FILE's. A read by
 * FILE's offsets goes through read_met, which adds the shift, and read_other_from, which leaves
 * out what lies before OTHER's start and passes the rest to the plain or the quiet read. All of it
 * works on the shared other_file, which open_other_file fills and close_other_file resets.
 */
#include "document/other_file.h"

#include <algorithm>
#include <limits>

#include "platform/file.h"

OtherFile other_file;

int open_other_file(const char* path)
{
    OpenedFile opened = open_file_handle(path);
    if (opened.err != 0)
        return opened.err;
    // The file compared so far is closed only now that the new one is open, so a failed open
    // leaves the comparison as it was.
    close_other_file();
    // The shift is not named here and so starts again at 0.
    other_file = {opened.fd, opened.length, path};
    return 0;
}

void close_other_file()
{
    if (other_file.fd >= 0)
        platform::close_fd(other_file.fd);
    // Sets fd back to -1, so comparing() turns false and a second close does nothing.
    other_file = {};
}

FileOffset take_other_length()
{
    if (!comparing())
        return 0;
    platform::Result<std::uint64_t> size = platform::file_size(other_file.fd);
    if (size.ok())
        other_file.length = size.value;
    return other_file.length;
}

std::size_t read_other(FileOffset offset, std::uint8_t* buffer, std::size_t count)
{
    platform::Result<std::size_t> read = platform::read_at(other_file.fd, offset, buffer, count);
    return read.ok() ? read.value : 0;
}

platform::Result<std::size_t> read_other_quietly(FileOffset offset, void* buffer, std::size_t count)
{
    return platform::read_at_quietly(other_file.fd, offset, buffer, count);
}

std::optional<FileOffset> other_offset(std::int64_t position, std::int64_t step)
{
    std::int64_t at = 0;
    // For example, position 10 and step -16 give -6, which is no offset.
    if (__builtin_add_overflow(position, step, &at) || at < 0)
        return std::nullopt;
    return static_cast<FileOffset>(at);
}

OtherMet read_other_from(std::int64_t position, std::uint8_t* buffer, std::size_t count, bool quietly)
{
    OtherMet met;
    if (position < 0) {
        // The magnitude of a negative number, INT64_MIN's too, without overflow.
        std::uint64_t before = std::uint64_t{0} - static_cast<std::uint64_t>(position);
        // Position -3 and count 8 give from = 3: the first three bytes of the buffer are left
        // untouched, and five are read from offset 0 into buffer + 3.
        met.from = static_cast<std::size_t>(std::min<std::uint64_t>(before, count));
        position = 0;
    }
    met.to = met.from;
    // The whole range lies before OTHER's start, as with position -20 and count 8, so nothing is
    // read and from equals to.
    if (met.from == count)
        return met;
    auto offset = static_cast<FileOffset>(position);
    if (quietly) {
        platform::Result<std::size_t> read = read_other_quietly(offset, buffer + met.from, count - met.from);
        met.to += read.value;
        met.err = read.err;
    } else {
        met.to += read_other(offset, buffer + met.from, count - met.from);
    }
    return met;
}

namespace {

OtherMet read_met(FileOffset offset, std::uint8_t* buffer, std::size_t count, bool quietly)
{
    std::int64_t position = 0;
    if (__builtin_add_overflow(static_cast<std::int64_t>(offset), other_file.shift, &position))
        return {};  // past any end of OTHER
    return read_other_from(position, buffer, count, quietly);
}

}  // namespace

OtherMet read_other_met(FileOffset offset, std::uint8_t* buffer, std::size_t count)
{
    return read_met(offset, buffer, count, false);
}

OtherMet read_other_met_quietly(FileOffset offset, std::uint8_t* buffer, std::size_t count)
{
    return read_met(offset, buffer, count, true);
}

FileOffset other_bytes_met(FileOffset file_length)
{
    // FILE's offsets [0, file_length) meet OTHER's [S, file_length + S); the part of that
    // which lies in [0, OTHER's length).
    std::int64_t shift = other_file.shift;
    auto length = static_cast<std::int64_t>(other_file.length);
    std::int64_t end = 0;
    // An end too large for the type is cut to the largest value, which leaves OTHER's length to
    // decide below.
    if (__builtin_add_overflow(static_cast<std::int64_t>(file_length), shift, &end))
        end = std::numeric_limits<std::int64_t>::max();
    std::int64_t low = std::max<std::int64_t>(0, shift);
    std::int64_t high = std::min(length, end);
    // For a FILE of 100 bytes and an OTHER of 80, shift 30 gives 80 - 30 = 50 bytes met, and shift
    // -30 gives 70 - 0 = 70. A shift of 80 or more leaves none.
    return high > low ? static_cast<FileOffset>(high - low) : 0;
}

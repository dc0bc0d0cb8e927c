/*
 * Splits a range at its pending bytes and copies it front to back, each step starting where the
 * last one ended. A step that begins before the next pending byte stops there and goes from
 * descriptor to descriptor; one that begins on a pending byte goes through read_span in memory.
 * The first error ends the loop with the count reached so far.
 */
#include "document/copy_out.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/new_file.h"

namespace {

// The bytes around a change are read, laid over and written in blocks of this size.
constexpr std::size_t changed_block = 64 * 1024;


CopyOut copy_changed_block(FileOffset offset, std::size_t count, int fd, FileOffset to_offset)
{
    std::vector<std::uint8_t> block(count);
    if (read_span(offset, block.data(), count) != count)
        return {0, EIO};  // the file ends before the range does: shortened since
    int err = platform::write_all_at(fd, to_offset, block.data(), count);
    return {err == 0 ? count : 0, err};
}

}  // namespace

CopyOut copy_shown_bytes(FileOffset offset, FileOffset count, int fd, FileOffset to_offset)
{
    CopyOut done;
    while (done.count < count) {
        FileOffset at = offset + done.count;
        FileOffset left = count - done.count;
        FileOffset change = next_pending_from(at);
        CopyOut step;
        if (change > at) {
            platform::CopyDone copied =
                platform::copy_bytes(document.file_handle, at, fd, to_offset + done.count, std::min(left, change - at));
            step = {copied.count, copied.err};
        } else {
            // For 200,000 bytes whose only pending byte is the 101st, full steps are 100 bytes,
            // this block of 65,536, then 134,364.
            step = copy_changed_block(at, static_cast<std::size_t>(std::min<FileOffset>(left, changed_block)), fd,
                                      to_offset + done.count);
        }
        done.count += step.count;
        if (step.err != 0)
            return {done.count, step.err};
    }
    return done;
}

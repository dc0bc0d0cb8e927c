// Where the file's bytes end now, which the length it reports need not tell.
#include <algorithm>

#include "document/document.h"

namespace {

bool byte_reads(FileOffset offset)
{
    std::uint8_t byte = 0;
    return read_span(offset, &byte, 1) == 1;
}

// The first offset below end from which no byte reads, when none reads at end - 1:
// halving the span each time, as the bytes of a file run on from 0 without a gap.
FileOffset first_unread_below(FileOffset end)
{
    FileOffset low = 0;
    FileOffset high = end - 1;
    while (low < high) {
        FileOffset middle = low + (high - low) / 2;
        if (byte_reads(middle))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

}  // namespace

FileOffset bytes_end()
{
    FileOffset now = current_file_length();
    FileOffset length = std::max(document.file_length, now);
    if (length == 0 || byte_reads(length - 1))
        return content_end(length, end_search_limit);
    // The bytes stop short of the length: a file cut short since, whose length now
    // tells where, or one whose length is no count of its bytes at all.
    if (now > 0 && now < length && byte_reads(now - 1) && !byte_reads(now))
        return now;
    return first_unread_below(length);
}

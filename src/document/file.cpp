/*
 * Holds the one open document and reads its file. open_file_handle gets a descriptor and a length
 * without touching document, and adopt_file makes them the current file; the reads, length queries
 * and close_file then work on document.file_handle, so they need an adopted file.
 */
#include <vector>

#include "document/document.h"
#include "platform/file.h"

Document document;

OpenedFile open_file_handle(const char* path)
{
    OpenedFile file;
    file.fd = platform::open_read(path, file.err);
    if (file.fd < 0)
        return {-1, 0, file.err};
    if (!platform::file_size(file.fd, file.length, file.err)) {
        // The descriptor is closed here, so a failed result owns nothing and its caller has only
        // err to look at.
        platform::close_fd(file.fd);
        return {-1, 0, file.err};
    }
    return file;
}

int open_file(const char* path)
{
    OpenedFile file = open_file_handle(path);
    if (file.err != 0)
        return file.err;
    adopt_file(file.fd, file.length);
    return 0;
}

void adopt_file(int fd, FileOffset length)
{
    document.file_handle = fd;
    document.file_length = length;
    document.length_at_open = length;
}

void close_file()
{
    platform::close_fd(document.file_handle);
    document.file_handle = -1;
}

FileOffset current_file_length()
{
    std::uint64_t size = 0;
    int err = 0;
    return platform::file_size(document.file_handle, size, err) ? size : document.file_length;
}

bool take_length(FileOffset end)
{
    if (end <= document.file_length)
        return false;
    document.file_length = end;
    return true;
}

// Reads blocks of 64 KiB forward until one comes back short, empty or failed. The limit is tested
// only between blocks, so the result can pass offset + limit by less than one block: from 0 with a
// limit of 100,000, a longer file gives 131,072.
FileOffset content_end(FileOffset offset, FileOffset limit)
{
    std::vector<std::uint8_t> block(64 * 1024);
    for (FileOffset end = offset + limit; offset < end;) {
        int err = 0;
        long n = platform::read_at(document.file_handle, offset, block.data(), block.size(), err);
        if (n <= 0)
            break;
        offset += static_cast<FileOffset>(n);
        if (static_cast<std::size_t>(n) < block.size())
            break;
    }
    return offset;
}

std::size_t read_span(FileOffset offset, std::uint8_t* buffer, std::size_t count)
{
    int err = 0;
    long n = platform::read_at(document.file_handle, offset, buffer, count, err);
    lay_changes_over(offset, buffer, count);
    // An unreadable span shows as the end of the file, never as a length outside the span.
    return n < 0 ? 0 : static_cast<std::size_t>(n);
}

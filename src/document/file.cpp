/*
 * Opens the document's file, keeps its descriptor and known length in the global document, and
 * reads bytes through that descriptor. Opening is split in two: open_file_handle leaves the
 * document alone, and adopt_file then installs its result. adopt_file neither closes the
 * descriptor held before nor touches the changes, runs or log, so those are its caller's to deal
 * with.
 */
#include <vector>

#include "document/document.h"
#include "document/file_access.h"
#include "platform/file.h"

Document document;

OpenedFile open_file_handle(const char* path)
{
    platform::Result<int> opened = platform::open_read(path);
    if (!opened.ok())
        return {-1, 0, opened.err};
    platform::Result<std::uint64_t> size = platform::file_size(opened.value);
    if (!size.ok()) {
        platform::close_fd(opened.value);
        return {-1, 0, size.err};
    }
    return {opened.value, size.value, 0};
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

bool file_is_open() { return document.file_handle >= 0; }

FileOffset current_file_length()
{
    platform::Result<FileOffset> size = file_length_now();
    return size.ok() ? size.value : document.file_length;
}

bool take_length(FileOffset end)
{
    if (end <= document.file_length)
        return false;
    FileOffset now = current_file_length();
    // A file reporting length 0 whose bytes were read up to 300 has now below end, so the search
    // reads on from 300.
    document.file_length = now >= end ? now : content_end(end, end_search_limit);
    return true;
}

FileOffset content_end(FileOffset offset, FileOffset limit)
{
    std::vector<std::uint8_t> block(64 * 1024);
    for (FileOffset end = offset + limit; offset < end;) {
        platform::Result<std::size_t> read = platform::read_at(document.file_handle, offset, block.data(), block.size());
        if (!read.ok() || read.value == 0)
            break;
        offset += read.value;
        // A short read is taken as the end of the bytes, which saves one more read that would
        // return nothing.
        if (read.value < block.size())
            break;
    }
    return offset;
}

std::size_t read_span(FileOffset offset, std::uint8_t* buffer, std::size_t count)
{
    platform::Result<std::size_t> read = platform::read_at(document.file_handle, offset, buffer, count);
    // This runs even after a short or failed read, so buffer bytes past the returned count may
    // hold pending values; callers go by the count.
    lay_changes_over(offset, buffer, count);
    // An unreadable span shows as the end of the file.
    return read.ok() ? read.value : 0;
}

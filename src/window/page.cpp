#include "window/page.h"

#include <vector>

#include "platform/file.h"

PageState page;
ChangeList changes;

OpenedFile open_file_handle(const char* path)
{
    OpenedFile file;
    file.fd = platform::open_read(path, file.err);
    if (file.fd < 0)
        return {-1, 0, file.err};
    if (!platform::file_size(file.fd, file.length, file.err)) {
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
    page.file_handle = file.fd;
    page.file_length = file.length;
    return 0;
}

void close_file()
{
    platform::close_fd(page.file_handle);
    page.file_handle = -1;
}

void overlay_changes(FileOffset offset, std::uint8_t* buffer, std::size_t count)
{
    for (std::uint32_t i = 0; i < changes.change_count; ++i) {
        FileOffset at = changes.change_offset[i];
        if (at >= offset && at - offset < count)
            buffer[at - offset] = changes.change_new[i];
    }
}

std::size_t read_block(FileOffset offset, std::uint8_t* buffer, std::size_t count)
{
    int err = 0;
    long n = platform::read_at(page.file_handle, offset, buffer, count, err);
    overlay_changes(offset, buffer, count);
    // An unreadable block shows as the end of the file, never as a length outside the block.
    return n < 0 ? 0 : static_cast<std::size_t>(n);
}

void load_page(FileOffset offset)
{
    // One read takes the page, the read-ahead byte that tells whether the file goes on,
    // and the few bytes a search compares beyond the page.
    std::size_t n = read_block(offset, page.buffer.data(), page.buffer.size());
    page.page_base = offset;
    page.page_length = static_cast<std::int16_t>(n < page_bytes ? n : page_bytes);
    page.lookahead_length = static_cast<std::int16_t>(n > page_bytes ? n - page_bytes : 0);
    page.at_eof = n <= page_bytes;
}

FileOffset current_file_length()
{
    std::uint64_t size = 0;
    int err = 0;
    return platform::file_size(page.file_handle, size, err) ? size : page.file_length;
}

FileOffset content_end(FileOffset offset, FileOffset limit)
{
    std::vector<std::uint8_t> block(64 * 1024);
    for (FileOffset end = offset + limit; offset < end;) {
        int err = 0;
        long n = platform::read_at(page.file_handle, offset, block.data(), block.size(), err);
        if (n <= 0)
            break;
        offset += static_cast<FileOffset>(n);
        if (static_cast<std::size_t>(n) < block.size())
            break;
    }
    return offset;
}

std::uint32_t find_change(FileOffset offset)
{
    std::uint32_t found = changes.change_count;
    for (std::uint32_t i = 0; i < changes.change_count; ++i)
        if (changes.change_offset[i] == offset)
            found = i;
    return found;
}

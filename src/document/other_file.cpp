#include "document/other_file.h"

#include "platform/file.h"

OtherFile other_file;

int open_other_file(const char* path)
{
    OpenedFile opened = open_file_handle(path);
    if (opened.err != 0)
        return opened.err;
    close_other_file();
    other_file = {opened.fd, opened.length, path};
    return 0;
}

void close_other_file()
{
    if (other_file.fd >= 0)
        platform::close_fd(other_file.fd);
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

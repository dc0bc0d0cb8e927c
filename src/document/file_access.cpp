/*
 * Hands the document's descriptor to the platform's calls, so that callers outside the folder
 * never hold it. Nothing is kept here: each call uses whichever descriptor the document has at
 * that moment, so adopting another file redirects them all.
 */
#include "document/file_access.h"

platform::Result<FileOffset> file_length_now() { return platform::file_size(document.file_handle); }

platform::FileMode file_mode() { return platform::get_mode_fd(document.file_handle); }

platform::WriteFlags file_write_flags() { return platform::write_flags(document.file_handle); }

platform::Result<int> open_file_for_update(const char* path)
{
    return platform::open_update(path, document.file_handle);
}

void guard_file_mode(unsigned before) { platform::guard_mode(document.file_handle, before); }

platform::Result<std::size_t> read_file_quietly(FileOffset offset, void* buffer, std::size_t count)
{
    return platform::read_at_quietly(document.file_handle, offset, buffer, count);
}

void advise_reading_from(FileOffset offset) { platform::advise_sequential(document.file_handle, offset); }

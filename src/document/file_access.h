// The document's file as the save and the search reach it: the calls they need on its
// descriptor, which stays the document's and never leaves this folder.
#pragma once
#include <cstddef>

#include "document/document.h"
#include "platform/file.h"

// The file's length now, or why it can't be taken.
platform::Result<FileOffset> file_length_now();
// The file's mode now, read through the descriptor, so that it is this file's even when
// another file has taken over the name since the open.
platform::FileMode file_mode();
// The flags that forbid writing the file whatever its mode says.
platform::WriteFlags file_write_flags();
// Opens path for writing in place, as long as the name still leads to the document's
// file; gives the new descriptor, the caller's to close.
platform::Result<int> open_file_for_update(const char* path);
// Starts the save's guard of the file's mode; before is the mode it has now.
void guard_file_mode(unsigned before);

// Reads up to count bytes of the file at offset as they are, without the changes and
// without the device-error handler: a read any thread may make.
platform::Result<std::size_t> read_file_quietly(FileOffset offset, void* buffer, std::size_t count);
// Tells the system that the file is read on from offset in order.
void advise_reading_from(FileOffset offset);

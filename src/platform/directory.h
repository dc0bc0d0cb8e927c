// Folders for the file browser: the entries of a folder with the kind and size of each,
// and the absolute form of a folder's name. Names are the file system's bytes, as they
// are; nothing here decodes or sorts them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/result.h"

namespace platform {

enum class EntryKind { directory, regular, fifo, socket, char_device, block_device, unknown };

struct DirEntry {
    std::string name;
    EntryKind kind = EntryKind::unknown;
    std::uint64_t size = 0;  // of a regular file
    int err = 0;             // why the kind is unknown (a link that leads nowhere, say)
};

// Every entry of folder except "." and "..", in the order the system gives them, each
// as stat sees it through symbolic links.
Result<std::vector<DirEntry>> list_directory(const std::string& folder);
// What the name is now, as stat sees it through symbolic links; unknown when it can't
// be looked up.
EntryKind kind_of_path(const std::string& path);
// The absolute name of a folder, links resolved.
Result<std::string> absolute_folder(const std::string& path);

}  // namespace platform

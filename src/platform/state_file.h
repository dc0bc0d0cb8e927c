// Files of the user's own state beside the files qob edits (the marks): a real path for
// a name, a private folder made when first needed, an exclusive lock held on a lock file
// for the length of a change, and a file replaced whole through a new one and a rename,
// so that a kill at any moment leaves the old file or the new one and never half of one.
#pragma once
#include <string>

#include "platform/result.h"

namespace platform {

// The name with every symbolic link, "." and ".." resolved (realpath).
Result<std::string> real_path(const std::string& name);
// Makes the folder and any missing parent, each new one with mode 0700 whatever the
// umask; a folder that is there already is left as it is.
Status make_private_folders(const std::string& folder);
// Opens the lock file (made with mode 0600 when missing) and waits for an exclusive
// flock on it; the descriptor holds the lock until unlock_file.
Result<int> lock_file(const std::string& path);
void unlock_file(int fd);
// The whole file's bytes; ENOENT when there is no such file.
Result<std::string> read_whole_file(const std::string& path);
// Writes text to new_path (made or emptied, mode 0600), makes it reach the disk, renames
// it over path and syncs the folder. On a failure new_path is removed and path is as it
// was.
Status replace_file(const std::string& path, const std::string& new_path, const std::string& text);

}  // namespace platform

// The open file's marks and the marks file they are kept in. The file is read when a
// file opens and again when the marks are listed; every change is written at once,
// under an exclusive lock on marks.lock in the same folder: the file read again, the one
// change made to what was read, the whole written to marks.new and renamed over marks.
// So the marks another qob wrote meanwhile, and every other file's lines, stay. Nothing
// here touches the open file itself.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "document/marks_file.h"

// What a read of the marks file found: the bad lines it skipped, and the errno of a
// read that failed (a missing file is no failure: it holds no marks).
struct MarksRead {
    std::size_t bad_lines = 0;
    int err = 0;
};

struct MarksState {
    std::string key;         // the open file's real path, its marks' PATH
    std::vector<Mark> list;  // its marks, sorted by offset, then length
    MarksRead last_read;     // what the read as the file opened found
};

extern MarksState marks;
// Takes the open file's key from the name it was opened by, and its marks from the file.
MarksRead load_marks(const std::string& file_name);
// Reads this file's marks again; the list stays as it was when the read fails.
MarksRead reload_marks();

// A change written, or why not (the system's words); the list then is as before.
struct MarksSaved {
    bool ok = true;
    std::string reason;
};
// Marks the range with the name, or renames the range's mark.
MarksSaved save_mark(FileOffset offset, FileOffset length, const std::string& name);
MarksSaved delete_mark(FileOffset offset, FileOffset length);

[[nodiscard]] bool is_marked(FileOffset offset);
// The mark at the offset: of those that hold it the one that starts last; nullptr when none.
[[nodiscard]] const Mark* mark_at(FileOffset offset);
// The folder, marks file and lock file, from the environment of now.
[[nodiscard]] std::string marks_file_path();

/*
 * Keeps the open file's marks in memory in step with the marks file on disk. load_marks has to
 * come first, as it sets the key by which reload_marks and every later change pick this file's
 * lines out of the whole text. save_mark and delete_mark hand change_marks a small edit of the
 * parsed lines, and the list in memory follows only once the new text is on disk. mark_at and
 * is_marked answer from that list alone, without touching the disk.
 */
#include "document/marks.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "platform/state_file.h"

MarksState marks;

namespace {

struct MarksPaths {
    std::string folder;
    std::string file;
    std::string fresh;  // written whole, then renamed over file
    std::string lock;
};

MarksPaths marks_paths()
{
    std::string folder = marks_folder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
    return {folder, folder + "/marks", folder + "/marks.new", folder + "/marks.lock"};
}

// The file's text, or "" when there is none yet.
platform::Result<std::string> read_marks_text(const std::string& path)
{
    platform::Result<std::string> read = platform::read_whole_file(path);
    if (read.err == ENOENT)
        return {};
    return read;
}

MarksSaved failed(int err) { return {false, std::strerror(err)}; }

// The steps of one change, in order, under the lock; the list comes from what was written.
MarksSaved change_marks(const std::function<void(MarksText&)>& change)
{
    MarksPaths paths = marks_paths();
    // Has to be asked before any path is used: with an empty folder the names would come out as
    // "/marks" and the like, in the root folder.
    if (paths.folder.empty())
        return {false, "neither XDG_STATE_HOME nor HOME is set"};
    platform::Status made = platform::make_private_folders(paths.folder);
    if (!made.ok())
        return failed(made.err);
    platform::Result<int> lock = platform::lock_file(paths.lock);
    if (!lock.ok())
        return failed(lock.err);
    platform::Result<std::string> read = read_marks_text(paths.file);
    // A failed read must end the change here. Going on with empty text would replace the whole
    // file by the one new mark.
    if (!read.ok()) {
        platform::unlock_file(lock.value);
        return failed(read.err);
    }
    MarksText text = parse_marks(read.value);
    change(text);
    // The lock is held until the rename is done, so the next one to take it reads this change too.
    platform::Status written = platform::replace_file(paths.file, paths.fresh, format_marks(text));
    platform::unlock_file(lock.value);
    if (!written.ok())
        return failed(written.err);
    marks.list = marks_of(text, marks.key);
    return {};
}

}  // namespace

MarksRead load_marks(const std::string& file_name)
{
    platform::Result<std::string> real = platform::real_path(file_name);
    // A name gone since the open keys the marks by the name it was opened by.
    marks.key = real.ok() ? real.value : file_name;
    // reload_marks leaves the list alone when it fails, so the marks of the file opened before
    // would otherwise stay under the new key.
    marks.list.clear();
    marks.last_read = reload_marks();
    return marks.last_read;
}

MarksRead reload_marks()
{
    MarksPaths paths = marks_paths();
    if (paths.folder.empty())
        return {};
    platform::Result<std::string> read = read_marks_text(paths.file);
    if (!read.ok())
        return {0, read.err};
    MarksText text = parse_marks(read.value);
    marks.list = marks_of(text, marks.key);
    return {text.bad_lines(), 0};
}

MarksSaved save_mark(FileOffset offset, FileOffset length, const std::string& name)
{
    Mark mark{marks.key, offset, length, name};
    return change_marks([&mark](MarksText& text) { put_mark(text, mark); });
}

MarksSaved delete_mark(FileOffset offset, FileOffset length)
{
    return change_marks([offset, length](MarksText& text) { remove_mark(text, marks.key, offset, length); });
}

bool is_marked(FileOffset offset) { return mark_at(offset) != nullptr; }

// The pointer leads into marks.list: a load, a reload or a written change replaces the list, and
// the pointer must not be used after that.
const Mark* mark_at(FileOffset offset) { return mark_holding(marks.list, offset); }

std::string marks_file_path() { return marks_paths().file; }

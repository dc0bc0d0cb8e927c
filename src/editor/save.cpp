#include "editor/save.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/attr.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/text.h"
#include "document/file_access.h"
#include "editor/startup.h"
#include "platform/cp437.h"
#include "platform/file.h"
#include "search/progress.h"
#include "window/command_bar.h"
#include "window/cursor.h"
#include "window/geometry.h"
#include "window/page.h"
#include "window/render.h"

namespace {

// The step of a save that failed; the message names it with the system's reason.
enum class SaveStep {
    none, open, immutable, append_only, make_writable, size, shrunk, past_length, write, sync, close, restore_mode
};

struct SaveResult {
    SaveStep step = SaveStep::none;
    int err = 0;
    bool bytes_written = false;  // some bytes reached the file before the failure
    std::uint64_t length = 0;    // past_length: the file's length
};

enum class Answer { yes, no, back };

// Waits for Y, y or Enter (yes), N or n (no), or Esc: no at Alt+S's question, back to the
// editor at the one asked on the way out, so that the key users press to cancel never
// throws work away. Other keys are dropped.
Answer ask_save(bool read_only, bool leaving)
{
    put_bar_line(read_only ? " File Has Read-Only Attribute ON, Save Changes Anyways ?" : " Save Changes To File ?", bar_upper_row());
    put_bar_line(" [Y/N/ENTER/ESC] :", bar_lower_row());
    go_to(20, bar_lower_row());
    for (;;) {
        KeyWord key = read_key();
        std::uint8_t c = key_char_upper(key);
        if (c == 'Y' || key == key_enter)
            return Answer::yes;
        if (c == 'N')
            return Answer::no;
        if (key == key_esc)
            return leaving ? Answer::back : Answer::no;
    }
}

// The one past the last byte a save writes: the end of the last run or entry.
FileOffset pending_end()
{
    FileOffset end = 0;
    for (const Change& change : changes_in_order())
        end = std::max(end, change.offset + 1);
    for (const Run& run : runs_in_order())
        end = std::max(end, run.end());
    return end;
}

// Every run and entry must lie inside the file: a write past its end would lengthen a
// file that another program shortened since it was opened, or one whose bytes run on
// past its length, as a /proc file's do. Checked once before the open for writing, so
// that such a save leaves the file untouched and gives its reason even to a user who may
// not write the file; each write checks again.
SaveResult check_length()
{
    platform::Result<FileOffset> size = file_length_now();
    if (!size.ok())
        return {SaveStep::size, size.err};
    if (pending_end() <= size.value)
        return {};
    if (size.value < document.length_at_open)
        return {SaveStep::shrunk, 0};
    return {SaveStep::past_length, 0, false, size.value};
}

// The bytes a save writes: those the runs cover, each once, and the entries, which lie
// outside every run.
std::uint64_t bytes_to_save()
{
    std::uint64_t count = change_count();
    for (const OffsetSpan& span : run_coverage())
        count += span.to - span.from;
    return count;
}

// A save of more than this shows the progress bar while it writes.
constexpr std::uint64_t save_bar_bytes = 4 * 1024 * 1024;

// The bar of a long save, on the bar's rows; Esc can't stop it, and the keys typed
// meanwhile are dropped.
class SaveProgress {
public:
    explicit SaveProgress(std::uint64_t total) : total_(total) {}
    void wrote(std::uint64_t count)
    {
        done_ += count;
        if (total_ <= save_bar_bytes || !throttle_.redraw_due())
            return;
        if (!shown_) {
            put_bar_line(" Saving: Esc can't stop a save.", bar_upper_row());
            shown_ = true;
        }
        esc_typed_meanwhile();
        draw_progress_bar(static_cast<int>(done_ * 100 / total_), bar_lower_row());
        present_screen();
        throttle_.drawn();
    }

private:
    std::uint64_t total_;
    std::uint64_t done_ = 0;
    bool shown_ = false;
    ScanThrottle throttle_;
};

// The bytes of the runs and entries are written in blocks of this size.
constexpr std::size_t save_block = 1024 * 1024;

SaveResult written_or_failed(platform::ByteWrite outcome, int err, bool some_written)
{
    switch (outcome) {
    case platform::ByteWrite::written: return {};
    case platform::ByteWrite::past_end: return {SaveStep::shrunk, 0, some_written};
    case platform::ByteWrite::failed: return {SaveStep::write, err, some_written};
    }
    return {};
}

// Writes what the runs cover, block after block, each byte with its newest value.
SaveResult write_runs(int fd, SaveProgress& progress, bool& some_written)
{
    std::vector<std::uint8_t> block(save_block);
    for (const OffsetSpan& span : run_coverage()) {
        for (FileOffset at = span.from; at < span.to;) {
            auto count = static_cast<std::size_t>(std::min<FileOffset>(save_block, span.to - at));
            // Bytes of one run alone go out from the run itself; where runs overlap they
            // are laid over each other in the block first.
            const std::uint8_t* bytes = sole_run_bytes(at, count);
            if (bytes == nullptr) {
                lay_runs_over(at, block.data(), count);
                bytes = block.data();
            }
            platform::SpanWritten written = platform::write_span_at(fd, at, bytes, count);
            some_written = some_written || written.count != 0;
            if (written.outcome != platform::ByteWrite::written)
                return written_or_failed(written.outcome, written.err, some_written);
            progress.wrote(count);
            at += count;
        }
    }
    return {};
}

// Writes each entry's newest byte at its offset, in list order.
SaveResult write_entries(int fd, SaveProgress& progress, bool& some_written)
{
    for (const Change& change : changes_in_order()) {
        platform::ByteWritten written = platform::write_byte_at(fd, change.offset, change.new_value);
        if (written.outcome != platform::ByteWrite::written)
            return written_or_failed(written.outcome, written.err, some_written);
        some_written = true;
        progress.wrote(1);
    }
    return {};
}

// Writes the runs and the entries, then syncs to disk.
SaveResult write_pending(int fd)
{
    SaveProgress progress(bytes_to_save());
    bool some_written = false;
    if (SaveResult runs = write_runs(fd, progress, some_written); runs.step != SaveStep::none)
        return runs;
    if (SaveResult entries = write_entries(fd, progress, some_written); entries.step != SaveStep::none)
        return entries;
    if (platform::Status synced = platform::sync_fd(fd); !synced.ok())
        return {SaveStep::sync, synced.err, true};
    // Replaced or removed by another program since the open: the bytes went to a file
    // that is no longer at the name, so the save did not reach the user's file.
    if (int moved = platform::name_moved_from(startup.file_path.c_str(), fd))
        return {SaveStep::open, moved, true};
    return {};
}

// A refused open of a file whose flags forbid every change in place: the mode is not
// the cause, so it is left alone and the flag is named.
SaveStep flag_that_forbids_writing()
{
    platform::WriteFlags flags = file_write_flags();
    if (flags.immutable)
        return SaveStep::immutable;
    if (flags.append_only)
        return SaveStep::append_only;
    return SaveStep::none;
}

// Opens the file for update; when its mode keeps this user from writing, adds the
// owner's write bit (nothing else) and tries once more. The mode is changed through the
// handle the file was read by, so it can only ever touch this file.
int open_for_update(const platform::FileMode& mode, SaveResult& result)
{
    const char* path = startup.file_path.c_str();
    platform::Result<int> opened = open_file_for_update(path);
    bool denied = opened.err == EACCES || opened.err == EPERM;
    SaveStep forbidden = denied ? flag_that_forbids_writing() : SaveStep::none;
    if (forbidden != SaveStep::none) {
        result = {forbidden, opened.err};
        return -1;
    }
    if (denied && mode.ok && (mode.mode & platform::owner_write_bit()) == 0) {
        if (platform::Status writable = platform::add_owner_write_bit(); !writable.ok()) {
            result = {SaveStep::make_writable, writable.err};
            return -1;
        }
        opened = open_file_for_update(path);
    }
    if (!opened.ok())
        result = {SaveStep::open, opened.err};
    return opened.value;
}

// The mode is read again just before the open, so that a chmod by another program while
// the question waited stands; from then on every way out puts back what the save changed.
SaveResult write_changes()
{
    SaveResult checked = check_length();
    if (checked.step != SaveStep::none)
        return checked;
    platform::FileMode mode = file_mode();
    if (mode.ok)
        guard_file_mode(mode.mode);
    SaveResult result;
    int fd = open_for_update(mode, result);
    if (fd >= 0) {
        result = write_pending(fd);
        platform::Status closed = platform::close_update(fd);
        if (!closed.ok() && result.step == SaveStep::none)
            result = {SaveStep::close, closed.err, true};
    }
    platform::Status restored = platform::put_back_mode();
    if (!restored.ok() && result.step == SaveStep::none)
        result = {SaveStep::restore_mode, restored.err};
    return result;
}

void describe_failure(const SaveResult& result, char* text, std::size_t size)
{
    const char* reason = std::strerror(result.err);
    switch (result.step) {
    case SaveStep::open:
        if (result.err == ESTALE || result.err == ENOENT)
            std::snprintf(text, size, " Save failed: the file was replaced or removed by another program.");
        else if (result.err == EBUSY)
            std::snprintf(text, size, " Save failed: the device is in use, mounted or held by another program.");
        else
            std::snprintf(text, size, " Save failed, can't open the file for writing: %s.", reason);
        break;
    case SaveStep::immutable:
        std::snprintf(text, size, " Save failed: the file is marked immutable (chattr +i), so it can't be changed.");
        break;
    case SaveStep::append_only:
        std::snprintf(text, size, " Save failed: the file is marked append-only (chattr +a): no byte can change.");
        break;
    case SaveStep::make_writable: std::snprintf(text, size, " Save failed, can't make the file writable: %s.", reason); break;
    case SaveStep::size: std::snprintf(text, size, " Save failed, can't read the file's length: %s.", reason); break;
    case SaveStep::shrunk: std::snprintf(text, size, " Save failed: the file is shorter now than when it was opened."); break;
    case SaveStep::past_length:
        std::snprintf(text, size, " Save failed: a change lies past the file's length (%llu bytes).",
                      static_cast<unsigned long long>(result.length));
        break;
    case SaveStep::write: std::snprintf(text, size, " Save failed while writing the file: %s.", reason); break;
    case SaveStep::sync: std::snprintf(text, size, " Save failed while flushing the file to disk: %s.", reason); break;
    case SaveStep::close: std::snprintf(text, size, " Save failed while closing the file: %s.", reason); break;
    case SaveStep::restore_mode:
        std::snprintf(text, size, " Saved, but the file's mode can't be put back: %s.", reason);
        break;
    case SaveStep::none: text[0] = 0; break;
    }
}

// The reason on the bar's upper row, what became of the changes on its lower row, until a key is pressed.
void show_failure(const SaveResult& result)
{
    char text[160];
    describe_failure(result, text, sizeof text);
    if (result.step == SaveStep::restore_mode)
        show_bar_message(text, " Press Any Key To Continue.");
    else if (result.bytes_written)
        show_bar_message(text, " Changes are kept; some may be in the file already. Press Any Key To Continue.");
    else
        show_bar_message(text, " Changes are kept. Press Any Key To Continue.");
}

// The name as the bar can show it: UTF-8 as code page 437 glyphs, a control byte as '?'
// (a line feed would move the cursor off the bar).
std::string bar_name(const std::string& path)
{
    std::string name = platform::cp437_from_utf8(path);
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return name;
}

// A save that wrote every change says so, as a note the next key clears.
void tell_saved(std::uint64_t count)
{
    char text[screen_columns + 1];
    std::snprintf(text, sizeof text, " Saved %" PRIu64 " %s to %s.", count, count == 1 ? "byte" : "bytes",
                  bar_name(startup.file_path).c_str());
    show_bar_note(text);
}

void show_saved_file()
{
    show_page(page.page_base);
    refresh_cursor();
}

}  // namespace

SaveOutcome save_changes(bool leaving)
{
    CursorPlace place = cursor_place();
    set_attr(attr_bar);
    // A mode that can't be read gets the stronger question, as a file that may be read-only.
    platform::FileMode mode = file_mode();
    Answer answer = ask_save(!mode.ok || mode.read_only, leaving);
    if (answer != Answer::yes) {
        draw_command_bar();
        put_cursor_back(place);
        return answer == Answer::back ? SaveOutcome::back : SaveOutcome::done;
    }
    SaveResult result = write_changes();
    bool written = result.step == SaveStep::none || result.step == SaveStep::restore_mode;
    if (result.step != SaveStep::none)
        show_failure(result);
    if (!written) {
        // Every entry and run stays whole, so the user can try again or discard.
        draw_command_bar();
        put_cursor_back(place);
        return SaveOutcome::failed;
    }
    std::uint64_t count = bytes_to_save();
    changes_saved();
    show_saved_file();
    draw_command_bar();
    if (result.step == SaveStep::none)
        tell_saved(count);
    return SaveOutcome::done;
}

void discard_changes()
{
    discard_all_changes();
    show_saved_file();
}

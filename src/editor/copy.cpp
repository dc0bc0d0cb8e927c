#include "editor/copy.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/screen.h"
#include "document/copy_out.h"
#include "document/other_file.h"
#include "editor/clipboard.h"
#include "editor/copy_text.h"
#include "platform/clock.h"
#include "platform/new_file.h"
#include "platform/terminal.h"
#include "search/progress.h"
#include "window/command_bar.h"
#include "window/compare_view.h"
#include "window/geometry.h"
#include "window/selection.h"

ClipboardState clipboard;

namespace {

// Terminals cap what an escape sequence may carry; 1 MiB of text is within every cap.
constexpr std::uint64_t clipboard_text_limit = 1024 * 1024;
// A write to a file goes in pieces of this size, with the progress bar and a look for
// Esc between them.
constexpr FileOffset file_piece = 16 * 1024 * 1024;
constexpr std::size_t read_piece = 1024 * 1024;

enum class CopyChoice { hex, c_array, base64, file, back };

std::string bytes_words(FileOffset count) { return std::to_string(count) + (count == 1 ? " byte" : " bytes"); }

CopyChoice ask_copy(FileOffset count)
{
    std::string question = " Copy " + bytes_words(count) + " as (H)ex, (C) array, (B)ase64, or to a (F)ile? ";
    put_bar_line(question.c_str(), bar_upper_row());
    go_to(static_cast<int>(std::min<std::size_t>(question.size(), 79)) + 1, bar_upper_row());
    for (;;) {
        KeyWord key = read_key();
        switch (key_char_upper(key)) {
        case 'H': return CopyChoice::hex;
        case 'C': return CopyChoice::c_array;
        case 'B': return CopyChoice::base64;
        case 'F': return CopyChoice::file;
        default: break;
        }
        if (key == key_esc)
            return CopyChoice::back;
    }
}

// Bytes as the panes show them: FILE's with the changes laid over, or OTHER's while it shows.
std::size_t read_shown(FileOffset offset, std::uint8_t* bytes, std::size_t count)
{
    if (!compare_view.showing_other)
        return read_span(offset, bytes, count);
    OtherMet met = read_other_met(offset, bytes, count);  // under the shift, as the panes
    return met.from == 0 ? met.to : 0;
}

// Whether the panes show a byte at every offset of the range now: FILE's bytes run on
// from 0 without a gap, and OTHER's from its start, so the range's two ends tell.
bool range_shown(ByteRange range)
{
    std::uint8_t byte = 0;
    if (compare_view.showing_other)
        take_other_length();
    return read_shown(range.first, &byte, 1) == 1 && read_shown(range.last, &byte, 1) == 1;
}

// What a copy says of a range the panes no longer show whole.
std::string unshown_note()
{
    return compare_view.showing_other ? " OTHER has no bytes at part of the selection: nothing copied."
                                      : " The selection runs past the end of the file.";
}

// The range's bytes as shown, or none when the file no longer holds all of them.
std::optional<std::vector<std::uint8_t>> read_range(ByteRange range)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(range.length()));
    for (std::size_t at = 0; at < bytes.size(); at += read_piece) {
        std::size_t count = std::min(read_piece, bytes.size() - at);
        if (read_shown(range.first + at, bytes.data() + at, count) != count)
            return std::nullopt;
    }
    return bytes;
}

// Keeps the range's bytes for Alt+V, when it is small enough; their text comes back. A
// larger copy leaves nothing to paste, so that Alt+V never pastes an older copy instead.
std::optional<std::vector<std::uint8_t>> keep_range(ByteRange range)
{
    if (range.length() > own_clipboard_limit) {
        clipboard = {.held = false, .bytes = {}, .too_large = true};
        return std::nullopt;
    }
    auto bytes = read_range(range);
    if (bytes)
        clipboard = {.held = true, .bytes = *bytes, .too_large = false};
    return bytes;
}

// A piece of the range into the new file: FILE's bytes as shown, or OTHER's as they are.
CopyOut copy_piece(FileOffset offset, FileOffset count, int fd, FileOffset to_offset)
{
    if (!compare_view.showing_other)
        return copy_shown_bytes(offset, count, fd, to_offset);
    std::optional<FileOffset> from = other_offset_met(offset);
    if (!from)
        return {0, EIO};  // before OTHER's start under the shift: no byte shows there
    platform::CopyDone done = platform::copy_bytes(other_file.fd, *from, fd, to_offset, count);
    return {done.count, done.err};
}

std::string copy_as_text(CopyFormat format, ByteRange range)
{
    auto bytes = keep_range(range);
    std::uint64_t length = copy_text_length(format, range.length());
    if (length > clipboard_text_limit)
        return " Too long for the clipboard: use (F)ile.";
    if (!bytes)
        return unshown_note();
    platform::terminal_send_clipboard(copy_text(format, *bytes));
    return " Copied " + bytes_words(range.length()) + " as " + copy_format_words(format) + " (" +
           std::to_string(length) + " characters) to the clipboard.";
}

// The one-line field for the new file's name on the bar's upper row: the editing keys
// of every field, Enter takes a name that isn't empty, Esc gives none. Control
// characters are dropped.
std::optional<std::string> ask_file_name(const std::string& prompt)
{
    LineEditor line(4095);
    const std::size_t room = 79 - prompt.size();
    for (;;) {
        std::size_t from = line.pos > room ? line.pos - room : 0;
        put_bar_line((prompt + line.text.substr(from, room)).c_str(), bar_upper_row());
        go_to(static_cast<int>(prompt.size() + line.pos - from) + 1, bar_upper_row());
        KeyWord key = read_key();
        if (key == key_esc)
            return std::nullopt;
        if (key == key_enter && !line.text.empty())
            return line.text;
        if (apply_edit_key(line, key) != LineEdit::not_an_edit)
            continue;
        std::uint8_t c = key_char(key);
        if (c >= 0x20 && c != 0x7F)
            type_char(line, static_cast<char>(c));
    }
}

enum class WriteEnd { done, stopped, failed };
struct WriteResult {
    WriteEnd end = WriteEnd::done;
    int err = 0;
};

// The bytes into the new file piece by piece, with the search's progress bar on the
// bar's upper row for a write of more than one piece, and Esc looked for between pieces.
WriteResult write_pieces(ByteRange range, int fd)
{
    FileOffset total = range.length();
    bool long_write = total > file_piece;
    std::uint64_t drawn_at = 0;
    for (FileOffset done = 0; done < total;) {
        if (long_write && platform::monotonic_ms() - drawn_at >= search_progress_ms) {
            draw_progress_bar(static_cast<int>(done * 100 / total), bar_upper_row());
            present_screen();
            drawn_at = platform::monotonic_ms();
        }
        if (long_write && esc_typed_meanwhile())
            return {WriteEnd::stopped};
        CopyOut piece = copy_piece(range.first + done, std::min(file_piece, total - done), fd, done);
        if (piece.err != 0)
            return {WriteEnd::failed, piece.err};
        done += piece.count;
    }
    return {};
}

std::string copy_to_file(ByteRange range)
{
    std::string count = bytes_words(range.length());
    std::optional<std::string> name = ask_file_name(" Write " + count + " to a new file: ");
    if (!name)
        return {};
    if (!range_shown(range))
        return unshown_note();
    platform::NewFile file = platform::create_new_file(name->c_str());
    if (file.err != 0)
        return " Can't create " + *name + ": " + std::strerror(file.err);
    keep_range(range);
    WriteResult written = write_pieces(range, file.fd);
    if (written.end == WriteEnd::done) {
        written.err = platform::finish_new_file(file, name->c_str());
        if (written.err == 0)
            return " Wrote " + count + " to " + *name + ".";
    } else {
        platform::give_up_new_file(file, name->c_str());
    }
    if (written.end == WriteEnd::stopped)
        return " Stopped: " + *name + " removed.";
    if (written.err == EIO && !range_shown(range))
        return unshown_note();  // cut short meanwhile: the read ended, not the disk
    return " Can't write " + *name + ": " + std::strerror(written.err);
}

}  // namespace

void copy_selection()
{
    std::optional<ByteRange> range = selection_range();
    if (!range) {
        show_bar_note(" Nothing selected: Alt+K starts a selection.");
        return;
    }
    int column = cursor_column();
    int row = cursor_row();
    std::string note;
    switch (ask_copy(range->length())) {
    case CopyChoice::hex: note = copy_as_text(CopyFormat::hex, *range); break;
    case CopyChoice::c_array: note = copy_as_text(CopyFormat::c_array, *range); break;
    case CopyChoice::base64: note = copy_as_text(CopyFormat::base64, *range); break;
    case CopyChoice::file: note = copy_to_file(*range); break;
    case CopyChoice::back: break;
    }
    draw_command_bar();
    go_to(column, row);
    if (!note.empty())
        show_bar_note(note.c_str());
}

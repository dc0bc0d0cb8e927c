// The open file and its edits. The document owns the descriptor, the length the file
// had when it was opened, the change list (the bytes changed but not yet saved, in the
// order of their first change, which is the order a save writes them) and the edit log
// that takes edits back. Every view of the file's bytes reads them through here with
// the changes laid over them, and every edit goes through apply_edit; nothing outside
// this folder reads the list's storage.
//
// Offsets are unsigned 64-bit, so files and devices of any length Linux allows are
// addressed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <span>
#include <vector>

#include "document/edit_log.h"

using FileOffset = std::uint64_t;

inline constexpr std::uint32_t change_limit = 1000;

// One entry of the change list: the file's byte at offset and the value it will have
// once saved.
struct Change {
    FileOffset offset = 0;
    std::uint8_t old_value = 0;
    std::uint8_t new_value = 0;
};

struct ChangeList {
    std::vector<Change> in_order;  // in the order of each byte's first change
    // The places in in_order sorted by offset, so that finding a byte's entry, or the
    // entries of a span, scans nothing.
    std::vector<std::uint32_t> by_offset;
};

struct Document {
    int file_handle = -1;
    // The length when the file was opened, or the length taken anew once bytes were
    // read past it (a file that grew, a /proc file of length 0): always one the file had.
    FileOffset file_length = 0;
    FileOffset length_at_open = 0;  // the file's length when it was opened
    ChangeList changes;
    EditLog log;
};

extern Document document;

// Opens the file (or block device) read-only and takes its length. Returns 0, or an
// errno value.
int open_file(const char* path);
// A file opened read-only: its descriptor and its length at the open, or the errno of
// the step that failed (and no descriptor).
struct OpenedFile {
    int fd = -1;
    FileOffset length = 0;
    int err = 0;
};
// The same without touching the document, for a file that is to replace the open one
// only once it is known to open.
[[nodiscard]] OpenedFile open_file_handle(const char* path);
// Makes the file open on fd, of length bytes, the document's file: the one open_file
// opens, or one open_file_handle opened.
void adopt_file(int fd, FileOffset length);
void close_file();
// Whether a file is open: not before the start, nor once close_file closed it.
bool file_is_open();
// The length the file has now, which may differ from file_length, the length it had
// when it was opened; file_length when it can't be taken.
FileOffset current_file_length();
// The file's bytes were seen to run on to end: when that is past the length known, the
// file is longer than that, and its length is taken anew from the file: its length now,
// or, when that falls short of end (a /proc file's 0), the end of its bytes. Never the
// end of the span that was read, which the file may run on past. true when the length
// changed.
bool take_length(FileOffset end);
// One past the last byte the file gives from offset on, reading ahead at most limit
// bytes (the offset reached then): the true end of a file whose bytes run on past the
// length it was opened with, as a /proc file of length 0 or a file that grew does.
FileOffset content_end(FileOffset offset, FileOffset limit);
// How far End, and Alt+N and Alt+P after it, read ahead at most for that end.
inline constexpr FileOffset end_search_limit = 64 * 1024 * 1024;
// One past the last byte the file holds now, where End and the go-to stop: the end of
// its bytes, whether they run on past its length (a /proc file, a file that grew) or stop
// short of it (a /sys file, whose length is a memory page's, or a file cut short since).
FileOffset bytes_end();

// Reads up to count bytes of the file at offset into buffer, with the changes laid over
// all count of them, and returns how many the file gave (0 past its end or when the read
// fails). Pages and the search's blocks both come through here.
std::size_t read_span(FileOffset offset, std::uint8_t* buffer, std::size_t count);
// Lays the changes over the count bytes read at offset: what read_span does after its
// read, for bytes read some other way.
void lay_changes_over(FileOffset offset, std::uint8_t* buffer, std::size_t count);

// The entry of the byte at offset, or nullptr when it has none.
const Change* change_at(FileOffset offset);
// Calls visit with the entry of each byte of the count bytes from offset that has one,
// in the order of their offsets.
template <class Visit>
void for_each_change_in(FileOffset offset, std::size_t count, Visit visit);
// The entries in list order, the order a save writes them.
std::span<const Change> changes_in_order();
std::uint32_t change_count();
// Whether the byte at offset can take an edit: it has an entry, or the list has room.
bool can_change(FileOffset offset);

// What an edit did to the byte's entry, and the entry as it stands after it (the byte's
// old value and its value now).
enum class EditEffect { made_entry, updated_entry, refused };
struct EditResult {
    EditEffect effect = EditEffect::refused;
    Change change;
};

// Edits are grouped into steps, each taken back whole. start_step begins one and drops
// what could have been redone; every apply_edit up to the next start_step belongs to it.
void start_step();
// Sets the byte at offset, which shows `shown` now, to value, and logs it in the open
// step. Refused when the byte has no entry and the list is full. A second edit of the
// byte just edited, in the same step, completes its record (the low digit after the
// high one).
EditResult apply_edit(FileOffset offset, std::uint8_t shown, std::uint8_t value);
// Judges the open step's bytes once they are complete: a byte back at its old value
// loses its entry, and a byte that kept its value is no part of the step (a step left
// empty is none).
void finish_step();
// Empties the list after a save wrote every entry into the file; the log stays, so a
// saved step can still be taken back.
void changes_saved();
// Empties the list, the file left as it is: every byte shows its file's value again.
// One step, taken back whole; none when the list is empty.
void discard_all_changes();

enum class StepOutcome { done, nothing_left, list_full };
struct StepResult {
    StepOutcome outcome = StepOutcome::nothing_left;
    FileOffset offset = 0;  // the step's first byte
    bool whole_list = false;  // a discard: no byte of its own
};
// Puts the bytes of the newest step in effect back to their values before it.
StepResult undo_step();
// Puts the bytes of the oldest step taken back to their values after it.
StepResult redo_step();
// True once per file, the first time the log dropped its oldest steps.
bool tell_oldest_dropped();

// The first place in by_offset whose entry lies at offset or after it.
std::vector<std::uint32_t>::const_iterator first_change_from(FileOffset offset);

template <class Visit>
void for_each_change_in(FileOffset offset, std::size_t count, Visit visit)
{
    const ChangeList& list = document.changes;
    for (auto at = first_change_from(offset); at != list.by_offset.end(); ++at) {
        const Change& change = list.in_order[*at];
        if (change.offset - offset >= count)
            break;
        visit(change);
    }
}

// The open file and its edits. The document owns the descriptor, the length the file
// had when it was opened, the change list (the typed bytes changed but not yet saved, in
// the order of their first change, which is the order a save writes them), the pending
// runs of the block commands, and the edit log that takes edits back. Every view of the
// file's bytes reads them through here with the runs and the changes laid over them, and
// every edit goes through apply_edit or write_run; nothing outside this folder reads the
// storage of the list or the runs.
//
// Offsets are unsigned 64-bit, so files and devices of any length Linux allows are
// addressed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <memory>
#include <optional>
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

// A pending run: the bytes one block command (a paste, a fill, bytes taken from another
// file) gives the file from offset on, held whole beside the change list. No entry of the
// list lies inside a pending run: a run takes over the entries of its bytes, and a byte
// typed inside one changes the run's byte. Where runs overlap, the newest wins.
struct Run {
    std::uint64_t id = 0;
    FileOffset offset = 0;
    // The values it gives; shared with its step in the edit log until a byte is typed
    // into it.
    std::shared_ptr<RunBytes> bytes;
    // What its bytes showed before it.
    std::shared_ptr<const RunBytes> covered;
    // The entries it took over, given back to the list when it goes.
    std::vector<Change> taken;
    FileOffset length() const { return bytes->size(); }
    FileOffset end() const { return offset + length(); }
};

// The pending runs may hold this many bytes together: a run that would take them past
// it is refused, and a save makes room.
inline constexpr FileOffset run_bytes_limit = 256ull * 1024 * 1024;
inline constexpr FileOffset mebibyte = 1024 * 1024;

struct RunList {
    std::vector<Run> in_order;  // oldest first
    FileOffset total = 0;       // the sum of their lengths
    std::uint64_t next_id = 1;
    // The places in in_order sorted by the runs' offsets, and for each the furthest end
    // of the runs up to it, so that finding the runs over a span scans only those near it.
    std::vector<std::uint32_t> by_offset;
    std::vector<FileOffset> end_so_far;
};

struct Document {
    int file_handle = -1;
    // The length when the file was opened, or the length taken anew once bytes were
    // read past it (a file that grew, a /proc file of length 0): always one the file had.
    FileOffset file_length = 0;
    FileOffset length_at_open = 0;  // the file's length when it was opened
    ChangeList changes;
    RunList runs;
    EditLog log;
    std::uint64_t saves = 0;  // saves that wrote the list into the file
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
// Whether the byte at offset can take an edit: it has an entry, lies in a pending run, or
// the list has room.
bool can_change(FileOffset offset);
// Whether a typed edit of the byte at offset would need a new entry: it has none and
// lies in no pending run.
bool needs_entry(FileOffset offset);

// The pending runs, oldest first, and how many bytes they hold together (overlaps
// counted in each).
std::span<const Run> runs_in_order();
std::uint32_t run_count();
FileOffset run_bytes();
// Whether anything is pending: an entry or a run.
bool changes_pending();
// Whether the byte at offset is pending: it has an entry or lies in a run.
bool byte_pending(FileOffset offset);
// The pending change of the byte at offset: its entry, or for a byte in a run the value
// it showed before the newest run over it and its value now.
std::optional<Change> pending_change_at(FileOffset offset);
// marks[i] set for each byte from offset on that is pending, for marks.size() bytes.
void mark_pending(FileOffset offset, std::vector<bool>& marks);
// The first pending byte at or after offset; UINT64_MAX for none.
FileOffset next_pending_from(FileOffset offset);
// The stretches of the file the pending runs cover, merged where they overlap or touch,
// in the order of their offsets.
struct OffsetSpan {
    FileOffset from = 0;
    FileOffset to = 0;  // one past the last byte
};
std::vector<OffsetSpan> run_coverage();
// The bytes the one pending run over count bytes from offset holds there, when one run
// alone covers all of them and no other lies over any of them; nullptr otherwise.
const std::uint8_t* sole_run_bytes(FileOffset offset, std::size_t count);
// Lays the pending runs over count bytes at offset, oldest first: with every byte covered
// by a run, the bytes a save writes there, without reading the file.
void lay_runs_over(FileOffset offset, std::uint8_t* buffer, std::size_t count);
// The megabytes (MiB, rounded up) the runs would hold with bytes more.
std::uint64_t run_mebibytes_with(FileOffset bytes);

// What an edit did to the byte's entry, and the entry as it stands after it (the byte's
// old value and its value now). in_run: the byte lies in a pending run, whose byte it
// changed.
enum class EditEffect { made_entry, updated_entry, in_run, refused };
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
// Empties the list and the runs after a save wrote them into the file; the log stays,
// so a saved step can still be taken back.
void changes_saved();
// Empties the list and the runs, the file left as it is: every byte shows its file's
// value again. One step, taken back whole; none when nothing is pending.
void discard_all_changes();

// too_large: the runs the step would make again would hold more than run_bytes_limit.
enum class StepOutcome { done, nothing_left, list_full, too_large };
struct StepResult {
    StepOutcome outcome = StepOutcome::nothing_left;
    FileOffset offset = 0;  // the step's first byte
    bool whole_list = false;  // a discard: no byte of its own
    std::uint64_t mebibytes_needed = 0;  // too_large: the runs' MiB with the step's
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

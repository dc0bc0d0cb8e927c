// Within the document only: the change list's edit of one byte, the pending runs made,
// removed and edited, and the log's records of them, which apply_edit, write_run, the
// discard and the undo and redo share.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "document/document.h"

// Puts value into the byte at offset, which shows `shown` now: updates its entry, makes
// one (with shown as its old value) when it has none and the value differs, and frees
// it when the value is its old value again and free_when_old is set. Returns the entry,
// or nullptr when the byte has none afterwards. The list must have room for an entry.
Change* set_byte(FileOffset offset, std::uint8_t shown, std::uint8_t value, bool free_when_old);
// Frees the entry of offset, if it has one and its value is its old value.
void free_if_unchanged(FileOffset offset);
// Appends a record to the log, starting a step when one is pending.
void log_edit(FileOffset offset, std::uint8_t before, std::uint8_t after, std::uint8_t flags = 0);

// The entries of the bytes from offset up to end, taken out of the list, in list order.
std::vector<Change> take_entries_in(FileOffset offset, FileOffset end);
// Puts entries taken out back into the list, after the ones it holds.
void give_back_entries(const std::vector<Change>& entries);

// The newest pending run over the byte at offset, or nullptr.
Run* newest_run_at(FileOffset offset);
// Makes a pending run of bytes from offset on, covered being what they show before it;
// it takes over the entries of its bytes. Gives its id.
std::uint64_t add_run(FileOffset offset, std::shared_ptr<RunBytes> bytes,
                      std::shared_ptr<const RunBytes> covered);
// Removes the run with that id, when it is pending, giving its entries back; false when
// it isn't pending (saved or discarded since).
bool remove_run(std::uint64_t id);
// Sets the run's byte at offset (inside it) to value.
void set_run_byte(Run& run, FileOffset offset, std::uint8_t value);
// Appends the record of a run step to the log, starting a step when one is pending; the
// step is the log's to keep, and what it does is the caller's.
void log_run_step(RunStep step, std::uint8_t flags = 0);
// Empties the pending runs.
void forget_runs();

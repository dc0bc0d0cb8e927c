// Within the document only: the change list's edit of one byte and the log's record of
// it, which apply_edit, the discard and the undo and redo share.
#pragma once
#include <cstdint>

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

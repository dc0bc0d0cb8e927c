// Runs of bytes written over the file from the editor: a paste, a fill, bytes taken from
// another file. The document does the run whole or not at all as one undo step
// (document/write_run.h); this shows its outcome on the page and words its refusal.
#pragma once
#include <span>
#include <string>

#include "document/write_run.h"

// Writes length bytes from source from offset on and shows the page again with them;
// the cursor stays where it is (a caller that moves it moves it after). A refusal
// changes nothing and shows nothing: the caller turns it into its note.
[[nodiscard]] RunResult write_run_shown(FileOffset offset, FileOffset length, const RunSource& source);
[[nodiscard]] RunResult write_bytes_shown(FileOffset offset, std::span<const std::uint8_t> bytes);
// The note for a run the change list can't hold, with what for its subject:
// " The paste needs 12 entries; the change list has room for 3." for "The paste".
std::string list_full_note(const RunResult& result, const char* what);

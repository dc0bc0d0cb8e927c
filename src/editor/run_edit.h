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
// The bar note for a refused run, with what for the subject of a run past the end:
// " The paste runs past the end of the file." for "The paste" ("The fill", "Taking"), or
// " That would make 300 MiB of pending runs; qob holds 256 MiB: save first.". Empty for
// a run that was done.
std::string run_refused_note(const RunResult& result, const char* what);
// Shows that note when the run was refused; true when it was.
bool say_if_refused(const RunResult& result, const char* what);

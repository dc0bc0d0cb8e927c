// Pasting over the file from the cursor on (qob never inserts): the bytes go in as one
// undo step, whole or not at all, and the cursor ends where typing the same bytes would
// leave it. Alt+V pastes qob's own clipboard; a paste from the terminal comes here too,
// once its text is read as bytes.
#pragma once
#include <cstdint>
#include <span>

// Alt+V.
void paste_clipboard();
// The bytes over the file from the cursor on, with the notes of a refusal: the pending
// runs would grow past their limit, or the bytes run past the end. Editing must be on.
void paste_bytes(std::span<const std::uint8_t> bytes);
// Whether editing is on; when it isn't, the bar says so (and why, with -r).
bool editing_on_or_say_so();

// The command loop: reads key words until Esc and offers each to a fixed sequence of
// tests (movement, commands, and with editing on, byte editing).
#pragma once
#include <cstdint>
#include <optional>

#include "console/keys.h"

// Shows the size line and the first page; the file must be open.
void start_editor();
// Offers one key word to every test of the loop, in order; an F-key as the command
// it stands for.
void dispatch_key(KeyWord key);
// After Esc: the way-out question while changes are pending, then the file closed and
// the underline cursor. false, with nothing closed, when Esc at the question sent the
// user back to the editor.
bool finish_editor();
// The whole loop: start_editor (and the cursor on start_offset when one is given, as
// the go-to places it), keys until Esc, finish_editor.
void command_loop(std::optional<std::uint64_t> start_offset = std::nullopt);
void show_help();

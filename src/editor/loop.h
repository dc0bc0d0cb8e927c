// The command loop: reads key words until Esc and runs the command of each (the table in
// commands.h), then, with editing on, offers it to byte editing.
#pragma once
#include <cstdint>
#include <optional>

#include "console/keys.h"

// Shows the size line and the first page; the file must be open.
void start_editor();
// Runs the command of a key or of its F-key twin, then the edit tests.
void dispatch_key(KeyWord key);
// After Esc: the way-out question while changes are pending, then the file closed and
// the underline cursor. false, with nothing closed, when Esc at the question sent the
// user back to the editor.
bool finish_editor();
// The whole loop: start_editor (and the cursor on start_offset when one is given, as
// the go-to places it), keys until Esc, finish_editor.
void command_loop(std::optional<std::uint64_t> start_offset = std::nullopt);

// The movement keys' commands.
void move_home();
void move_page_up();
void move_page_down();
void move_end();
void move_up();
void move_down();
void move_left();
void move_right();

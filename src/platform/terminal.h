// The real terminal behind the in-memory screen: raw mode on the alternate screen, the
// screen presented by diffs, keys decoded into key words, and the terminal given back
// exactly on every way out.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/renderer.h"

namespace platform {

// Takes over the controlling terminal on standard input and output and hooks the
// keyboard pump and the presenter into the console. false, with a reason, when there
// is no usable terminal.
bool terminal_start(std::string& problem);
// Whether qob asks the terminal for mouse reports (on unless told otherwise); set before
// terminal_start, which takes it. With them off the terminal's own selection works as
// it does without qob.
void terminal_use_mouse(bool on);
// Gives the terminal back: cooked mode, main screen, default cursor. Safe to call twice.
void terminal_stop();
// Gives the terminal back if qob has it and forgets all it knew of it: the options, the
// title, the byte cells, the shadow and the decoder's pending bytes.
void terminal_reset();
// Sets the terminal's window title from the next frame on; the title the terminal had
// comes back when qob gives the terminal back.
void terminal_set_title(const std::string& title);
// The program's words in the notice shown while the terminal is too small for the
// screen: what keys do meanwhile (see render_too_small).
void terminal_set_too_small_advice(const std::string& advice);
// Takes the title from source before each frame from now on, and sends it whenever it
// is no longer the one shown: a title that follows what the screen shows.
void terminal_set_title_source(std::function<std::string()> source);
// On a terminal of at least 100 columns, takes the side panel's lines (code page 437
// codes, as many as the rows given at most) from source before each frame and shows
// them from column 82 on; narrower, it shows none.
void terminal_set_panel_source(std::function<std::vector<std::string>(int rows, int room)> source);
// On a terminal of at least 100 columns, takes from source (given the terminal's
// columns) before each frame a strip for
// the terminal's last column, a cell for each screen row from the top (none: no strip);
// while there is one the panel's lines end two columns before it.
void terminal_set_strip_source(std::function<std::vector<PanelCell>(int width)> source);
// Takes the looks of the side panel's lines from source before each frame (see
// SidePanel::looks).
void terminal_set_panel_looks_source(std::function<std::vector<std::string>(const std::vector<std::string>& lines)> source);
// Calls hook after each frame that went out to the terminal.
void terminal_set_frame_hook(std::function<void()> hook);
// Has the loop's wait for keys present the screen again at once: a call any thread may
// make, when work done in the background has something to show.
void terminal_wake();
// Puts text on the terminal's clipboard with the next frame.
void terminal_send_clipboard(const std::string& text);
// The clipboard sequence waiting for the next frame (empty: none), for tests.
const std::string& terminal_pending_clipboard();
// Whether frames go out as synchronized updates (the terminal said it has mode 2026).
bool terminal_synchronized();
// True when the terminal shows the DAC colours exactly, so that a fade is visible.
bool terminal_exact_colours();
// Test seam: the next count frames fail as a write the terminal refused.
void fail_next_frames(int count);

}  // namespace platform

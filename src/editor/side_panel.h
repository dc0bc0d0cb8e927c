// The side panel of a terminal of 100 columns or more: what the 80 columns have no room
// for. The cursor's offset, its byte in every base, the little-endian numbers from it,
// the change count, the last search pattern, and the keys beyond the command bar, one a
// line with its F-key twin; with fewer rows the key list is cut first.
#pragma once
#include <string>
#include <vector>

// The panel's lines for a terminal of the rows given, in code page 437 codes (the
// byte's glyph is its own code); lines longer than the panel is wide are cut by whoever
// shows them. None once the file is closed.
std::vector<std::string> side_panel_lines(int rows);

// The side panel of a terminal of 100 columns or more: what the 80 columns have no room
// for. The cursor's offset, its byte in every base, the little-endian numbers from it,
// the change count, whether typing edits and in which pane, the last search pattern,
// and the keys beyond the command bar, one a line with its F-key twin; with fewer rows
// the key list is cut first.
#pragma once
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

// The panel's lines for a terminal of the rows given, in code page 437 codes (the
// byte's glyph is its own code), each cut to the room the panel has. None once the file
// is closed.
std::vector<std::string> side_panel_lines(int rows, int room = std::numeric_limits<int>::max());
// A panel line cut to the room it has. A number cut short would read as another number,
// so one that doesn't fit is left out whole, with the blanks before it.
std::string cut_panel_line(const std::string& line, std::size_t room);

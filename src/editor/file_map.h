// The file map's part in the loop (see window/file_map_view.h for what it shows): the
// strip and the panel's looks handed to the terminal each frame, the reads started after
// a frame when the map is new or out of date (the page's line count, the length on the
// name line, a save, another file), their finished cells taken in by the loop's thread,
// and a click on a cell.
#pragma once
#include <vector>

#include "console/mouse.h"
#include "platform/renderer.h"

// The terminal's sources: the strip for a terminal of width columns, the looks of the
// panel's lines, and the hook after each frame that starts the reads.
std::vector<platform::PanelCell> file_map_strip(int width);
void after_frame_start_map();
// Stops the reads and forgets the map (another file, or the way out).
void reset_file_map();
// Starts the map of the open file as the frame hook would, and waits for its end and
// takes its cells in (tests and benchmarks).
void start_file_map();
void finish_file_map();
// A left press on the strip puts the cursor on the first byte of the cell's span; true
// when the event was on the strip.
bool click_on_map(const MouseEvent& event);

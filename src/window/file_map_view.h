// The file map as the window shows it on a terminal of 100 columns or more: a strip in
// the terminal's last column, a cell for each line of the page from its first row to its
// last, each cell a glyph of its kind (the cell that holds the cursor in the cursor's
// colours), and its legend in the side panel. The map's reads fill in the kinds
// (editor/file_map.h); everything here is what they look like.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/map_model.h"
#include "platform/renderer.h"

struct FileMapView {
    MapLayout layout;
    std::vector<MapKind> kinds;  // a kind for each used cell
    // What the map was started for: the page's lines, the length on the name line and
    // the saves done; once one of them changes, it is started again.
    int rows = 0;
    FileOffset length = 0;
    std::uint64_t saves = 0;
    bool made = false;      // a layout was made for the file open
    bool reading = false;   // the reads are to start after the next frame, or run
    int column = 0;         // the terminal column the strip stood in last frame; 0: none
    bool drawn = false;     // the strip was asked for this frame
};

extern FileMapView file_map;

// The glyph (code page 437) and the look of a kind on the strip.
platform::PanelCell map_cell_of(MapKind kind);
// The strip, a cell for each screen row from the top: the page's rows the cells, the
// cell holding offset in the cursor's colours.
std::vector<platform::PanelCell> map_strip_cells(FileOffset cursor);
// The legend's lines for the side panel.
std::vector<std::string> map_legend_lines();
// The looks of the panel's lines that have looks of their own (the legend's glyphs, the
// byte classes' words): see SidePanel::looks. A line cut short keeps the looks of what
// is left of it.
std::vector<std::string> panel_line_looks(const std::vector<std::string>& lines);

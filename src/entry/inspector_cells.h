// The byte inspector's part of the calculator box: the "Bytes at" line and a row of
// cells for each reading, a highlight that moves over the cells, and the field on a
// cell whose value Enter writes at the cursor.
#pragma once
#include "console/keys.h"
#include "console/line_editor.h"
#include "entry/calculator.h"
#include "entry/inspector.h"

struct InspectorCells {
    bool highlighted = false;  // the highlight is on a cell (else the line has the keys)
    int row = 0;               // its row of cell_types
    ByteOrder order = ByteOrder::little;
    bool field_open = false;
    LineEditor field;
};

// The box's last row: 22, or 27 on a screen of 30 rows or more, whose box shows the
// readings below f64 too.
int calculator_bottom_row();

// The highlight on u8's little-endian cell.
void enter_cells(InspectorCells& cells);
// Keeps the highlight and the field on a row the screen still shows.
void keep_cells_on_screen(InspectorCells& cells);
// The bytes at the cursor and their readings, with the highlight and the field.
void draw_inspector(const InspectorCells& cells);
// The bottom edge's words for where the keys go.
const char* bottom_edge_words(const InspectorCells& cells);

enum class CellsOutcome { stay, to_line, close, written };
// A key while the highlight is on the cells: moves it, opens or edits the field, writes
// its value through writer. The caller draws the box again after written.
CellsOutcome cells_key(InspectorCells& cells, KeyWord key, const ValueWriter& writer);

// The calculator box over the panes (columns 3-78, rows 3-22): an expression line whose
// value is shown live in hexadecimal, decimal, octal, binary and as a glyph, and the byte
// inspector's readings of the bytes at the cursor, pending changes laid over them.
// Enter goes to the value as a file offset, '=' puts the value on the line, Esc closes;
// every cell the box covered is put back.
#pragma once

void show_calculator();

// The two-line key summary on rows 23-24, with the current edit state's word selected.
#pragma once

void draw_command_bar();
// Writes a prompt or message over row 23 or 24 in the command bar's colour, from
// column 1, padded with blanks or cut to the 80 columns of the row.
void put_bar_line(const char* text, int row);

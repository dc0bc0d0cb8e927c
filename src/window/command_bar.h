// The two-line key summary on the command bar's rows (23-24 on 25 rows), with the current edit state's word selected.
#pragma once

struct CommandBarState {
    // True while a one-line note stands over the bar's upper row; the editor's next key
    // puts the bar back.
    bool note_shown = false;
};

extern CommandBarState command_bar;

void draw_command_bar();
// Writes a prompt or message over a row of the bar in the command bar's colour, from
// column 1, padded with blanks or cut to the 80 columns of the row.
void put_bar_line(const char* text, int row);
// Shows a one-line note over the bar's upper row, the cursor left where it is, until the editor's
// next key puts the bar back.
void show_bar_note(const char* text);
// Shows a message over the bar's rows, the cursor just after the text of the lower, until a
// key is pressed; the key is dropped. The caller puts the bar back.
void show_bar_message(const char* row_23, const char* row_24);

// Draws the file window, rows 3 to the fourth from the bottom (3-22 on 25 rows): the offset column (columns 1-15), the hexadecimal
// pane (17-64, three cells a byte) and the character pane (65-80), changed bytes in
// their own colour. It draws no cursor highlight; callers follow it with refresh_cursor.
#pragma once
#include <cstdint>

#include "console/attr.h"
#include "window/geometry.h"
#include "window/page.h"

void render_page();
// Loads the page at base and draws it; the highlight the render overwrote is forgotten,
// so the next refresh_cursor draws the new one without removing the old. A page whose
// bytes run on past the length known makes that the length, and the name line shows it.
void show_page(FileOffset base);
void draw_offset_column();
// Columns 53-80 of the name line: the file's size, or OTHER's while OTHER shows.
void draw_size_line();
// The same with the cursor and the colour left as they were.
void redraw_size_line();
// OTHER's length taken anew, as a scan does; the size line follows while it shows OTHER's.
void take_other_length_shown();
// The byte at a page index as shown: its two digits and its glyph in attr.
void draw_byte(int index, std::uint8_t value, TextAttr attr);

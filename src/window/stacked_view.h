// The stacked view of a compare (Alt+2): FILE's n lines are the page, as always; below
// them a divider in the header's look ("OTHER: b.bin+3") and n lines of OTHER's bytes
// that FILE's lines meet, and a blank row when the single view's lines are even. Each of
// OTHER's bytes takes the look of FILE's byte it meets, and the one the cursor's byte
// meets the cursor highlight's look, in both panes. Draws nothing in the single view.
#pragma once

// The rows of the stacked view below FILE's lines, drawn from the page as it is loaded.
void draw_other_lines();
// The first screen row of OTHER's lines.
int first_other_row();

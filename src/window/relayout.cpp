#include "window/relayout.h"

#include "console/attr.h"
#include "console/screen.h"
#include "console/text.h"
#include "window/cursor.h"
#include "window/edit_state.h"
#include "window/geometry.h"
#include "window/page.h"
#include "window/render.h"

void lay_out_page_again()
{
    int column = cursor_column();
    int row = cursor_row();
    int shape = console.cursor_shape;
    TextAttr attr = console.attr;
    NextDigit digit = editing.next_digit;
    bool on_page = highlight.highlight_column != 0 && row == highlight.highlight_row;

    int lines_below = page.cursor_index / line_bytes - (page_lines() - 1);
    FileOffset base = page.page_base;
    if (lines_below > 0) {
        base += static_cast<FileOffset>(lines_below * line_bytes);
        page.cursor_index -= lines_below * line_bytes;
    }
    // Rows new to the page come blank in the frame's colours, as the frame starts.
    set_attr(attr_frame);
    clear_rect(1, first_pane_row, screen_columns, last_pane_row());
    show_page(base);
    refresh_cursor();
    // A byte half typed stays so, the cursor on its low digit.
    editing.next_digit = digit;
    if (!on_page)
        go_to(column, row);
    else if (digit == low_digit)
        go_to(cursor_column() + 1, cursor_row());
    set_cursor_shape(shape);
    set_attr(attr);
}

/*
 * Flips the shared byte_classes.on flag, then redraws the page, refreshes the cursor and shows a
 * note for the new state.
 */
#include "editor/byte_classes.h"

#include "window/byte_classes.h"
#include "window/command_bar.h"
#include "window/cursor.h"
#include "window/render.h"

void toggle_byte_classes()
{
    byte_classes.on = !byte_classes.on;
    render_page();
    forget_highlight();
    refresh_cursor();
    show_bar_note(byte_classes.on ? " Classes: 00 grey, text cyan, space green, control pink, 80-FE yellow, FF red."
                                  : " Byte classes off.");
}

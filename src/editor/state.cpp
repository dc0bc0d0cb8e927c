/*
 * Puts the global state objects back to their defaults by assigning each an empty value. The
 * narrower reset covers what belongs to the open file and closes no descriptor; the full one stops
 * the map, closes both files, resets the terminal, then runs the narrower one among the rest.
 */
#include "editor/state.h"

#include "console/keyboard.h"
#include "console/screen.h"
#include "console/vga.h"
#include "document/marks.h"
#include "document/other_file.h"
#include "editor/clipboard.h"
#include "editor/file_map.h"
#include "editor/mouse.h"
#include "editor/startup.h"
#include "hooks/critical_error.h"
#include "hooks/fade.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/new_file.h"
#include "platform/terminal.h"
#include "search/file_scan.h"
#include "search/matcher.h"
#include "search/pattern_field.h"
#include "search/search.h"
#include "window/command_bar.h"
#include "window/byte_classes.h"
#include "window/compare_view.h"
#include "window/cursor.h"
#include "window/edit_state.h"
#include "window/page.h"
#include "window/selection.h"

void reset_file_state()
{
    reset_file_map();
    page = {};
    document = {};
    highlight = {};
    editing = {};
    command_bar = {};
    search = {};
    scan_settings = {};
    matcher_settings = {};
    pattern_field = {};
    compare_view = {};
    selection = {};
    mouse_drag = {};
    marks = {};
}

void reset_all_state()
{
    // The map's threads stop before anything they might call on is reset.
    reset_file_map();
    // The open descriptor is part of the state cleared further down, so closing comes first: once
    // document is emptied, nothing here could find it to close.
    close_file();
    close_other_file();
    platform::terminal_reset();
    console = {};
    keyboard = {};
    vga = {};
    reset_file_state();
    startup = {};
    clipboard = {};
    fade = {};
    byte_classes = {};
    critical_error = {};
    platform::set_device_error_handler(nullptr);
    platform::clear_faults();
    platform::release_mode_guard();
    platform::refuse_unnamed_files(false);
    platform::set_clock_seam({});
}

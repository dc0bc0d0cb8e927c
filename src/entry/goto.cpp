#include "entry/goto.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "console/attr.h"
#include "console/screen.h"
#include "console/text.h"
#include "entry/number_field.h"
#include "window/command_bar.h"
#include "window/cursor.h"
#include "window/geometry.h"
#include "window/page.h"
#include "window/render.h"

void show_file_offset(FileOffset target)
{
    FileOffset column = target % line_bytes;
    FileOffset line_start = target - column;
    FileOffset lines = std::min(static_cast<FileOffset>(context_lines()), line_start / line_bytes);
    page.cursor_index = static_cast<int>(column + line_bytes * lines);
    show_page(line_start - line_bytes * lines);
    refresh_cursor();
}

void go_to_file_offset(std::uint64_t target)
{
    // Past the end, the last byte there is, wherever the file's bytes end now.
    FileOffset end = bytes_end();
    if (end == 0)
        return;
    show_file_offset(std::min<FileOffset>(target, end - 1));
}

void goto_offset()
{
    CursorPlace place = cursor_place();
    put_bar_line("", bar_upper_row());
    put_bar_line("", bar_lower_row());

    // A number typed always moves, the page's own first offset too; Esc or an empty
    // field leaves everything as it was, and an empty file has no byte to show.
    std::optional<FileOffset> target = enter_number();
    if (target && document.file_length != 0) {
        go_to_file_offset(*target);
        place = cursor_place();
    }
    draw_command_bar();
    put_cursor_back(place);
}

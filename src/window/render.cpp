/*
 * Draws the loaded page: the offset column as text, the two byte panes as cell images built in
 * memory and then put on the screen. show_page goes the whole way, loading the bytes, taking a
 * longer length when the read proves one, rendering and forgetting the old highlight. render_page
 * alone draws again what is loaded, and its caller has to forget the highlight itself.
 */
#include "window/render.h"

#include <array>
#include <vector>

#include "console/attr.h"
#include "console/hex.h"
#include "console/screen.h"
#include "console/text.h"
#include "document/other_file.h"
#include "window/byte_look.h"
#include "window/compare_view.h"
#include "window/cursor.h"
#include "window/geometry.h"
#include "window/offset_text.h"
#include "window/page.h"
#include "window/selection.h"
#include "window/stacked_view.h"

// The blank after the eighth byte of each line shows '-' in the offsets' colour.
constexpr int separator_cell = 3 * (line_bytes / 2) - 1;

void draw_offset_column()
{
    // A file that reaches 2^60 has lines of 16 characters: every line then writes
    // column 16, so that a shorter one clears the digit a longer one left there.
    bool sixteen_columns = document.file_length > sixteen_digit_offsets;
    go_to(1, first_pane_row);
    FileOffset offset = page.page_base;
    // Runs over every row of the pane, so rows past the file's end show their offsets too.
    for (int line = 0; line < pane_rows(); ++line, offset += line_bytes) {
        std::string text = offset_line_text(offset);
        set_attr(attr_offset);
        write_text(text.c_str());
        if (sixteen_columns && text.size() < 16) {
            set_attr(attr_frame);
            write_text(" ");
        }
        write_text("\r\n");
    }
}

// Writes the digits and the glyph only: the cell after the digits keeps the blank or '-' the
// render put there. The pen and the hardware cursor are left changed.
void draw_byte(int index, std::uint8_t value, TextAttr attr)
{
    set_attr(attr);
    go_to(digit_column(index), pane_row(index));
    write_hex_byte(value);
    go_to(char_column(index), pane_row(index));
    put_byte_cell(value, attr);
}

// The two panes as cell images, as restore_rect takes them.
struct PaneImages {
    // Both images run row by row from the top left. This one has 48 cells a row; the other has 16,
    // so its cell number is the page index itself.
    std::vector<Cell> hex_pane_image = std::vector<Cell>(static_cast<std::size_t>(hex_pane_cells * pane_rows()));
    std::vector<Cell> char_pane_image = std::vector<Cell>(static_cast<std::size_t>(char_pane_cells * pane_rows()));
};

static void build_pane_images(PaneImages& panes)
{
    auto& hex = panes.hex_pane_image;
    auto& chars = panes.char_pane_image;
    int bytes = page_bytes();
    std::vector<bool> changed(static_cast<std::size_t>(bytes));
    mark_pending(page.page_base, changed);
    for (int i = 0; i < bytes; ++i) {
        // Index 17 is the second byte of the second line: 1 * 48 + 20 - 17 = cell 51.
        int hex_cell = (pane_row(i) - first_pane_row) * hex_pane_cells + digit_column(i) - hex_pane_left;
        // Indexes past a short page's end are written as blanks, which clears what an earlier page
        // left there.
        if (i >= page.page_length) {
            for (int j = 0; j < 3; ++j)
                hex[hex_cell + j] = {' ', attr_byte};
            chars[i] = {' ', attr_byte};
            continue;
        }
        TextAttr a = byte_look(page_byte_states(i, page.buffer[i], changed[i]));
        ShownByte shown = shown_byte(i);
        // A blank byte still gets its look on the digit and glyph cells, so its colours show
        // without a value.
        if (shown.blank) {
            hex[hex_cell] = {' ', a};
            hex[hex_cell + 1] = {' ', a};
            hex[hex_cell + 2] = {' ', attr_byte};
            chars[i] = {' ', a};
            continue;
        }
        std::array<char, 3> digits = hex_byte_text(shown.value);
        hex[hex_cell] = {static_cast<std::uint8_t>(digits[0]), a};
        hex[hex_cell + 1] = {static_cast<std::uint8_t>(digits[1]), a};
        hex[hex_cell + 2] = {' ', attr_byte};
        chars[i] = {shown.value, a, true};
    }
    // Has to come after the loop above, which writes a blank in the third cell of each byte. Cell
    // 23 of a row is screen column 40.
    for (int row = 0; row < pane_rows(); ++row)
        hex[row * hex_pane_cells + separator_cell] = {'-', attr_offset};
}

void render_page()
{
    set_cursor_shape(cursor_hidden);
    draw_offset_column();
    PaneImages panes;
    build_pane_images(panes);
    restore_rect(hex_pane_left, first_pane_row, hex_pane_right, last_pane_row(), panes.hex_pane_image.data());
    restore_rect(char_pane_left, first_pane_row, char_pane_right, last_pane_row(), panes.char_pane_image.data());
    draw_other_lines();
    note_selection_drawn();
    // The shape is a block afterwards whatever it was before; a caller that needs another sets it
    // again.
    set_cursor_shape(cursor_block);
}

void show_page(FileOffset base)
{
    // Taken before load_page and take_length, as the comparison below needs the length from before
    // them.
    FileOffset shown_length = shown_file_length();
    load_page(base);
    // The sum is the offset just past the bytes read: 320 page bytes and 3 beyond them from base
    // 256 show that the file has at least 579 bytes.
    bool longer = take_length(base + static_cast<FileOffset>(page.page_length + page.lookahead_length));
    render_page();
    forget_highlight();
    // The size line follows FILE's growth, and OTHER's length either way while it shows.
    if (longer || shown_file_length() != shown_length)
        redraw_size_line();
}

void take_other_length_shown()
{
    FileOffset shown_length = shown_file_length();
    take_other_length();
    if (shown_file_length() != shown_length)
        redraw_size_line();
}

void redraw_size_line()
{
    int column = cursor_column();
    int row = cursor_row();
    TextAttr attr = console.attr;
    draw_size_line();
    go_to(column, row);
    set_attr(attr);
}

void draw_size_line()
{
    set_attr(attr_bar);
    go_to(53, name_row());
    write_text(size_line_text(shown_file_length()).c_str());
}

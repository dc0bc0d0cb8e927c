#include "search/search.h"

#include <cstdio>

#include "console/attr.h"
#include "console/keyboard.h"
#include "console/keys.h"
#include "console/screen.h"
#include "console/text.h"
#include "search/file_scan.h"
#include "search/pattern_field.h"
#include "window/command_bar.h"
#include "window/cursor.h"
#include "window/page.h"
#include "window/render.h"

SearchState search;

namespace {

// Found and byte counts as the "% 9ld" of a 32-bit long shows them.
void write_counts()
{
    auto bytes = static_cast<std::uint32_t>(search.found_count * search.pattern_length);
    go_to(47, 23);
    write_format("% 9ld", static_cast<long>(static_cast<std::int32_t>(search.found_count)));
    go_to(70, 23);
    write_format("% 9ld", static_cast<long>(static_cast<std::int32_t>(bytes)));
}

// Y (1, case matters), N (0) or Esc (-1); every other key is ignored.
int ask_case_rule()
{
    for (;;) {
        std::uint8_t c = key_char_upper(read_key());
        if (c == 'Y')
            return 1;
        if (c == 'N')
            return 0;
        if (c == 27)
            return -1;
    }
}

void end_prompt(int x0, int y0)
{
    draw_command_bar();
    go_to(x0, y0);
}

void finish_stopped()
{
    set_cursor_shape(cursor_block);
    show_page(search.saved_page_base);
    refresh_cursor();
    draw_command_bar();
}

void finish_at_end()
{
    show_page(search.saved_page_base);
    put_bar_line(" Press Any Key To Continue.           Found :                Bytes :            ", 23);
    write_counts();
    put_bar_line("", 24);
    set_cursor_shape(cursor_hidden);
    read_char();
    search.search_window_offset = 0;
    search.search_index = 0;
    search.found_count = 0;
    set_cursor_shape(cursor_block);
    refresh_cursor();
    draw_command_bar();
}

}  // namespace

void start_search()
{
    int x0 = cursor_column();
    int y0 = cursor_row();
    put_bar_line("Search  Byte :", 23);
    put_bar_line("        Text :", 24);
    std::array<std::uint8_t, 100> entered{};
    std::int16_t n = enter_pattern(entered.data());
    if (n == 0 || static_cast<std::uint32_t>(n) > page.file_length) {
        end_prompt(x0, y0);
        return;
    }
    put_bar_line(" Case-Sensitive [Y/N] :", 23);
    put_bar_line(" Press <ESC> To Abort.", 24);
    go_to(25, 23);
    int rule = ask_case_rule();
    if (rule < 0) {
        end_prompt(x0, y0);
        return;
    }
    search.case_insensitive = rule == 1 ? 0 : 1;
    search.search_window_offset = 0;
    search.search_index = 0;
    search.pattern_length = static_cast<std::uint16_t>(n);
    search.found_count = 0;
    for (int j = 0; j < n; ++j)
        search.search_pattern[j] = entered[j];
    set_attr(attr_bar);
    go_to(x0, y0);
    run_search();
}

int run_search()
{
    search.saved_page_base = page.page_base;
    set_cursor_shape(cursor_hidden);
    put_bar_line("", 23);
    put_bar_line(" Press <ESC> To Stop Any Time.", 24);
    if (scan_file() == scan_stopped)
        finish_stopped();
    else
        finish_at_end();
    return 0;
}

int show_match()
{
    int row = 3 + page.cursor_index / 16;
    int x = 17 + 3 * (page.cursor_index % 16);
    set_attr(attr_changed);
    for (std::uint32_t j = 0; j < search.pattern_length && search.search_index + j < page_bytes; ++j) {
        std::uint8_t b = page.buffer[search.search_index + j];
        go_to(x, row);
        write_format("%02X", b);
        go_to((x - 17) / 3 + 65, row);
        put_cell(b, attr_changed);
        x += 3;
        if (x == 65) {
            x = 17;
            ++row;
        }
    }
    put_bar_line(" Press Enter To Continue.             Found :                Bytes :            ", 23);
    write_counts();
    for (;;) {
        KeyWord key = read_key();
        if (key == key_esc)
            return 1;
        if (key == key_enter)
            return 0;
    }
}

void draw_progress()
{
    std::uint32_t q = page.file_length / 100;
    std::uint32_t p = q == 0 ? 0 : search.search_window_offset / q;
    char text[16];
    std::snprintf(text, sizeof text, "%02d%%", static_cast<int>(static_cast<std::int16_t>(p)));
    auto cell = [&](std::uint32_t i) {
        if (i == 50 || i == 52 || i == 54)
            write_format("%c", text[(i - 50) / 2]);
        else
            write_text(" ");
    };
    set_attr(attr_progress);
    go_to(2, 23);
    std::uint32_t i = 0;
    for (; i < p; i += 2)
        cell(i);
    set_attr(attr_exit_screen);
    for (; i < 100; i += 2)
        cell(i);
    set_attr(attr_bar);
    for (int column = cursor_column(); column <= screen_columns; ++column)
        write_text(" ");
}

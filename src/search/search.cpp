#include "search/search.h"

#include <algorithm>
#include <cstdio>
#include <string>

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

// Row 23 with the prompt and the counts: "Found :" at column 39 with the match count
// right-aligned in columns 47-55, "Bytes :" at column 62 with the byte count in 70-78.
// A count too wide for its columns pushes what follows it right, and when the row is
// full, the counts left into the blanks after the prompt, so no digit is ever lost.
void put_count_line(const char* prompt)
{
    constexpr std::size_t found_label = 38, bytes_label = 61;
    std::uint64_t bytes = search.found_count * search.pattern_length;
    char digits[24];
    std::string line = prompt;
    line.resize(std::max(line.size() + 1, found_label), ' ');
    std::size_t prompt_end = std::string(prompt).size() + 1;
    line += "Found : ";
    std::snprintf(digits, sizeof digits, "%9llu", static_cast<unsigned long long>(search.found_count));
    line += digits;
    line.resize(std::max(line.size() + 1, bytes_label), ' ');
    line += "Bytes : ";
    std::snprintf(digits, sizeof digits, "%9llu", static_cast<unsigned long long>(bytes));
    line += digits;
    std::size_t gap = found_label - std::min(found_label, prompt_end);
    if (line.size() > screen_columns)
        line.erase(prompt_end, std::min(gap, line.size() - screen_columns));
    put_bar_line(line.c_str(), 23);
    go_to(static_cast<int>(std::min<std::size_t>(line.size() + 1, screen_columns)), 23);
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
        if (c == key_char(key_esc))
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
    put_count_line(" Press Any Key To Continue.");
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
    if (n == 0 || static_cast<FileOffset>(n) > document.file_length) {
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
    for (std::uint32_t j = 0; j < search.pattern_length && search.search_index + j < page_bytes; ++j)
        draw_byte(page.cursor_index + static_cast<int>(j), page.buffer[search.search_index + j], attr_changed);
    put_count_line(" Press Enter To Continue.");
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
    // p is at most 101, as long as the file keeps the length it was opened with; one
    // that grew since must not run the bar off the row.
    FileOffset q = document.file_length / 100;
    FileOffset p = q == 0 ? 0 : std::min<FileOffset>(search.search_window_offset / q, 101);
    char text[16];
    std::snprintf(text, sizeof text, "%02d%%", static_cast<int>(static_cast<std::int16_t>(p)));
    auto cell = [&](FileOffset i) {
        if (i == 50 || i == 52 || i == 54)
            write_format("%c", text[(i - 50) / 2]);
        else
            write_text(" ");
    };
    set_attr(attr_progress);
    go_to(2, 23);
    FileOffset i = 0;
    for (; i < p; i += 2)
        cell(i);
    set_attr(attr_exit_screen);
    for (; i < 100; i += 2)
        cell(i);
    set_attr(attr_bar);
    for (int column = cursor_column(); column <= screen_columns; ++column)
        write_text(" ");
}

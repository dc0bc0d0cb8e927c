// Drives a search through the whole of a file with a scripted keyboard and prints the
// seconds it took and what row 23 said at its end: Alt+F's run from offset 0 (to the end
// message), or Alt+N or Alt+P from offset 0 (round the whole file to " Not found.").
//
//   scan_bench FILE PATTERN y|n f|n|p [THREADS]
//
// PATTERN is typed on the Text line, or, written hex:DE??BEEF, on the Byte line.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/keyboard.h"
#include "console/screen.h"
#include "editor/loop.h"
#include "editor/startup.h"
#include "editor/state.h"
#include "platform/keymap.h"
#include "search/file_scan.h"
#include "window/command_bar.h"
#include "window/page.h"

namespace {

std::string row_23()
{
    std::string text;
    for (int column = 1; column <= screen_columns; ++column)
        text += static_cast<char>(cell_at(column, 23).code);
    return text;
}

std::string end_message;

void answer_end_message(bool wait)
{
    if (!wait)
        return;
    end_message = row_23();
    push_key(platform::key_for_char('x'));
}

}  // namespace

int main(int argc, char** argv)
{
    std::string pattern = argv[2];
    bool on_byte_line = pattern.starts_with("hex:");
    if (on_byte_line)
        pattern.erase(0, 4);
    std::size_t bytes = on_byte_line ? pattern.size() / 2 : pattern.size();
    if (argc < 5 || bytes == 0 || bytes > 20 || std::strchr("fnp", argv[4][0]) == nullptr) {
        std::fprintf(stderr, "usage: scan_bench FILE PATTERN(1-20 chars, or hex:1-20 bytes) y|n f|n|p [THREADS]\n");
        return 2;
    }
    reset_all_state();
    console.wrap_advance = 0;
    if (argc > 5)
        scan_settings.threads = static_cast<std::size_t>(std::atoi(argv[5]));
    if (open_file(argv[1]) != 0) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 2;
    }
    draw_frame();
    draw_command_bar();
    start_editor();
    if (!on_byte_line)
        push_key(key_down);
    for (char c : pattern)
        push_key(platform::key_for_char(static_cast<unsigned char>(c)));
    push_key(key_enter);
    push_key(platform::key_for_char(static_cast<unsigned char>(argv[3][0])));
    keyboard.pump = answer_end_message;
    char mode = argv[4][0];
    KeyWord key = mode == 'f' ? key_alt_f : mode == 'n' ? key_alt_n : key_alt_p;

    auto start = std::chrono::steady_clock::now();
    dispatch_key(key);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::string said = mode == 'f' ? end_message : row_23();
    const char* expected = mode == 'f' ? " Press Any Key To Continue." : " Not found.";
    bool whole = said.starts_with(expected);
    std::printf("%.4f %s\n", seconds, whole ? said.c_str() : "DID-NOT-SEARCH-THE-WHOLE-FILE");
    return whole ? 0 : 1;
}

// Drives the real search over a file with a scripted keyboard: Alt+F, the pattern typed
// on the Text line, Enter, the answer to the case question, and a key for the end
// message. Prints the seconds from Alt+F to the end message and what row 23 said there.
//
//   search_bench FILE PATTERN y|n
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/keyboard.h"
#include "console/screen.h"
#include "document/document.h"
#include "editor/loop.h"
#include "editor/startup.h"
#include "editor/state.h"
#include "platform/keymap.h"
#include "window/command_bar.h"

namespace {

std::string end_message;
int waits = 0;

void answer_end_message(bool wait)
{
    if (!wait)
        return;
    ++waits;
    end_message.clear();
    for (int column = 1; column <= screen_columns; ++column)
        end_message += static_cast<char>(cell_at(column, 23).code);
    push_key(platform::key_for_char('x'));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4 || std::strlen(argv[2]) == 0 || std::strlen(argv[2]) > 20) {
        std::fprintf(stderr, "usage: search_bench FILE PATTERN(1-20 chars) y|n\n");
        return 2;
    }
    reset_all_state();
    console.wrap_advance = 0;
    if (open_file(argv[1]) != 0) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 2;
    }
    draw_frame();
    draw_command_bar();
    start_editor();
    push_key(key_down);
    for (const char* p = argv[2]; *p; ++p)
        push_key(platform::key_for_char(static_cast<unsigned char>(*p)));
    push_key(key_enter);
    push_key(platform::key_for_char(static_cast<unsigned char>(argv[3][0])));
    keyboard.pump = answer_end_message;

    auto start = std::chrono::steady_clock::now();
    dispatch_key(key_alt_f);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    bool reached_end = waits == 1 && end_message.starts_with(" Press Any Key To Continue.");
    std::printf("%.3f %s\n", seconds, reached_end ? end_message.c_str() : "DID-NOT-REACH-THE-END-MESSAGE");
    return reached_end ? 0 : 1;
}

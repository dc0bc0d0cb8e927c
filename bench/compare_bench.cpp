// Drives Alt+D over a pair of files from offset 0 and prints the seconds it took and what
// row 23 said at its end (" No differences." for two identical files).
//
//   compare_bench FILE OTHER [THREADS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/screen.h"
#include "document/other_file.h"
#include "editor/loop.h"
#include "editor/startup.h"
#include "editor/state.h"
#include "search/file_scan.h"
#include "window/command_bar.h"

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: compare_bench FILE OTHER [THREADS]\n");
        return 2;
    }
    reset_all_state();
    console.wrap_advance = 0;
    if (argc > 3)
        scan_settings.threads = static_cast<std::size_t>(std::atoi(argv[3]));
    if (open_file(argv[1]) != 0 || open_other_file(argv[2]) != 0) {
        std::fprintf(stderr, "cannot open %s or %s\n", argv[1], argv[2]);
        return 2;
    }
    startup.file_path = argv[1];
    draw_frame();
    draw_command_bar();
    start_editor();

    auto start = std::chrono::steady_clock::now();
    dispatch_key(key_alt_d);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::string said;
    for (int column = 1; column <= screen_columns; ++column)
        said += static_cast<char>(cell_at(column, 23).code);
    std::printf("%.4f %s\n", seconds, said.c_str());
    return 0;
}

// Opens the file browser on a folder with a scripted keyboard and times Alt+B up to the
// moment the box waits for its first key: reading the folder, sorting it and drawing it.
// Prints the best of the runs in milliseconds and the number of entries listed.
//
//   browser_bench FILE [RUNS]     (FILE is opened first; its folder is listed)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/keyboard.h"
#include "console/keys.h"
#include "console/screen.h"
#include "document/document.h"
#include "editor/loop.h"
#include "editor/startup.h"
#include "editor/state.h"
#include "platform/directory.h"

namespace {

std::chrono::steady_clock::time_point first_wait;
bool waited = false;

void note_first_wait(bool wait)
{
    if (!wait)
        return;
    if (!waited)
        first_wait = std::chrono::steady_clock::now();
    waited = true;
    push_key(key_esc);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: browser_bench FILE [RUNS]\n");
        return 2;
    }
    int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    reset_all_state();
    console.wrap_advance = 0;
    OpenedFile file = open_file_handle(argv[1]);
    if (file.err != 0) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 2;
    }
    start_with_file(argv[1], file.fd, file.length);
    keyboard.pump = note_first_wait;
    double best_ms = 1e9;
    for (int run = 0; run < runs; ++run) {
        waited = false;
        auto start = std::chrono::steady_clock::now();
        dispatch_key(key_alt_b);
        double ms = std::chrono::duration<double, std::milli>(first_wait - start).count();
        best_ms = ms < best_ms ? ms : best_ms;
    }
    std::string folder = startup.file_path.substr(0, startup.file_path.find_last_of('/') + 1);
    std::size_t entries = platform::list_directory(folder.empty() ? "." : folder).value.size();
    std::printf("%.3f %zu\n", best_ms, entries);
    return 0;
}

// The viewer's start-up and screen output in-process: opening a file and drawing the
// first page (a 1 KiB file against a 1 TiB sparse one), and the bytes the renderer
// sends for a full screen and for one cursor move.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/screen.h"
#include "console/vga.h"
#include "document/document.h"
#include "editor/loop.h"
#include "editor/startup.h"
#include "editor/state.h"
#include "platform/renderer.h"
#include "window/command_bar.h"

namespace {

std::filesystem::path bench_file(const char* name, std::uintmax_t size)
{
    std::filesystem::path path = std::filesystem::temp_directory_path() / name;
    if (!std::filesystem::exists(path) || std::filesystem::file_size(path) != size) {
        std::ofstream(path, std::ios::binary | std::ios::trunc).close();
        std::filesystem::resize_file(path, size);  // sparse: no blocks written
    }
    return path;
}

// Start-up from the open to the first frame on the terminal.
void first_screen(benchmark::State& state, std::uintmax_t size)
{
    std::filesystem::path path = bench_file(size > 1024 ? "qob-bench-big.bin" : "qob-bench-small.bin", size);
    std::size_t bytes = 0;
    for (auto _ : state) {
        reset_all_state();
        startup.file_path = path.string();
        if (open_file(path.c_str()) != 0) {
            state.SkipWithError("open failed");
            return;
        }
        console.wrap_advance = 0;
        draw_frame();
        draw_command_bar();
        start_editor();
        platform::Shadow shadow;
        std::string frame = platform::render_frame(console, vga, shadow, {});
        bytes = frame.size();
        benchmark::DoNotOptimize(frame.data());
        close_file();
    }
    state.counters["frame_bytes"] = static_cast<double>(bytes);
}

void BM_FirstScreen1KiB(benchmark::State& state) { first_screen(state, 1024); }
void BM_FirstScreen1TiB(benchmark::State& state) { first_screen(state, 1ull << 40); }

// One key press of cursor movement within the page, rendered as the terminal gets it.
void cursor_move(benchmark::State& state, platform::ColourMode mode)
{
    std::filesystem::path path = bench_file("qob-bench-small.bin", 1024);
    reset_all_state();
    startup.file_path = path.string();
    if (open_file(path.c_str()) != 0) {
        state.SkipWithError("open failed");
        return;
    }
    draw_frame();
    draw_command_bar();
    start_editor();
    platform::Shadow shadow;
    platform::RenderOptions options{mode, true};
    platform::render_frame(console, vga, shadow, options);
    const KeyWord keys[] = {key_right, key_down, key_left, key_up};
    std::size_t total = 0;
    std::size_t worst = 0;
    std::size_t presses = 0;
    for (auto _ : state) {
        dispatch_key(keys[presses % 4]);
        std::string frame = platform::render_frame(console, vga, shadow, options);
        total += frame.size();
        worst = std::max(worst, frame.size());
        ++presses;
    }
    close_file();
    state.counters["bytes_per_move"] = static_cast<double>(total) / static_cast<double>(presses);
    state.counters["worst_bytes"] = static_cast<double>(worst);
}

void BM_CursorMoveDirect(benchmark::State& state) { cursor_move(state, platform::ColourMode::direct); }
void BM_CursorMove256(benchmark::State& state) { cursor_move(state, platform::ColourMode::indexed256); }
void BM_CursorMove16(benchmark::State& state) { cursor_move(state, platform::ColourMode::ansi16); }

}  // namespace

BENCHMARK(BM_FirstScreen1KiB);
BENCHMARK(BM_FirstScreen1TiB);
BENCHMARK(BM_CursorMoveDirect);
BENCHMARK(BM_CursorMove256);
BENCHMARK(BM_CursorMove16);
BENCHMARK_MAIN();

// Drawing a page (load_page, render_page and the cursor, as a page move does) with the
// change list full against the same page with the list empty. Of the 1000 entries, 100
// lie on the page drawn and 900 elsewhere in the file, so both the bytes found and the
// bytes not found are looked up.
//
// And a page move on a screen of 80x60 (55 lines) against one of 80x25 (20 lines): the
// page drawn and the frame that brings a terminal up to date, each move to the other of
// two pages so that every frame has the whole page to write.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "console/screen.h"
#include "console/vga.h"
#include "document/document.h"
#include "editor/loop.h"
#include "editor/startup.h"
#include "editor/state.h"
#include "window/command_bar.h"
#include "window/cursor.h"
#include "window/page.h"
#include "platform/renderer.h"
#include "window/render.h"

namespace {

constexpr std::uint64_t file_size = 1 << 20;
constexpr FileOffset page_drawn = file_size / 2;

std::filesystem::path bench_file()
{
    std::filesystem::path path = std::filesystem::temp_directory_path() / "qob-bench-render.bin";
    if (!std::filesystem::exists(path) || std::filesystem::file_size(path) != file_size) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (std::uint64_t i = 0; i < file_size; ++i)
            out.put(static_cast<char>(i * 131 % 251));
    }
    return path;
}

bool open_editor_on(const std::filesystem::path& path, int rows = least_screen_rows)
{
    reset_all_state();
    resize_screen(rows);
    startup.file_path = path.string();
    if (open_file(path.c_str()) != 0)
        return false;
    draw_frame();
    draw_command_bar();
    start_editor();
    return true;
}

void fill_list()
{
    for (std::uint32_t i = 0; i < 100; ++i) {
        start_step();
        apply_edit(page_drawn + 3 * i, 0, 0xAA);
    }
    for (std::uint32_t i = 0; i < change_limit - 100; ++i) {
        start_step();
        apply_edit(i * 1021 % page_drawn, 0, 0x55);  // all before the page drawn
    }
}

void draw_page(benchmark::State& state, bool full_list)
{
    if (!open_editor_on(bench_file())) {
        state.SkipWithError("open failed");
        return;
    }
    if (full_list)
        fill_list();
    if (change_count() != (full_list ? change_limit : 0))
        state.SkipWithError("the list is not as planned");
    for (auto _ : state) {
        show_page(page_drawn);
        refresh_cursor();
    }
    reset_all_state();
}

void move_on_screen(benchmark::State& state, int rows)
{
    if (!open_editor_on(bench_file(), rows)) {
        state.SkipWithError("open failed");
        return;
    }
    platform::Shadow shadow;
    platform::RenderOptions options;
    options.rows = rows;
    if (page_lines() != rows - 5)
        state.SkipWithError("the screen is not as planned");
    FileOffset other = page_drawn + static_cast<FileOffset>(page_bytes());
    std::size_t bytes_out = 0;
    for (auto _ : state) {
        show_page(page.page_base == page_drawn ? other : page_drawn);
        refresh_cursor();
        bytes_out += platform::render_frame(console, vga, shadow, options).size();
    }
    benchmark::DoNotOptimize(bytes_out);
    reset_all_state();
}

void BM_page_no_entries(benchmark::State& state) { draw_page(state, false); }
void BM_move_80x25(benchmark::State& state) { move_on_screen(state, 25); }
void BM_move_80x60(benchmark::State& state) { move_on_screen(state, 60); }
void BM_page_1000_entries(benchmark::State& state) { draw_page(state, true); }

}  // namespace

BENCHMARK(BM_page_no_entries);
BENCHMARK(BM_page_1000_entries);
BENCHMARK(BM_move_80x25);
BENCHMARK(BM_move_80x60);
BENCHMARK_MAIN();

// Writing a 1 GiB selection into a new file through Alt+W's (F)ile, against cp of the
// same file to a new name: the selection's stretches without a pending change go
// through the kernel's copy, so the write should take no longer than cp's.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor_setup.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "editor/copy.h"
#include "editor/loop.h"
#include "editor/startup.h"
#include "editor/state.h"
#include "entry/goto.h"
#include "window/command_bar.h"
#include "window/page.h"
#include "window/render.h"
#include "window/selection.h"

namespace {

constexpr std::uint64_t gib = std::uint64_t{1} << 30;

// 1 GiB of bytes that are all written (no hole for either side to skip), made once.
std::filesystem::path source_file()
{
    auto path = std::filesystem::temp_directory_path() / "qob-copy-bench.bin";
    if (std::filesystem::exists(path) && std::filesystem::file_size(path) == gib)
        return path;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::vector<char> block(1 << 20);
    std::uint32_t x = 12345;
    for (std::uint64_t written = 0; written < gib; written += block.size()) {
        for (char& c : block)
            c = static_cast<char>((x = x * 1664525u + 1013904223u) >> 24);
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    return path;
}

std::filesystem::path target_file() { return std::filesystem::temp_directory_path() / "qob-copy-bench.out"; }

void BM_write_selection_to_new_file(benchmark::State& state)
{
    auto source = source_file();
    open_editor_on(source);
    start_selection(0);
    show_file_offset(gib - 1);
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(target_file());
        push_key('f');
        for (char c : target_file().string())
            push_key(static_cast<std::uint8_t>(c));
        push_key(key_enter);
        state.ResumeTiming();
        copy_selection();
        state.PauseTiming();
        if (std::filesystem::file_size(target_file()) != gib)
            state.SkipWithError("the file was not written whole");
        state.ResumeTiming();
    }
    std::filesystem::remove(target_file());
    reset_all_state();
}
BENCHMARK(BM_write_selection_to_new_file)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_cp(benchmark::State& state)
{
    std::string command = "cp " + source_file().string() + " " + target_file().string();
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(target_file());
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("cp failed");
    }
    std::filesystem::remove(target_file());
}
BENCHMARK(BM_cp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

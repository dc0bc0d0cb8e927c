// Block edits as pending runs: a 64 MiB fill (Alt+L) made pending and saved (Alt+S, y)
// against dd writing the same 64 MiB over the same place of the same cached 256 MiB file
// with a sync; and 20000 PgDn over the file with 1000 runs pending against none.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor_setup.h"
#include "console/keyboard.h"
#include "document/write_run.h"
#include "editor/loop.h"
#include "entry/goto.h"
#include "window/edit_state.h"
#include "window/selection.h"

namespace {

constexpr std::uint64_t file_bytes = 256ull << 20;
constexpr std::uint64_t fill_bytes = 64ull << 20;
constexpr std::uint64_t fill_from = 64ull << 20;

std::filesystem::path temp(const char* name) { return std::filesystem::temp_directory_path() / name; }

// A file of real bytes, read once so that it is in the page cache.
std::filesystem::path bench_file()
{
    auto path = temp("qob-runs-bench.bin");
    if (!std::filesystem::exists(path) || std::filesystem::file_size(path) != file_bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        std::vector<char> block(1 << 20);
        for (std::uint64_t at = 0; at < file_bytes; at += block.size()) {
            for (std::size_t i = 0; i < block.size(); ++i)
                block[i] = static_cast<char>((at + i) * 131 + 7);
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
        }
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<char> block(1 << 20);
    while (in.read(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
    return path;
}

// The 64 MiB of 00 that dd copies, as the fill's pattern 00 gives them.
std::filesystem::path pattern_file()
{
    auto path = temp("qob-runs-bench-pattern.bin");
    if (!std::filesystem::exists(path) || std::filesystem::file_size(path) != fill_bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        std::vector<char> block(1 << 20, 0);
        for (std::uint64_t at = 0; at < fill_bytes; at += block.size())
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    return path;
}

void open_with_editing(const std::filesystem::path& path)
{
    open_editor_on(path);
    editing.enabled = true;
}

void BM_fill_and_save(benchmark::State& state)
{
    auto path = bench_file();
    for (auto _ : state) {
        // Opening the editor (and freeing the last round's document) is no part of it.
        state.PauseTiming();
        open_with_editing(path);
        show_file_offset(fill_from);
        start_selection(fill_from + fill_bytes - 1);
        state.ResumeTiming();
        for (KeyWord key : {KeyWord('0'), KeyWord('0'), key_enter})
            push_key(key);
        dispatch_key(key_alt_l);
        if (run_bytes() != fill_bytes)
            std::abort();
        push_key(KeyWord('y'));
        dispatch_key(key_alt_s);
        if (changes_pending())
            std::abort();
    }
}
BENCHMARK(BM_fill_and_save)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_dd_same_bytes(benchmark::State& state)
{
    auto path = bench_file();
    std::string command = "dd if=" + pattern_file().string() + " of=" + path.string() +
                          " bs=1M conv=notrunc,fsync status=none seek=" + std::to_string(fill_from >> 20) +
                          " count=" + std::to_string(fill_bytes >> 20);
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            std::abort();
}
BENCHMARK(BM_dd_same_bytes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// 20000 PgDn from the top, with runs of 64 bytes spread over the file.
void BM_page_down(benchmark::State& state)
{
    auto path = bench_file();
    auto runs = static_cast<std::uint64_t>(state.range(0));
    open_with_editing(path);
    std::vector<std::uint8_t> bytes(64, 0x5A);
    for (std::uint64_t i = 0; i < runs; ++i)
        if (write_bytes(i * (file_bytes / runs), bytes).outcome != RunOutcome::done)
            std::abort();
    for (auto _ : state) {
        show_file_offset(0);
        for (int i = 0; i < 20000; ++i)
            dispatch_key(key_page_down);
    }
}
BENCHMARK(BM_page_down)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

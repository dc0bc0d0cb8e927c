// Saving 1000 scattered entries, in a small file and in a 1 GiB sparse one, against the
// bare system calls that any save needs (1000 single-byte writes and one sync); and the
// time from a hexadecimal digit key to the updated in-memory screen with 999 entries in
// the list, which must not depend on the file's size.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "editor_setup.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "editor/edit.h"
#include "editor/loop.h"
#include "editor/save.h"
#include "editor/startup.h"
#include "document/file_access.h"
#include "editor/state.h"
#include "platform/file.h"
#include "window/command_bar.h"
#include "window/cursor.h"
#include "window/edit_state.h"
#include "window/page.h"
#include "window/render.h"

namespace {

constexpr std::uint32_t entries = 1000;

// A file of 2^log2 bytes: real bytes for a small one, one sparse hole for a large one.
std::filesystem::path bench_file(int log2)
{
    auto path = std::filesystem::temp_directory_path() / ("qob-save-bench-" + std::to_string(log2) + ".bin");
    std::uint64_t size = std::uint64_t{1} << log2;
    if (std::filesystem::exists(path) && std::filesystem::file_size(path) == size)
        return path;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (log2 <= 20) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i * 131 + 7);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    out.close();
    std::filesystem::resize_file(path, size);
    return path;
}

void open_editor_with_editing_on(const std::filesystem::path& path)
{
    open_editor_on(path);
    editing.enabled = true;
}

std::uint32_t scattered_offset(std::uint32_t i, std::uint32_t length)
{
    // Spread evenly, each moved by less than half the spacing, so no two are the same.
    std::uint32_t jitter = (i * 7919u) % (length / entries / 2);
    return static_cast<std::uint32_t>((std::uint64_t{i} * length) / entries + jitter);
}

void fill_changes(const std::set<FileOffset>& offsets, std::uint8_t value)
{
    discard_all_changes();
    for (FileOffset offset : offsets) {
        start_step();
        apply_edit(offset, 0, value);
    }
}

std::set<FileOffset> scattered_offsets(std::uint32_t count)
{
    std::set<FileOffset> offsets;
    for (std::uint32_t i = 0; i < count; ++i)
        offsets.insert(scattered_offset(i, document.file_length));
    return offsets;
}

void BM_save_1000_entries(benchmark::State& state)
{
    open_editor_with_editing_on(bench_file(static_cast<int>(state.range(0))));
    std::uint8_t value = 0;
    std::set<FileOffset> offsets = scattered_offsets(entries);
    for (auto _ : state) {
        fill_changes(offsets, ++value);
        push_key('y');
        save_changes();
        if (change_count() != 0)
            state.SkipWithError("save failed");
    }
    reset_all_state();
}
BENCHMARK(BM_save_1000_entries)->Arg(16)->Arg(30)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same writes and sync straight through the file layer.
void BM_raw_writes_and_sync(benchmark::State& state)
{
    open_editor_with_editing_on(bench_file(static_cast<int>(state.range(0))));
    std::uint8_t value = 0;
    for (auto _ : state) {
        ++value;
        platform::Result<int> opened = open_file_for_update(startup.file_path.c_str());
        int err = opened.err;
        for (std::uint32_t i = 0; err == 0 && i < entries; ++i)
            err = platform::write_byte_at(opened.value, scattered_offset(i, document.file_length), value).err;
        if (err == 0)
            err = platform::sync_fd(opened.value).err;
        if (opened.ok() && err == 0)
            err = platform::close_update(opened.value).err;
        else if (opened.ok())
            static_cast<void>(platform::close_update(opened.value));
        if (err != 0) {
            state.SkipWithError(std::strerror(err));
            break;
        }
    }
    reset_all_state();
}
BENCHMARK(BM_raw_writes_and_sync)->Arg(16)->Arg(30)->Unit(benchmark::kMillisecond)->UseRealTime();

// One hexadecimal digit key through the command loop, timed alone. Arguments: log2 of
// the file size, and 1 to edit the last byte of a page, whose low digit scrolls the page.
void BM_hex_digit_key(benchmark::State& state)
{
    open_editor_with_editing_on(bench_file(static_cast<int>(state.range(0))));
    bool scroll = state.range(1) != 0;
    FileOffset base = (document.file_length / 2) & ~FileOffset{15};
    int index = scroll ? page_bytes() - 1 : 100;
    // 999 entries, one of them the cursor byte, so that no key adds the 1000th.
    std::set<FileOffset> offsets = scattered_offsets(entries - 2);
    offsets.insert(base + static_cast<FileOffset>(index));
    if (offsets.size() < entries - 1)
        offsets.insert(scattered_offset(entries - 1, document.file_length));
    fill_changes(offsets, 0x33);
    if (change_count() != entries - 1)
        state.SkipWithError("two entries for one offset");
    auto put_cursor = [&] {
        load_page(base);
        render_page();
        forget_highlight();
        page.cursor_index = static_cast<std::int16_t>(index);
        refresh_cursor();
    };
    put_cursor();
    const KeyWord digits[] = {0x0635, 0x1E41};  // '5' and 'A'
    int turn = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        dispatch_key(digits[turn++ & 1]);
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        // Back onto the edited byte: a scrolled page is loaded again, otherwise Left does it.
        if (editing.next_digit == high_digit && scroll)
            put_cursor();
        else if (editing.next_digit == high_digit)
            dispatch_key(key_left);
    }
    if (change_count() != entries - 1)
        state.SkipWithError("the list grew");
    reset_all_state();
}
BENCHMARK(BM_hex_digit_key)
    ->Args({16, 0})
    ->Args({30, 0})
    ->Args({16, 1})
    ->Args({30, 1})
    ->MinTime(0.2)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

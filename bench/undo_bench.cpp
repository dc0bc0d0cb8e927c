// The edit log's memory: the peak resident size of a process that makes 1,000,000 steps
// through the document (each a byte changed in a list of up to 1000 entries), against
// the same steps kept as full records in a std::vector. Run as `undo_bench log` or
// `undo_bench vector`; each prints its peak in KiB, so that each is measured alone.
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "document/document.h"
#include "editor/state.h"

namespace {

constexpr std::uint32_t steps = 1'000'000;
constexpr std::uint64_t file_size = 1 << 20;

// What a plain undo history would keep for each step.
struct FullRecord {
    FileOffset offset;
    std::uint8_t before;
    std::uint8_t after;
    bool starts_step;
    bool whole_list;
};

long peak_kib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

FileOffset offset_of(std::uint32_t step) { return step % change_limit * 1021; }
auto value_of(std::uint32_t step) { return static_cast<std::uint8_t>(step / change_limit % 255 + 1); }

bool open_bench_file()
{
    std::filesystem::path path = std::filesystem::temp_directory_path() / "qob-bench-undo.bin";
    if (!std::filesystem::exists(path) || std::filesystem::file_size(path) != file_size) {
        std::ofstream(path, std::ios::binary | std::ios::trunc).close();
        std::filesystem::resize_file(path, file_size);
    }
    reset_all_state();
    return open_file(path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    bool reference = argc > 1 && std::strcmp(argv[1], "vector") == 0;
    if (!open_bench_file()) {
        std::fprintf(stderr, "undo_bench: can't open the file\n");
        return 1;
    }
    long before = peak_kib();
    std::vector<FullRecord> history;
    for (std::uint32_t i = 0; i < steps; ++i) {
        FileOffset offset = offset_of(i);
        std::uint8_t shown = i < change_limit ? 0 : value_of(i - change_limit);
        if (reference) {
            history.push_back({offset, shown, value_of(i), true, false});
            continue;
        }
        start_step();
        apply_edit(offset, shown, value_of(i));
        finish_step();
    }
    std::size_t kept = reference ? history.size() : document.log.records.size();
    std::printf("%s %ld %ld %zu\n", reference ? "vector" : "log", before, peak_kib(), kept);
    return 0;
}

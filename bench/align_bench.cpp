// The compare's shift, timed in one run against its references:
//  (a) Alt+D's scan over two 1 GiB files in the page cache at S = +1 (OTHER is one byte
//      and FILE) against S = 0 over FILE and its copy, both to " No differences."
//      (goal: a ratio of at most 1.1);
//  (b) Alt+= at 40 rows, whose window is 560 bytes (the page at 120x40) and 8193 shifts,
//      against a plain byte loop counting the same agreements (goal: under 50 ms).
// Best of five runs each.
//
//   align_bench [MIB]      (the files' size, 1024 by default; QOB_ALIGN_BENCH_MIB too)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "console/screen.h"
#include "document/other_file.h"
#include "editor/loop.h"
#include "search/shift_finder.h"
#include "window/geometry.h"
#include "window/page.h"
#include "editor_setup.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::string bar_text()
{
    std::string said;
    for (int column = 1; column <= screen_columns; ++column)
        said += static_cast<char>(cell_at(column, bar_upper_row()).code);
    return said;
}

// Writes the files: FILE of random bytes, its copy, and one byte followed by FILE.
void write_files(const std::filesystem::path& dir, std::size_t mib)
{
    std::mt19937_64 random(37);
    std::vector<std::uint64_t> block(1 << 17);  // 1 MiB
    std::ofstream file(dir / "a.bin", std::ios::binary), copy(dir / "copy.bin", std::ios::binary),
        shifted(dir / "b.bin", std::ios::binary);
    shifted.put('\x5A');
    for (std::size_t i = 0; i < mib; ++i) {
        for (auto& word : block)
            word = random();
        auto bytes = reinterpret_cast<const char*>(block.data());
        auto length = static_cast<std::streamsize>(block.size() * sizeof block[0]);
        file.write(bytes, length);
        copy.write(bytes, length);
        shifted.write(bytes, length);
    }
}

// Alt+D from offset 0 with OTHER at the shift; the best time of five.
double best_scan(const std::filesystem::path& file, const std::filesystem::path& other, std::int64_t shift)
{
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        open_editor_on(file);
        if (open_other_file(other.c_str()) != 0)
            std::abort();
        other_file.shift = shift;
        auto start = Clock::now();
        dispatch_key(key_alt_d);
        best = std::min(best, seconds_since(start));
        if (bar_text().find(" No differences") == std::string::npos) {
            std::fprintf(stderr, "FAIL: Alt+D at %+lld said '%s'\n", static_cast<long long>(shift), bar_text().c_str());
            std::exit(1);
        }
    }
    return best;
}

std::vector<std::uint32_t> plain_counts(const std::vector<std::uint8_t>& window, const std::vector<std::uint8_t>& other,
                                        std::size_t shifts)
{
    std::vector<std::uint32_t> counts(shifts);
    for (std::size_t k = 0; k < shifts; ++k)
        for (std::size_t i = 0; i < window.size(); ++i)
            counts[k] += window[i] == other[i + k] ? 1 : 0;
    return counts;
}

}  // namespace

int main(int argc, char** argv)
{
    const char* size_env = std::getenv("QOB_ALIGN_BENCH_MIB");
    std::size_t mib = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : size_env ? std::strtoull(size_env, nullptr, 10) : 1024;
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("qob-align-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    write_files(dir, mib);

    // (a) Both pairs read once first, so that both runs find them in the page cache.
    best_scan(dir / "a.bin", dir / "copy.bin", 0);
    best_scan(dir / "a.bin", dir / "b.bin", 1);
    double at_zero = best_scan(dir / "a.bin", dir / "copy.bin", 0);
    double at_one = best_scan(dir / "a.bin", dir / "b.bin", 1);

    // (b) Alt+= at 40 rows from offset 1 MiB, where +1 lines the window up.
    resize_screen(40);
    double finder = 1e9;
    for (int run = 0; run < 5; ++run) {
        open_editor_on(dir / "a.bin");
        if (open_other_file((dir / "b.bin").c_str()) != 0)
            std::abort();
        show_page(1 << 20);
        page.cursor_index = 0;
        auto start = Clock::now();
        dispatch_key(key_alt_equals);
        finder = std::min(finder, seconds_since(start));
        if (other_file.shift != 1) {
            std::fprintf(stderr, "FAIL: Alt+= found %lld\n", static_cast<long long>(other_file.shift));
            return 1;
        }
    }
    std::size_t shifts = 8193;
    std::vector<std::uint8_t> window(560), other(shifts - 1 + window.size());
    std::mt19937 random(5);
    for (auto& b : window)
        b = static_cast<std::uint8_t>(random());
    for (auto& b : other)
        b = static_cast<std::uint8_t>(random());
    double plain = 1e9, counted = 1e9;
    std::uint64_t check = 0;
    for (int run = 0; run < 5; ++run) {
        auto start = Clock::now();
        auto a = plain_counts(window, other, shifts);
        plain = std::min(plain, seconds_since(start));
        start = Clock::now();
        auto b = count_agreements(window, other, 0, other.size(), shifts);
        counted = std::min(counted, seconds_since(start));
        if (a != b) {
            std::fprintf(stderr, "FAIL: the counts differ from the plain loop's\n");
            return 1;
        }
        check += a[0];
    }
    std::filesystem::remove_all(dir);

    std::printf("(a) Alt+D over %zu MiB x 2: S=0 %.4f s, S=+1 %.4f s; S=+1/S=0 %.2f (goal <= 1.1)\n", mib, at_zero,
                at_one, at_one / at_zero);
    std::printf("(b) Alt+=, 8193 shifts of 560 bytes: %.2f ms (goal < 50 ms); its counts %.3f ms against a plain "
                "byte loop's %.3f ms: %.2f of it (%llu)\n",
                finder * 1e3, counted * 1e3, plain * 1e3, counted / plain, static_cast<unsigned long long>(check % 2));
    return 0;
}

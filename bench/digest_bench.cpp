// Drives the checksum box over a whole file and prints the seconds it took, or CRC-32
// alone through the same pass, or one core's zlib crc32 over the file read in 1 MiB
// blocks (the reference for a machine without the cores to reach the read limit).
//
//   digest_bench FILE box|crc32|crc32-one [THREADS]
//
// box: Alt+H through the command loop, from the key to the box waiting for its next key
// with every value shown; it prints the CRC-32 the box shows beside the seconds.
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/screen.h"
#include "editor/loop.h"
#include "editor/startup.h"
#include "editor/state.h"
#include "search/checksum_pass.h"
#include "search/file_scan.h"
#include "window/command_bar.h"

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point shown_at;
std::string crc_shown;

// The box waits for a key: its values are shown. Esc closes it.
void box_waits(bool wait)
{
    if (!wait)
        return;
    shown_at = Clock::now();
    for (int column = 14; column < 22; ++column)
        crc_shown += static_cast<char>(cell_at(column, 5).code);
    push_key(key_esc);
}

class Quiet final : public ChecksumReport {
public:
    void progress(std::uint64_t) override {}
    bool stop() override { return false; }
};

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

int one_core_crc(const char* path)
{
    int fd = ::open(path, O_RDONLY);
    if (fd < 0)
        return 2;
    std::vector<unsigned char> block(1 << 20);
    auto start = Clock::now();
    uLong crc = crc32(0, nullptr, 0);
    off_t at = 0;
    for (ssize_t n; (n = ::pread(fd, block.data(), block.size(), at)) > 0; at += n)
        crc = crc32(crc, block.data(), static_cast<uInt>(n));
    std::printf("%.4f %08lX\n", seconds_since(start), crc);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || (std::strcmp(argv[2], "box") != 0 && std::strcmp(argv[2], "crc32") != 0 &&
                     std::strcmp(argv[2], "crc32-one") != 0)) {
        std::fprintf(stderr, "usage: digest_bench FILE box|crc32|crc32-one [THREADS]\n");
        return 2;
    }
    if (std::strcmp(argv[2], "crc32-one") == 0)
        return one_core_crc(argv[1]);
    reset_all_state();
    console.wrap_advance = 0;
    if (argc > 3)
        scan_settings.threads = static_cast<std::size_t>(std::atoi(argv[3]));
    if (open_file(argv[1]) != 0) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 2;
    }
    if (std::strcmp(argv[2], "crc32") == 0) {
        Quiet quiet;
        auto start = Clock::now();
        ChecksumResult result =
            checksum_range(0, document.file_length, ChecksumSet{}.set(static_cast<std::size_t>(ChecksumKind::crc32)), quiet);
        double seconds = seconds_since(start);
        std::printf("%.4f %s\n", seconds, checksum_text(ChecksumKind::crc32, result.values[0]).c_str());
        return result.outcome == PassOutcome::done ? 0 : 1;
    }
    draw_frame();
    draw_command_bar();
    start_editor();
    keyboard.pump = box_waits;
    auto start = Clock::now();
    dispatch_key(key_alt_h);
    double seconds = std::chrono::duration<double>(shown_at - start).count();
    std::printf("%.4f %s\n", seconds, crc_shown.c_str());
    return crc_shown.size() == 8 ? 0 : 1;
}

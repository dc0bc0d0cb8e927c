// The read limit the scan is measured against: threads that each pread 1 MiB blocks of
// the file into a buffer of their own and memchr each for a byte (on random bytes it
// stops within a few hundred, so this is the copy out of the page cache alone). Prints
// the seconds the whole pass took and the blocks that held the byte. With more files
// each thread reads the same block of every one, as a compare reads a pair.
//
//   read_limit_bench FILE THREADS BYTE [MORE_FILES...]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: read_limit_bench FILE THREADS BYTE [MORE_FILES...]\n");
        return 2;
    }
    std::vector<int> fds;
    for (int i = 1; i < argc; i = i == 1 ? 4 : i + 1) {
        fds.push_back(::open(argv[i], O_RDONLY));
        if (fds.back() < 0) {
            std::perror(argv[i]);
            return 2;
        }
    }
    off_t length = ::lseek(fds[0], 0, SEEK_END);
    unsigned threads = static_cast<unsigned>(std::atoi(argv[2]));
    int byte = static_cast<unsigned char>(argv[3][0]);
    constexpr off_t block = 1 << 20;
    std::atomic<off_t> next{0};
    std::atomic<unsigned long> hits{0};
    auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            // Page-aligned, as the scan's buffers are: the kernel copies into those faster.
            auto* bytes = static_cast<unsigned char*>(std::aligned_alloc(4096, block));
            unsigned long found = 0;
            for (off_t at = next.fetch_add(block); at < length; at = next.fetch_add(block)) {
                for (int fd : fds) {
                    ssize_t n = ::pread(fd, bytes, block, at);
                    if (n > 0 && std::memchr(bytes, byte, static_cast<std::size_t>(n)) != nullptr)
                        ++found;
                }
            }
            hits += found;
            std::free(bytes);
        });
    for (std::thread& t : pool)
        t.join();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.4f %lu\n", seconds, hits.load());
    return 0;
}

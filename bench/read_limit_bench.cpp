// The read limit the scan is measured against: threads that each pread 1 MiB blocks of
// their share of a file into a buffer of their own and pass memchr over each for a byte.
// Prints the seconds the whole pass took.
//
//   read_limit_bench FILE THREADS BYTE
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: read_limit_bench FILE THREADS BYTE\n");
        return 2;
    }
    int fd = ::open(argv[1], O_RDONLY);
    if (fd < 0) {
        std::perror(argv[1]);
        return 2;
    }
    off_t length = ::lseek(fd, 0, SEEK_END);
    unsigned threads = static_cast<unsigned>(std::atoi(argv[2]));
    int byte = static_cast<unsigned char>(argv[3][0]);
    constexpr off_t block = 1 << 20;
    std::atomic<off_t> next{0};
    std::atomic<unsigned long> hits{0};
    auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            std::vector<unsigned char> buffer(block);
            unsigned long found = 0;
            for (off_t at = next.fetch_add(block); at < length; at = next.fetch_add(block)) {
                ssize_t n = ::pread(fd, buffer.data(), block, at);
                for (const unsigned char* p = buffer.data(); n > 0;) {
                    const void* hit = std::memchr(p, byte, static_cast<std::size_t>(buffer.data() + n - p));
                    if (!hit)
                        break;
                    ++found;
                    p = static_cast<const unsigned char*>(hit) + 1;
                }
            }
            hits += found;
        });
    for (std::thread& t : pool)
        t.join();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.4f %lu\n", seconds, hits.load());
    return 0;
}

// The file map's reads of a whole file, as the editor starts them after its first frame:
// the cells of a page of the rows given, on the search's threads. Prints the seconds from
// the start to the last cell's kind, and how many cells were random.
//
//   map_bench FILE [ROWS]
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/file.h"
#include "search/file_map.h"
#include "search/file_scan.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: map_bench FILE [ROWS]\n");
        return 2;
    }
    int fd = ::open(argv[1], O_RDONLY);
    if (fd < 0) {
        std::perror(argv[1]);
        return 2;
    }
    platform::Result<std::uint64_t> length = platform::file_size(fd);
    int cells = argc > 2 ? std::atoi(argv[2]) - 5 : 35;
    MapLayout layout = map_layout(length.value, cells);
    FileMapper mapper;
    auto start = std::chrono::steady_clock::now();
    if (!mapper.start(fd, layout, scan_threads())) {
        std::fprintf(stderr, "map_bench: the map did not start\n");
        return 1;
    }
    mapper.wait();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    int random = 0;
    for (FinishedCell cell : mapper.take_finished())
        random += cell.kind == MapKind::random;
    std::printf("%.4f %d\n", seconds, random);
    ::close(fd);
    return 0;
}

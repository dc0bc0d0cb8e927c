// The map's reads on real files: the kinds of a file of 64 KiB each of 00, text, random
// and FF; a read failing in one cell's span, which makes that cell alone unreadable; a
// 4 GiB sparse file sampled; and a map stopped while a read is slow.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/file.h"
#include "search/file_map.h"
#include "support/fixture.h"

namespace qob_test {
namespace {

class FileMapTest : public QobTest {
protected:
    std::map<int, MapKind> map_file(const std::filesystem::path& path, const MapLayout& layout)
    {
        int fd = ::open(path.c_str(), O_RDONLY);
        EXPECT_GE(fd, 0);
        FileMapper mapper;
        EXPECT_TRUE(mapper.start(fd, layout, 4));
        ::close(fd);  // the map reads a descriptor of its own
        mapper.wait();
        std::map<int, MapKind> kinds;
        for (FinishedCell cell : mapper.take_finished())
            EXPECT_TRUE(kinds.emplace(cell.cell, cell.kind).second) << "cell " << cell.cell << " came twice";
        return kinds;
    }
};

std::vector<std::uint8_t> four_kinds()
{
    constexpr std::size_t part = 64 * 1024;
    std::vector<std::uint8_t> bytes(4 * part, 0);
    const std::string text = "The quick brown fox jumps over the lazy dog.\r\n\tAnd then it sat down. ";
    for (std::size_t i = 0; i < part; ++i)
        bytes[part + i] = static_cast<std::uint8_t>(text[i % text.size()]);
    std::mt19937 random(7);
    for (std::size_t i = 0; i < part; ++i)
        bytes[2 * part + i] = static_cast<std::uint8_t>(random());
    std::fill(bytes.begin() + 3 * part, bytes.end(), 0xFF);
    return bytes;
}

TEST_F(FileMapTest, FourKindsInFourCellsAndTheirHalves)
{
    auto path = make_file(four_kinds());
    std::map<int, MapKind> four = map_file(path, map_layout(4 * 64 * 1024, 4));
    std::map<int, MapKind> want = {{0, MapKind::zeros}, {1, MapKind::text}, {2, MapKind::random}, {3, MapKind::ones}};
    EXPECT_EQ(four, want);
    // Eight cells: each kind in two. Three: the cells straddle the kinds, and the last takes the rest.
    std::map<int, MapKind> eight = map_file(path, map_layout(4 * 64 * 1024, 8));
    for (int cell = 0; cell < 8; ++cell)
        EXPECT_EQ(eight[cell], want[cell / 2]) << cell;
    std::map<int, MapKind> three = map_file(path, map_layout(4 * 64 * 1024, 3));
    EXPECT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0], MapKind::other);  // 00 and text: neither all 00 nor 90% text
    // The last cell: random and FF, entropy below 7.2 bits.
    EXPECT_EQ(three[2], MapKind::other);
}

TEST_F(FileMapTest, AFailedReadMakesOnlyItsCellUnreadable)
{
    // 3 MiB in 12 cells of 256 KiB: the bad spot in cell 5, inside the second 1 MiB block.
    std::vector<std::uint8_t> bytes(3 << 20, 'x');
    auto path = make_file(bytes);
    platform::inject_read_fault_at(5 * (256 << 10) + 1000, EIO);
    std::map<int, MapKind> kinds = map_file(path, map_layout(bytes.size(), 12));
    platform::clear_faults();
    ASSERT_EQ(kinds.size(), 12u);
    for (int cell = 0; cell < 12; ++cell)
        EXPECT_EQ(kinds[cell], cell == 5 ? MapKind::unreadable : MapKind::text) << cell;
}

TEST_F(FileMapTest, AFourGiBSparseFileIsSampledFast)
{
    auto path = dir / "sparse.bin";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    constexpr std::uint64_t length = std::uint64_t{4} << 30;
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(length)), 0);
    // Text at the start of cell 3 (a sampled read takes it in) and a byte in cell 9
    // between two of its reads (no read takes it in: sampled, the cell stays all 00).
    MapLayout layout = map_layout(length, 20);
    std::vector<std::uint8_t> text(sample_read, 'q');
    ASSERT_EQ(::pwrite(fd, text.data(), text.size(), static_cast<off_t>(layout.cell_start(3))), static_cast<ssize_t>(text.size()));
    std::uint64_t between = sample_offset(layout, 9, 4) + sample_read + 4096;
    ASSERT_LT(between, sample_offset(layout, 9, 5));
    ASSERT_EQ(::pwrite(fd, "\x01", 1, static_cast<off_t>(between)), 1);
    ::close(fd);
    auto start = std::chrono::steady_clock::now();
    std::map<int, MapKind> kinds = map_file(path, layout);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    ASSERT_EQ(kinds.size(), 20u);
    for (int cell = 0; cell < 20; ++cell)
        EXPECT_EQ(kinds[cell], cell == 3 ? MapKind::other : MapKind::zeros) << cell;
}

TEST_F(FileMapTest, AStopWhileAReadIsSlowWaitsForThatReadAlone)
{
    std::vector<std::uint8_t> bytes(4 << 20, 0);
    auto path = make_file(bytes);
    platform::inject_slow_read_at(3 << 20, 300);
    int fd = ::open(path.c_str(), O_RDONLY);
    FileMapper mapper;
    ASSERT_TRUE(mapper.start(fd, map_layout(bytes.size(), 4), 2));
    ::close(fd);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(mapper.done());
    auto start = std::chrono::steady_clock::now();
    mapper.stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(600));
    platform::clear_faults();
}

}  // namespace
}  // namespace qob_test

// The map's cells and kinds: how a length is cut (the last cell takes the rest, cells past
// the end stand for nothing), where a sampled cell is read, and the kinds a cell's counts
// make, first match winning.
#include <gtest/gtest.h>

#include <cstdint>

#include "document/map_model.h"

namespace qob_test {
namespace {

TEST(MapModel, CellsCutTheLengthAndTheLastTakesTheRest)
{
    struct Case {
        std::uint64_t length;
        int cells;
        std::uint64_t span;
        int used;
        std::uint64_t last_start;
    };
    const Case cases[] = {
        {0, 20, 1, 0, 0},            // an empty file has none
        {5, 20, 1, 5, 4},            // shorter than the strip: one byte a cell, the rest blank
        {20, 20, 1, 20, 19},
        {1000, 20, 50, 20, 950},
        {1009, 20, 50, 20, 950},     // the last cell holds 59 bytes
        {39, 20, 1, 20, 19},         // span 1: the last cell holds the 20 bytes left
    };
    for (const Case& c : cases) {
        MapLayout layout = map_layout(c.length, c.cells);
        EXPECT_EQ(layout.span, c.span) << c.length;
        ASSERT_EQ(layout.used_cells(), c.used) << c.length;
        if (c.used == 0)
            continue;
        EXPECT_EQ(layout.cell_start(c.used - 1), c.last_start) << c.length;
        EXPECT_EQ(layout.cell_end(c.used - 1), c.length) << c.length;
        EXPECT_EQ(layout.cell_of(c.length - 1), c.used - 1) << c.length;
        EXPECT_EQ(layout.cell_of(c.last_start - 1 + (c.last_start == 0)), c.used > 1 ? c.used - 2 : 0) << c.length;
    }
}

TEST(MapModel, ALargeCellIsSampledFromItsStartToItsEnd)
{
    EXPECT_FALSE(map_layout(map_sample_above, 20).sampled);
    MapLayout layout = map_layout(std::uint64_t{4} << 30, 20);
    ASSERT_TRUE(layout.sampled);
    for (int cell : {0, 7, 19}) {
        EXPECT_EQ(sample_offset(layout, cell, 0), layout.cell_start(cell));
        EXPECT_EQ(sample_offset(layout, cell, sample_reads - 1) + sample_length(layout, cell), layout.cell_end(cell));
        for (int k = 1; k < sample_reads; ++k)
            EXPECT_GT(sample_offset(layout, cell, k), sample_offset(layout, cell, k - 1));
    }
}

CellCounts counted(std::initializer_list<std::pair<int, std::uint64_t>> counts)
{
    CellCounts cell;
    cell.all_zeros = cell.all_ones = false;
    for (auto [byte, n] : counts)
        cell.counts[static_cast<std::size_t>(byte)] = n;
    return cell;
}

TEST(MapModel, KindsFirstMatchWins)
{
    CellCounts failed_zeros;
    failed_zeros.failed = true;
    EXPECT_EQ(kind_of(failed_zeros), MapKind::unreadable);
    CellCounts zeros;
    zeros.counts[0] = 100;
    zeros.all_ones = false;
    EXPECT_EQ(kind_of(zeros), MapKind::zeros);
    CellCounts ones;
    ones.counts[0xFF] = 100;
    ones.all_zeros = false;
    EXPECT_EQ(kind_of(ones), MapKind::ones);
    // 90% text is text, 89% is not; tabs, line feeds and carriage returns count as text.
    EXPECT_EQ(kind_of(counted({{'a', 80}, {'\t', 5}, {'\n', 3}, {'\r', 2}, {0x01, 10}})), MapKind::text);
    EXPECT_EQ(kind_of(counted({{'a', 89}, {0x01, 11}})), MapKind::other);
    EXPECT_EQ(kind_of(counted({{'a', 89}, {0x7F, 11}})), MapKind::other);
    // Every value alike: 8 bits a byte; 128 values alike: 7 bits, not random.
    CellCounts random = counted({});
    for (auto& n : random.counts)
        n = 10;
    EXPECT_EQ(kind_of(random), MapKind::random);
    CellCounts half = counted({});
    for (int b = 0x80; b < 0x100; ++b)
        half.counts[static_cast<std::size_t>(b)] = 10;
    EXPECT_DOUBLE_EQ(entropy_of(half.counts), 7.0);
    EXPECT_EQ(kind_of(half), MapKind::other);
}

}  // namespace
}  // namespace qob_test

/*
 * Divides a file's length into map cells, places the sample reads within a cell, and names a
 * cell's kind from its byte counts. map_layout comes first, since the cell and sample functions
 * work from its length, cells and span. The functions keep no state and read no file; the counts
 * come from the caller.
 */
#include "document/map_model.h"

#include <algorithm>
#include <cmath>

int MapLayout::used_cells() const
{
    if (length == 0 || cells <= 0)
        return 0;
    // Rounds up, then caps at cells: 10 bytes in 4 cells give span 2 and 5 starts, so 4 cells are
    // used and the last one runs on to the length.
    std::uint64_t starting = (length + span - 1) / span;
    return static_cast<int>(std::min<std::uint64_t>(starting, static_cast<std::uint64_t>(cells)));
}

std::uint64_t MapLayout::cell_end(int cell) const
{
    return cell + 1 >= used_cells() ? length : cell_start(cell + 1);
}

int MapLayout::cell_of(std::uint64_t offset) const
{
    int used = used_cells();
    if (used == 0)
        return 0;
    return static_cast<int>(std::min<std::uint64_t>(offset / span, static_cast<std::uint64_t>(used - 1)));
}

MapLayout map_layout(std::uint64_t length, int cells)
{
    MapLayout layout;
    layout.length = length;
    layout.cells = std::max(cells, 0);
    layout.span = cells > 0 ? std::max<std::uint64_t>(1, length / static_cast<std::uint64_t>(cells)) : 1;
    layout.sampled = length > map_sample_above;
    return layout;
}

std::size_t sample_length(const MapLayout& layout, int cell)
{
    std::uint64_t bytes = layout.cell_end(cell) - layout.cell_start(cell);
    return static_cast<std::size_t>(std::min<std::uint64_t>(bytes, sample_read));
}

std::uint64_t sample_offset(const MapLayout& layout, int cell, int k)
{
    std::uint64_t start = layout.cell_start(cell);
    // sample_length never exceeds the cell, so this can't wrap below zero. The first read starts
    // the cell and the last ends with it; in a cell no longer than one read, room is 0 and all
    // reads coincide.
    std::uint64_t room = layout.cell_end(cell) - start - sample_length(layout, cell);
    return start + room * static_cast<std::uint64_t>(k) / (sample_reads - 1);
}

double entropy_of(const std::array<std::uint64_t, 256>& counts)
{
    std::uint64_t total = 0;
    for (std::uint64_t n : counts)
        total += n;
    if (total == 0)
        return 0;
    double bits = 0;
    for (std::uint64_t n : counts) {
        if (n == 0)
            continue;
        double p = static_cast<double>(n) / static_cast<double>(total);
        bits -= p * std::log2(p);
    }
    return bits;
}

MapKind kind_of(const CellCounts& cell)
{
    if (cell.failed)
        return MapKind::unreadable;
    if (cell.all_zeros)
        return MapKind::zeros;
    if (cell.all_ones)
        return MapKind::ones;
    std::uint64_t total = 0;
    std::uint64_t text = cell.counts[0x09] + cell.counts[0x0A] + cell.counts[0x0D];
    for (int b = 0; b < 256; ++b) {
        total += cell.counts[static_cast<std::size_t>(b)];
        if (b >= 0x20 && b <= 0x7E)
            text += cell.counts[static_cast<std::size_t>(b)];
    }
    // Nine tenths in whole numbers: 90 text bytes of 100 pass, 89 don't. With no bytes counted,
    // the kind falls through to other.
    if (total > 0 && text * 10 >= total * 9)
        return MapKind::text;
    if (entropy_of(cell.counts) > 7.2)
        return MapKind::random;
    return MapKind::other;
}

std::size_t count_sample_of(std::uint64_t span, std::size_t piece)
{
    constexpr std::uint64_t counted_whole = 4 * 1024 * 1024;
    if (span <= counted_whole)
        return piece;
    // A piece of 1 MiB gives 16,384 bytes, one of 64 KiB gives 4,096, and one of 1,000 is counted
    // whole.
    return std::max<std::size_t>(piece / 64, std::min<std::size_t>(piece, 4096));
}

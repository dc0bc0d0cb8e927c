// The file map's model: how a file's length is cut into the map's cells, where a large
// file's cells are sampled, and what kind of bytes a cell holds, judged from its counts.
// Pure: the map's reads (search/file_map.h) fill the counts, the window draws the kinds.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// Cell i stands for the bytes from i * span on, the last cell for all the rest: span is
// the length divided by the cells, and at least 1. Cells that would start at or past the
// end stand for nothing.
struct MapLayout {
    std::uint64_t length = 0;
    int cells = 0;
    std::uint64_t span = 1;
    bool sampled = false;  // each cell from sample_reads reads (above sample_above bytes)

    // The cells that stand for bytes: none for an empty file.
    int used_cells() const;
    std::uint64_t cell_start(int cell) const { return static_cast<std::uint64_t>(cell) * span; }
    // One past the cell's last byte.
    std::uint64_t cell_end(int cell) const;
    // The cell whose bytes hold offset (the last used one for an offset at or past the end).
    int cell_of(std::uint64_t offset) const;
};

// Files and devices longer than this are sampled: each cell from sample_reads reads of
// sample_read bytes spread evenly over its bytes, the first at its start and the last
// ending at its end. Up to it every byte is read.
inline constexpr std::uint64_t map_sample_above = std::uint64_t{1} << 30;
inline constexpr int sample_reads = 16;
inline constexpr std::size_t sample_read = 64 * 1024;

MapLayout map_layout(std::uint64_t length, int cells);
// Where read k (0 to sample_reads - 1) of a sampled cell begins, and how long it is.
std::uint64_t sample_offset(const MapLayout& layout, int cell, int k);
std::size_t sample_length(const MapLayout& layout, int cell);

// What a cell's bytes are, first match winning. pending: not mapped yet.
enum class MapKind : std::uint8_t { pending, unreadable, zeros, ones, text, random, other };

// What the reads of a cell found: whether one failed or came up short, whether every
// byte read was 00, or FF, and the counts of each byte value in the bytes counted
// (all of them, or an even sample of a large cell: see count_sample_of).
struct CellCounts {
    bool failed = false;
    bool all_zeros = true;
    bool all_ones = true;
    std::array<std::uint64_t, 256> counts{};
};

// Text: at least 90% of the bytes counted are 20-7E, 09, 0A or 0D. Random (compressed
// or encrypted): their entropy is above 7.2 bits a byte.
MapKind kind_of(const CellCounts& cell);
// The entropy of the counts in bits a byte (0 when they are all 0).
double entropy_of(const std::array<std::uint64_t, 256>& counts);

// The bytes of a cell of span bytes that the text share and the entropy are counted on,
// from a piece of piece bytes that the cell's reads gave: all of them for a cell of up
// to 4 MiB, else the piece's first bytes, so that about one byte in 64 is counted, at
// least 64 KiB in all (a piece is at most a block of 1 MiB).
std::size_t count_sample_of(std::uint64_t span, std::size_t piece);

// The byte inspector's readings: the bytes at the cursor as signed and unsigned 8-, 16-,
// 32- and 64-bit integers in little- and big-endian order, as 32- and 64-bit IEEE
// floats, and, on a screen with room for them, as Unix times, a FAT date-time, a GUID
// and the UTF-8 character they start. Pure: it is given the bytes and how many of them
// the file holds.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

enum class ByteOrder { little, big };

// The first width bytes (1, 2, 4 or 8) as an unsigned number in the given order.
std::uint64_t read_unsigned(const std::uint8_t* bytes, int width, ByteOrder order);
// The low width bytes of value as a two's-complement number.
std::int64_t to_signed(std::uint64_t value, int width);

enum class CellKind { unsigned_integer, signed_integer, real, unix_time, dos_time, guid, character };

// A row of the inspector: what its bytes are read as, how many it takes, and whether it
// reads them in both orders (two cells) or in one (one cell, the little-endian one).
struct CellType {
    const char* name;
    CellKind kind;
    int width;
    bool both_orders;
};

inline constexpr CellType cell_types[] = {
    {"u8", CellKind::unsigned_integer, 1, false},  {"s8", CellKind::signed_integer, 1, false},
    {"u16", CellKind::unsigned_integer, 2, true},  {"s16", CellKind::signed_integer, 2, true},
    {"u32", CellKind::unsigned_integer, 4, true},  {"s32", CellKind::signed_integer, 4, true},
    {"u64", CellKind::unsigned_integer, 8, true},  {"s64", CellKind::signed_integer, 8, true},
    {"f32", CellKind::real, 4, true},              {"f64", CellKind::real, 8, true},
    {"t32", CellKind::unix_time, 4, true},         {"t64", CellKind::unix_time, 8, true},
    {"dos", CellKind::dos_time, 4, false},         {"guid", CellKind::guid, 16, false},
    {"utf8", CellKind::character, 1, false},
};
inline constexpr int inspector_rows = 10;  // the rows every screen shows: u8 to f64
inline constexpr int all_inspector_rows = static_cast<int>(std::size(cell_types));
// The most bytes any row reads: a GUID's.
inline constexpr std::size_t inspected_bytes = 16;

struct InspectorRow {
    const char* label;   // "u8", "s16", "f32", ...
    std::string little;  // the reading in little-endian order, or the one-cell row's reading
    std::string big;     // in big-endian order; empty for the rows of one cell
};

// The ten readings of the bytes; a width that runs past the available bytes reads "--".
std::array<InspectorRow, inspector_rows> inspect_bytes(const std::uint8_t* bytes, std::size_t available);
// One row's reading, of any row of cell_types; bytes holds at least inspected_bytes.
InspectorRow inspect_row(int row, const std::uint8_t* bytes, std::size_t available);

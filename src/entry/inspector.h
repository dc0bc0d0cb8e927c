// The byte inspector's readings: the bytes at the cursor as signed and unsigned 8-, 16-,
// 32- and 64-bit integers in little- and big-endian order, and as 32- and 64-bit IEEE
// floats. Pure: it is given the bytes and how many of them the file holds.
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

struct InspectorRow {
    const char* label;   // "u8", "s16", "f32", ...
    std::string little;  // the reading in little-endian order
    std::string big;     // in big-endian order; empty for the 8-bit rows, which have no order
};

inline constexpr int inspector_rows = 10;

// The ten readings of the bytes; a width that runs past the available bytes reads "--".
std::array<InspectorRow, inspector_rows> inspect_bytes(const std::uint8_t* bytes, std::size_t available);

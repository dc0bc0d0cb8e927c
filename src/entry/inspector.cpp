/*
 * Turns raw bytes into the text of each reading. inspect_bytes lays out the rows, and integer_text
 * and float_text check that enough bytes are available before read_unsigned touches them, so
 * nothing beyond available is read. Byte order is settled in read_unsigned alone; the later steps
 * work on its number.
 */
#include "entry/inspector.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

std::uint64_t read_unsigned(const std::uint8_t* bytes, int width, ByteOrder order)
{
    std::uint64_t value = 0;
    for (int i = 0; i < width; ++i) {
        // The most significant byte is taken first in either order: 34 12 gives 0x1234 as
        // little-endian and 0x3412 as big-endian.
        int from = order == ByteOrder::little ? width - 1 - i : i;
        value = value << 8 | bytes[from];
    }
    return value;
}

std::int64_t to_signed(std::uint64_t value, int width)
{
    // Width 8 is handled apart, as its sign bit, 2^63, doesn't fit in the signed type used below.
    if (width >= 8)
        return static_cast<std::int64_t>(value);
    std::uint64_t sign = std::uint64_t{1} << (8 * width - 1);
    std::uint64_t low = value & ((sign << 1) - 1);
    // Flipping the sign bit and subtracting its weight extends the sign: for 0xFFFE in two bytes,
    // 0x7FFE is 32766, and less 32768 that is -2.
    return static_cast<std::int64_t>(low ^ sign) - static_cast<std::int64_t>(sign);
}

namespace {

constexpr const char* unavailable = "--";
constexpr const char* integer_labels[] = {"u8", "s8", "u16", "s16", "u32", "s32", "u64", "s64"};

std::string integer_text(const std::uint8_t* bytes, std::size_t available, int width, ByteOrder order,
                         bool is_signed)
{
    if (available < static_cast<std::size_t>(width))
        return unavailable;
    std::uint64_t value = read_unsigned(bytes, width, order);
    char text[24];
    if (is_signed)
        std::snprintf(text, sizeof text, "%" PRId64, to_signed(value, width));
    else
        std::snprintf(text, sizeof text, "%" PRIu64, value);
    return text;
}

// The shortest decimal forms that read back as the same float: 9 and 17 significant digits.
std::string float_text(const std::uint8_t* bytes, std::size_t available, int width, ByteOrder order)
{
    if (available < static_cast<std::size_t>(width))
        return unavailable;
    std::uint64_t bits = read_unsigned(bytes, width, order);
    char text[32];
    if (width == 4) {
        auto low = static_cast<std::uint32_t>(bits);
        float value;
        // Copies the bit pattern, where a cast would convert the integer's value. The narrowing to
        // 32 bits first makes the sizes match.
        std::memcpy(&value, &low, sizeof value);
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    } else {
        double value;
        std::memcpy(&value, &bits, sizeof value);
        std::snprintf(text, sizeof text, "%.17g", value);
    }
    return text;
}

}  // namespace

std::array<InspectorRow, inspector_rows> inspect_bytes(const std::uint8_t* bytes, std::size_t available)
{
    std::array<InspectorRow, inspector_rows> rows;
    for (int i = 0; i < 8; ++i) {
        // The pairs of rows have widths 1, 2, 4 and 8, the odd row of each being signed: row 5 is
        // 1 << 2, four bytes, s32. integer_labels must keep this order.
        int width = 1 << (i / 2);
        bool is_signed = i % 2 == 1;
        rows[i].label = integer_labels[i];
        rows[i].little = integer_text(bytes, available, width, ByteOrder::little, is_signed);
        if (width > 1)
            rows[i].big = integer_text(bytes, available, width, ByteOrder::big, is_signed);
    }
    rows[8] = {"f32", float_text(bytes, available, 4, ByteOrder::little), float_text(bytes, available, 4, ByteOrder::big)};
    rows[9] = {"f64", float_text(bytes, available, 8, ByteOrder::little), float_text(bytes, available, 8, ByteOrder::big)};
    return rows;
}

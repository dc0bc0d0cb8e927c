/*
 * Turns the raw bytes at the cursor into the text of the inspector's rows. inspect_row looks up
 * the row's type and asks reading for the little-endian text, and for the big-endian one only
 * where the type has both orders. reading checks that enough bytes are there and picks the
 * formatter for the kind. Numbers and times go through read_unsigned, which assembles values by
 * shifting, so the machine's own byte order plays no part. Nothing is kept between calls, and
 * whatever can't be read becomes the same two dashes.
 */
#include "entry/inspector.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "entry/date_form.h"

std::uint64_t read_unsigned(const std::uint8_t* bytes, int width, ByteOrder order)
{
    std::uint64_t value = 0;
    for (int i = 0; i < width; ++i) {
        // Bytes are taken from the most significant down: 34 12 read as little takes 12 first and
        // gives 0x1234, read as big it gives 0x3412.
        int from = order == ByteOrder::little ? width - 1 - i : i;
        value = value << 8 | bytes[from];
    }
    return value;
}

std::int64_t to_signed(std::uint64_t value, int width)
{
    // Eight bytes already fill the type, and for a negative value the subtraction below would
    // overflow.
    if (width >= 8)
        return static_cast<std::int64_t>(value);
    std::uint64_t sign = std::uint64_t{1} << (8 * width - 1);
    // Bits above the width are dropped, then flipping the sign bit and subtracting its weight
    // extends the sign. For width 1, 0xFF becomes 0x7F - 0x80 = -1 and 0x7F becomes 0xFF - 0x80 =
    // 127.
    std::uint64_t low = value & ((sign << 1) - 1);
    return static_cast<std::int64_t>(low ^ sign) - static_cast<std::int64_t>(sign);
}

namespace {

constexpr const char* unavailable = "--";

std::string integer_text(const std::uint8_t* bytes, int width, ByteOrder order, bool is_signed)
{
    std::uint64_t value = read_unsigned(bytes, width, order);
    char text[24];
    if (is_signed)
        std::snprintf(text, sizeof text, "%" PRId64, to_signed(value, width));
    else
        std::snprintf(text, sizeof text, "%" PRIu64, value);
    return text;
}

// The shortest decimal forms that read back as the same float: 9 and 17 significant digits.
std::string float_text(const std::uint8_t* bytes, int width, ByteOrder order)
{
    std::uint64_t bits = read_unsigned(bytes, width, order);
    char text[32];
    if (width == 4) {
        auto low = static_cast<std::uint32_t>(bits);
        float value;
        // Copying the bits reinterprets them without breaking the aliasing rules, as a pointer
        // cast would.
        std::memcpy(&value, &low, sizeof value);
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    } else {
        double value;
        std::memcpy(&value, &bits, sizeof value);
        std::snprintf(text, sizeof text, "%.17g", value);
    }
    return text;
}

std::string unix_time_text(const std::uint8_t* bytes, int width, ByteOrder order)
{
    auto when = from_unix_seconds(to_signed(read_unsigned(bytes, width, order), width));
    return when ? date_form_text(*when) : unavailable;
}

std::string dos_time_text(const std::uint8_t* bytes)
{
    auto time = static_cast<std::uint16_t>(read_unsigned(bytes, 2, ByteOrder::little));
    auto date = static_cast<std::uint16_t>(read_unsigned(bytes + 2, 2, ByteOrder::little));
    auto when = from_dos_words(time, date);
    return when ? date_form_text(*when) : unavailable;
}

// As Windows shows a GUID: its first three groups little-endian, the rest as they lie.
std::string guid_text(const std::uint8_t* b)
{
    char text[48];
    // Bytes 00 to 0F in order read {03020100-0504-0706-0809-0A0B0C0D0E0F}.
    std::snprintf(text, sizeof text, "{%08" PRIX64 "-%04" PRIX64 "-%04" PRIX64 "-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  read_unsigned(b, 4, ByteOrder::little), read_unsigned(b + 4, 2, ByteOrder::little),
                  read_unsigned(b + 6, 2, ByteOrder::little), b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

// The character a well-formed UTF-8 sequence starts at bytes: no overlong form, no
// surrogate, nothing past U+10FFFF.
std::string character_text(const std::uint8_t* bytes, std::size_t available)
{
    std::uint8_t lead = bytes[0];
    // Length 0 marks a byte that can't start a character: 80 to BF only continue one, C0 and C1
    // could start only overlong forms, and F5 and up only codes past U+10FFFF.
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                       : lead >= 0xF0 && lead < 0xF5                  ? 4
                                                                      : 0;
    if (length == 0 || length > available)
        return unavailable;
    // The mask keeps the lead byte's own bits: five for length 2, four for 3, three for 4. C3 A9
    // gives 3, then 3 << 6 | 0x29 = 0xE9.
    std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80)
            return unavailable;
        code = code << 6 | (bytes[i] & 0x3F);
    }
    constexpr std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    // The lead byte alone doesn't settle it: E0 80 80 gets this far with code 0, below the 0x800
    // where three-byte forms begin.
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return unavailable;
    char text[32];
    std::snprintf(text, sizeof text, "U+%04" PRIX32 " (%zu byte%s)", code, length, length == 1 ? "" : "s");
    return text;
}

std::string reading(const CellType& type, const std::uint8_t* bytes, std::size_t available, ByteOrder order)
{
    // The table gives this kind a width of 1 though a sequence may take 4 bytes, so character_text
    // checks the length itself.
    if (type.kind == CellKind::character)
        return available == 0 ? unavailable : character_text(bytes, available);
    if (available < static_cast<std::size_t>(type.width))
        return unavailable;
    switch (type.kind) {
    case CellKind::unsigned_integer: return integer_text(bytes, type.width, order, false);
    case CellKind::signed_integer: return integer_text(bytes, type.width, order, true);
    case CellKind::real: return float_text(bytes, type.width, order);
    case CellKind::unix_time: return unix_time_text(bytes, type.width, order);
    case CellKind::dos_time: return dos_time_text(bytes);
    case CellKind::guid: return guid_text(bytes);
    case CellKind::character: break;
    }
    return unavailable;
}

}  // namespace

InspectorRow inspect_row(int row, const std::uint8_t* bytes, std::size_t available)
{
    const CellType& type = cell_types[row];
    InspectorRow result{type.name, reading(type, bytes, available, ByteOrder::little), {}};
    if (type.both_orders)
        result.big = reading(type, bytes, available, ByteOrder::big);
    return result;
}

std::array<InspectorRow, inspector_rows> inspect_bytes(const std::uint8_t* bytes, std::size_t available)
{
    // The rows read up to 8 bytes; the ones the file lacks are never looked at.
    std::array<std::uint8_t, inspected_bytes> held{};
    // The full available count is still passed on below, which holds only while none of these ten
    // rows is wider than 8; a wider one would read the zeros in held as file bytes.
    std::memcpy(held.data(), bytes, std::min(available, std::size_t{8}));
    std::array<InspectorRow, inspector_rows> rows;
    for (int i = 0; i < inspector_rows; ++i)
        rows[static_cast<std::size_t>(i)] = inspect_row(i, held.data(), available);
    return rows;
}

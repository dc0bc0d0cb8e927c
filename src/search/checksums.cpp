/*
 * Holds the table that describes each checksum kind, turns values into bytes and hex text, and
 * computes the two table-driven CRCs. Both update functions take the running CRC and return it, so
 * a range can be fed in pieces of any length, as long as they come in order. Their lookup tables
 * are built at compile time and never change, so threads share them without a lock.
 */
#include "search/checksums.h"

#include <algorithm>
#include <cstring>

// checksum_info indexes this by the kind's numeric value, so the rows must stand in the order of
// ChecksumKind.
const std::array<ChecksumInfo, checksum_kinds> checksum_infos = {{
    {ChecksumKind::crc32, "CRC-32", 4, false, nullptr},
    {ChecksumKind::crc32c, "CRC-32C", 4, false, "(Castagnoli)"},
    {ChecksumKind::crc16, "CRC-16", 2, false, "(CCITT-FALSE)"},
    {ChecksumKind::adler32, "Adler-32", 4, false, nullptr},
    {ChecksumKind::sum8, "Sum-8", 1, false, nullptr},
    {ChecksumKind::sum16, "Sum-16", 2, false, nullptr},
    {ChecksumKind::sum32, "Sum-32", 4, false, nullptr},
    {ChecksumKind::md5, "MD5", 16, true, nullptr},
    {ChecksumKind::sha1, "SHA-1", 20, true, nullptr},
    {ChecksumKind::sha256, "SHA-256", 32, true, nullptr},
    {ChecksumKind::sha512, "SHA-512", 64, true, nullptr},
}};

const ChecksumInfo& checksum_info(ChecksumKind kind) { return checksum_infos[static_cast<std::size_t>(kind)]; }

std::string checksum_text(ChecksumKind kind, std::span<const std::uint8_t> value)
{
    // Digests are written in lower case, the other kinds in upper: byte 0xAF gives "af" for MD5
    // but "AF" for CRC-32.
    const char* digits = checksum_info(kind).digest ? "0123456789abcdef" : "0123456789ABCDEF";
    std::string text;
    for (std::uint8_t byte : value) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

// Higher bytes that don't fit are dropped: 0x1234 gives 12 34 in two bytes, 34 in one. bytes must
// not exceed 8, or the shift would pass the width of value.
ChecksumValue big_endian(std::uint64_t value, std::size_t bytes)
{
    ChecksumValue out(bytes);
    for (std::size_t i = 0; i < bytes; ++i)
        out[bytes - 1 - i] = static_cast<std::uint8_t>(value >> (8 * i));
    return out;
}

namespace {

// Slicing by eight: table k gives a byte's effect k bytes before the end of a group of
// eight, so a group costs eight lookups and no shift per bit.
using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;

constexpr CrcTables reflected_tables(std::uint32_t polynomial)
{
    CrcTables t{};
    for (std::uint32_t b = 0; b < 256; ++b) {
        std::uint32_t crc = b;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? (crc >> 1) ^ polynomial : crc >> 1;
        t[0][b] = crc;
    }
    // Each table carries the previous one's effect past one more zero byte.
    for (std::size_t k = 1; k < 8; ++k)
        for (std::uint32_t b = 0; b < 256; ++b)
            t[k][b] = (t[k - 1][b] >> 8) ^ t[0][t[k - 1][b] & 0xFF];
    return t;
}

// The same for a CRC of 16 bits taken most significant bit first.
constexpr CrcTables forward_tables_16(std::uint16_t polynomial)
{
    CrcTables t{};
    for (std::uint32_t b = 0; b < 256; ++b) {
        // The byte enters at the top of the 16-bit register: b = 1 starts as 0x0100, reaches
        // 0x8000 after seven shifts, and the eighth leaves the polynomial itself.
        std::uint32_t crc = b << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 0x8000 ? ((crc << 1) ^ polynomial) & 0xFFFF : (crc << 1) & 0xFFFF;
        t[0][b] = crc;
    }
    for (std::size_t k = 1; k < 8; ++k)
        for (std::uint32_t b = 0; b < 256; ++b)
            t[k][b] = ((t[k - 1][b] << 8) & 0xFFFF) ^ t[0][t[k - 1][b] >> 8];
    return t;
}

constexpr CrcTables crc32c_tables = reflected_tables(0x82F63B78);
constexpr CrcTables crc16_tables = forward_tables_16(0x1021);

}  // namespace

std::uint32_t crc32c_update(std::uint32_t crc, const std::uint8_t* bytes, std::size_t count)
{
    const CrcTables& t = crc32c_tables;
    // Undoes the inversion the previous call returned with, so pieces chain; a first call with 0
    // starts from all ones.
    crc = ~crc;
    for (; count >= 8; bytes += 8, count -= 8) {
        // The register overlaps the group's first four bytes. The cast keeps bytes[3] << 24 out of
        // the sign bit of an int.
        std::uint32_t low = crc ^ (bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24);
        crc = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^
              t[3][bytes[4]] ^ t[2][bytes[5]] ^ t[1][bytes[6]] ^ t[0][bytes[7]];
    }
    for (; count > 0; ++bytes, --count)
        crc = (crc >> 8) ^ t[0][(crc ^ *bytes) & 0xFF];
    return ~crc;
}

std::uint16_t crc16_update(std::uint16_t crc16, const std::uint8_t* bytes, std::size_t count)
{
    const CrcTables& t = crc16_tables;
    std::uint32_t crc = crc16;
    for (; count >= 8; bytes += 8, count -= 8) {
        // Sixteen bits of register reach only the first two bytes, high half first.
        crc = t[7][bytes[0] ^ (crc >> 8)] ^ t[6][bytes[1] ^ (crc & 0xFF)] ^ t[5][bytes[2]] ^ t[4][bytes[3]] ^
              t[3][bytes[4]] ^ t[2][bytes[5]] ^ t[1][bytes[6]] ^ t[0][bytes[7]];
    }
    // The mask keeps crc within 16 bits, so crc >> 8 stays a valid index.
    for (; count > 0; ++bytes, --count)
        crc = ((crc << 8) & 0xFFFF) ^ t[0][(crc >> 8) ^ *bytes];
    return static_cast<std::uint16_t>(crc);
}

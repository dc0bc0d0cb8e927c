// The checksums and digests the checksum box shows, each a kind with its label, the width
// of its value and how it is written: an integer checksum in uppercase hexadecimal of its
// fixed width (its bytes big-endian), a digest in lowercase hexadecimal in its own byte
// order, as md5sum prints it. CRC-32C and CRC-16 are table code here (zlib and libcrypto
// have neither); the others are zlib's and libcrypto's, fed by the checksum pass.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

enum class ChecksumKind { crc32, crc32c, crc16, adler32, sum8, sum16, sum32, md5, sha1, sha256, sha512 };
inline constexpr std::size_t checksum_kinds = 11;

struct ChecksumInfo {
    ChecksumKind kind;
    const char* label;
    std::size_t bytes;    // the value's length
    bool digest;          // a digest: lowercase, and no other byte order
    const char* variant;  // "(CCITT-FALSE)" after the value, or nullptr
};

// In the box's order.
extern const std::array<ChecksumInfo, checksum_kinds> checksum_infos;
const ChecksumInfo& checksum_info(ChecksumKind kind);

// A value as its bytes: an integer checksum big-endian, a digest in its own order.
using ChecksumValue = std::vector<std::uint8_t>;
// Its text as the box shows it, without the variant: "CBF43926", "d41d8cd9...".
std::string checksum_text(ChecksumKind kind, std::span<const std::uint8_t> value);
// The integer's bytes, big-endian, the value's width of them.
ChecksumValue big_endian(std::uint64_t value, std::size_t bytes);

// CRC-32C (Castagnoli, reflected, 0x82F63B78), carried on from crc over the bytes; 0 to
// begin with. "123456789" gives E3069283.
std::uint32_t crc32c_update(std::uint32_t crc, const std::uint8_t* bytes, std::size_t count);
// CRC-16/CCITT-FALSE (0x1021 not reflected, starting at FFFF, no final xor), carried on
// from crc; 0xFFFF to begin with. "123456789" gives 29B1.
std::uint16_t crc16_update(std::uint16_t crc, const std::uint8_t* bytes, std::size_t count);
inline constexpr std::uint16_t crc16_start = 0xFFFF;

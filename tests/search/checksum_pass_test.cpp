// The checksum pass against plain code kept here: each value of the whole range at once
// (zlib and libcrypto called on one buffer, CRC-32C and CRC-16 a bit at a time), over
// ranges that begin and end inside the reader's blocks, with pending changes laid over,
// on one thread and on several. The check values of "123456789" pin the table code.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "document/document.h"
#include "platform/file.h"
#include "search/checksum_pass.h"
#include "search/file_scan.h"
#include "support/fixture.h"

namespace qob_test {
namespace {

class Quiet final : public ChecksumReport {
public:
    void progress(std::uint64_t done) override
    {
        EXPECT_GT(done, last);
        last = done;
        ++calls;
    }
    bool stop() override { return stop_after != 0 && calls >= stop_after; }
    std::uint64_t last = 0;
    int calls = 0;
    int stop_after = 0;
};

std::string text_of(const ChecksumResult& result, ChecksumKind kind)
{
    return checksum_text(kind, result.values[static_cast<std::size_t>(kind)]);
}

std::string hex_of(ChecksumKind kind, const std::vector<std::uint8_t>& value) { return checksum_text(kind, value); }

// The plain values of bytes, in the box's order.
std::vector<std::string> plain_values(const std::vector<std::uint8_t>& bytes)
{
    std::vector<std::string> values;
    uLong crc = crc32(0, bytes.data(), static_cast<uInt>(bytes.size()));
    std::uint32_t c = 0xFFFFFFFF;
    std::uint32_t c16 = 0xFFFF;
    std::uint64_t sum = 0;
    for (std::uint8_t b : bytes) {
        c ^= b;
        for (int i = 0; i < 8; ++i)
            c = c & 1 ? (c >> 1) ^ 0x82F63B78 : c >> 1;
        c16 ^= static_cast<std::uint32_t>(b) << 8;
        for (int i = 0; i < 8; ++i)
            c16 = c16 & 0x8000 ? ((c16 << 1) ^ 0x1021) & 0xFFFF : (c16 << 1) & 0xFFFF;
        sum += b;
    }
    uLong adler = adler32(1, bytes.data(), static_cast<uInt>(bytes.size()));
    values.push_back(hex_of(ChecksumKind::crc32, big_endian(crc, 4)));
    values.push_back(hex_of(ChecksumKind::crc32c, big_endian(~c, 4)));
    values.push_back(hex_of(ChecksumKind::crc16, big_endian(c16, 2)));
    values.push_back(hex_of(ChecksumKind::adler32, big_endian(adler, 4)));
    values.push_back(hex_of(ChecksumKind::sum8, big_endian(sum & 0xFF, 1)));
    values.push_back(hex_of(ChecksumKind::sum16, big_endian(sum & 0xFFFF, 2)));
    values.push_back(hex_of(ChecksumKind::sum32, big_endian(sum & 0xFFFFFFFF, 4)));
    std::pair<ChecksumKind, const EVP_MD*> digests[] = {{ChecksumKind::md5, EVP_md5()},
                                                        {ChecksumKind::sha1, EVP_sha1()},
                                                        {ChecksumKind::sha256, EVP_sha256()},
                                                        {ChecksumKind::sha512, EVP_sha512()}};
    for (auto [kind, md] : digests) {
        std::vector<std::uint8_t> out(EVP_MAX_MD_SIZE);
        unsigned n = 0;
        EVP_Digest(bytes.data(), bytes.size(), out.data(), &n, md, nullptr);
        out.resize(n);
        values.push_back(hex_of(kind, out));
    }
    return values;
}

std::vector<std::string> pass_values(FileOffset first, FileOffset length)
{
    Quiet report;
    ChecksumResult result = checksum_range(first, length, every_checksum(), report);
    EXPECT_EQ(result.outcome, PassOutcome::done);
    std::vector<std::string> values;
    for (const ChecksumInfo& info : checksum_infos)
        values.push_back(text_of(result, info.kind));
    return values;
}

class ChecksumPassTest : public QobTest {};

TEST_F(ChecksumPassTest, CheckValuesOfTheNineDigits)
{
    std::string digits = "123456789";
    ASSERT_EQ(open_file(make_file({digits.begin(), digits.end()}).c_str()), 0);
    std::vector<std::string> expected = {
        "CBF43926", "E3069283", "29B1", "091E01DE", "DD", "01DD", "000001DD",
        "25f9e794323b453885f5181f1b624d0b", "f7c3bc1d808e04732adf679965ccc34ca7ae3441",
        "15e2b0d3c33891ebb0f1ef609ec419420c20e320ce94c65fbc8c3312448eb225",
        "d9e6762dd1c8eaf6d61b3c6192fc408d4d6d5f1176d0c29169bc24e71c3f274ad27fcd5811b313d681f7e55ec02d73d499c95455b6b5bb503acf574fba8ffe85"};
    EXPECT_EQ(pass_values(0, 9), expected);
}

TEST_F(ChecksumPassTest, RangesAcrossBlocksMatchThePlainValues)
{
    // Several of the pass's blocks of 1 MiB and a tail, so that reads ahead, the
    // streams' lag and the joins all take part; the ranges begin and end mid-block.
    constexpr std::size_t mib = 1024 * 1024;
    auto bytes = pattern_bytes(3 * mib + 4321, 7);
    ASSERT_EQ(open_file(make_file(bytes).c_str()), 0);
    struct Case {
        FileOffset first, length;
    };
    const Case cases[] = {{0, bytes.size()}, {1, bytes.size() - 1}, {mib - 1, 2}, {12345, 2 * mib + 77},
                          {bytes.size() - 1, 1}, {777, 0}};
    for (const Case& c : cases) {
        std::vector<std::uint8_t> part(bytes.begin() + static_cast<long>(c.first),
                                       bytes.begin() + static_cast<long>(c.first + c.length));
        std::vector<std::string> plain = plain_values(part);
        for (std::size_t threads : {1u, 4u}) {
            scan_settings.threads = threads;
            SCOPED_TRACE(std::to_string(threads) + " threads, " + std::to_string(c.first) + "+" + std::to_string(c.length));
            EXPECT_EQ(pass_values(c.first, c.length), plain);
            // CRC-32 alone, its blocks' bytes given back by the threads that read them.
            Quiet report;
            ChecksumResult alone = checksum_range(c.first, c.length, ChecksumSet{}.set(0), report);
            EXPECT_EQ(text_of(alone, ChecksumKind::crc32), plain[0]);
        }
    }
}

TEST_F(ChecksumPassTest, PendingChangesAreLaidOver)
{
    auto bytes = pattern_bytes(1536 * 1024, 3);
    ASSERT_EQ(open_file(make_file(bytes).c_str()), 0);
    for (FileOffset at : {FileOffset{5}, FileOffset{1024 * 1024}, FileOffset{1536 * 1024 - 1}}) {
        add_change(at, bytes[at], static_cast<std::uint8_t>(bytes[at] ^ 0x5A));
        bytes[at] ^= 0x5A;
    }
    EXPECT_EQ(pass_values(0, bytes.size()), plain_values(bytes));
}

TEST_F(ChecksumPassTest, StopsWhenTheReportSaysSo)
{
    auto bytes = pattern_bytes(6 * 1024 * 1024, 2);
    ASSERT_EQ(open_file(make_file(bytes).c_str()), 0);
    Quiet report;
    report.stop_after = 2;
    ChecksumResult result = checksum_range(0, bytes.size(), every_checksum(), report);
    EXPECT_EQ(result.outcome, PassOutcome::stopped);
    EXPECT_EQ(report.calls, 2);
    EXPECT_TRUE(result.values[0].empty());
}

TEST_F(ChecksumPassTest, AFailedReadOrAFileCutShortShowsNoValues)
{
    auto bytes = pattern_bytes(4 * 1024 * 1024, 4);
    auto path = make_file(bytes);
    ASSERT_EQ(open_file(path.c_str()), 0);
    // No device-error handler here: the failed read is not retried.
    platform::inject_read_fault_at(2 * 1024 * 1024 + 10, EIO);
    Quiet report;
    ChecksumResult failed = checksum_range(0, bytes.size(), every_checksum(), report);
    platform::clear_faults();
    EXPECT_EQ(failed.outcome, PassOutcome::failed);
    EXPECT_EQ(failed.failed_at, 2 * 1024 * 1024);
    // The file shortened by another program since it was opened: the range's end is gone.
    std::filesystem::resize_file(path, 2 * 1024 * 1024 + 5);
    Quiet again;
    EXPECT_EQ(checksum_range(0, bytes.size(), every_checksum(), again).outcome, PassOutcome::failed);
}

}  // namespace
}  // namespace qob_test

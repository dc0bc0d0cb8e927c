/*
 * Checks how the bytes at a file position are read as rows of text, with a little-endian and a
 * big-endian reading. The buffer and the count of bytes inside the file are handed over
 * separately, so a case can offer a full buffer and still claim a short file. The first tests
 * compare lists of ten rows through one helper; the table test asks for single rows by number. A
 * reading that can't be made is two dashes, while an empty big-endian text marks a row that has a
 * single reading.
 */
#include "entry/inspector.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Reading {
    const char* label;
    const char* little;
    const char* big;
};

void expect_readings(const std::vector<std::uint8_t>& bytes, std::size_t available, const std::vector<Reading>& want)
{
    auto rows = inspect_bytes(bytes.data(), available);
    // This check has to be fatal: the loop counts by rows but also indexes want, so a longer
    // result would read past the expected list. It ends only this helper; the calling test goes
    // on.
    ASSERT_EQ(want.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(want[i].label);
        EXPECT_STREQ(rows[i].label, want[i].label);
        EXPECT_EQ(rows[i].little, want[i].little);
        EXPECT_EQ(rows[i].big, want[i].big);
    }
}

TEST(InspectorTest, CountingBytesInBothOrders)
{
    // Eight different bytes make a swapped or skipped byte visible: 01 02 is 0x0201 = 513 in
    // little-endian order and 0x0102 = 258 in big-endian. No byte has its top bit set, so the
    // signed rows match the unsigned ones.
    expect_readings({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08}, 8,
                    {
                        {"u8", "1", ""},
                        {"s8", "1", ""},
                        {"u16", "513", "258"},
                        {"s16", "513", "258"},
                        {"u32", "67305985", "16909060"},
                        {"s32", "67305985", "16909060"},
                        {"u64", "578437695752307201", "72623859790382856"},
                        {"s64", "578437695752307201", "72623859790382856"},
                        {"f32", "1.53998961e-36", "2.38793926e-38"},
                        {"f64", "5.447603722011605e-270", "8.2078803991318393e-304"},
                    });
}

TEST(InspectorTest, SignBitsAndFloats)
{
    // 1.0f is 3F800000, -2.0 is C000000000000000; all-ones bytes are -1 at every width.
    expect_readings({0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x00}, 8,
                    {
                        {"u8", "0", ""},
                        {"s8", "0", ""},
                        {"u16", "0", "0"},
                        {"s16", "0", "0"},
                        {"u32", "1065353216", "32831"},
                        {"s32", "1065353216", "32831"},
                        {"u64", "1065353216", "141008071294976"},
                        {"s64", "1065353216", "141008071294976"},
                        {"f32", "1", "4.60060299e-41"},
                        {"f64", "5.2635442471208903e-315", "6.9667243813180855e-310"},
                    });
    // An exponent of all ones with a fraction that isn't zero is a NaN, and the set sign bit puts
    // the minus before it.
    expect_readings({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 8,
                    {
                        {"u8", "255", ""},
                        {"s8", "-1", ""},
                        {"u16", "65535", "65535"},
                        {"s16", "-1", "-1"},
                        {"u32", "4294967295", "4294967295"},
                        {"s32", "-1", "-1"},
                        {"u64", "18446744073709551615", "18446744073709551615"},
                        {"s64", "-1", "-1"},
                        {"f32", "-nan", "-nan"},
                        {"f64", "-nan", "-nan"},
                    });
    // The vector lives only until the end of this statement, so the rows must carry their own text
    // for the checks below.
    auto rows = inspect_bytes(std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0xC0}.data(), 8);
    EXPECT_EQ(rows[9].little, "-2");
    EXPECT_EQ(rows[7].little, "-4611686018427387904");
    rows = inspect_bytes(std::vector<std::uint8_t>{0x80, 0x00, 0, 0, 0, 0, 0, 0}.data(), 8);
    EXPECT_EQ(rows[1].little, "-128");
    EXPECT_EQ(rows[3].big, "-32768");
}

TEST(InspectorTest, WidthsPastTheEndOfTheFileReadDashes)
{
    // Three bytes count though the buffer has eight: the one- and two-byte rows still read, FE FF
    // as 0xFEFF = 65279 or -257 in big-endian order, and the wider rows give dashes instead of
    // using the zeros behind.
    expect_readings({0xFE, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, 3,
                    {
                        {"u8", "254", ""},
                        {"s8", "-2", ""},
                        {"u16", "65534", "65279"},
                        {"s16", "-2", "-257"},
                        {"u32", "--", "--"},
                        {"s32", "--", "--"},
                        {"u64", "--", "--"},
                        {"s64", "--", "--"},
                        {"f32", "--", "--"},
                        {"f64", "--", "--"},
                    });
    expect_readings(std::vector<std::uint8_t>(8, 0), 0,
                    {{"u8", "--", ""}, {"s8", "--", ""}, {"u16", "--", "--"}, {"s16", "--", "--"},
                     {"u32", "--", "--"}, {"s32", "--", "--"}, {"u64", "--", "--"}, {"s64", "--", "--"},
                     {"f32", "--", "--"}, {"f64", "--", "--"}});
}

// The rows a screen of 30 rows shows below f64, each of its bytes and length.
struct TallCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    // May be smaller than the number of bytes above: guid_short has all 16 but admits 15.
    std::size_t available;
    int row;
    const char* little;
    const char* big;
};

TEST(InspectorTest, TallRowsReadTimesDatesGuidsAndCharacters)
{
    // Gives 00 11 22 up to FF. A GUID prints its first three groups with their bytes reversed, 00
    // 11 22 33 as 33221100, and the last eight bytes in order.
    std::vector<std::uint8_t> counting(16);
    for (int i = 0; i < 16; ++i)
        counting[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 0x11);
    // Each order is judged by itself: F0 79 E0 65 read big-endian is a negative 32-bit count and
    // lands in 1961, while t64 gives dashes only for the order whose year doesn't fit.
    const TallCase cases[] = {
        // 0x65E079F0 is 2024-02-29 12:34:56 UTC.
        {"t32", {0xF0, 0x79, 0xE0, 0x65}, 4, 10, "2024-02-29 12:34:56", "1961-09-30 13:17:25"},
        {"t32_before_1970", {0x00, 0x00, 0x00, 0x80}, 4, 10, "1901-12-13 20:45:52", "1970-01-01 00:02:08"},
        {"t32_short", {0xF0, 0x79, 0xE0}, 3, 10, "--", "--"},
        {"t64", {0xF0, 0x79, 0xE0, 0x65, 0, 0, 0, 0}, 8, 11, "2024-02-29 12:34:56", "--"},
        // -62135596800 is 0001-01-01 00:00:00, a second less no year the form has.
        {"t64_first_second", {0x00, 0x09, 0x6E, 0x88, 0xF1, 0xFF, 0xFF, 0xFF}, 8, 11, "0001-01-01 00:00:00", "--"},
        {"t64_before_year_1", {0xFF, 0x08, 0x6E, 0x88, 0xF1, 0xFF, 0xFF, 0xFF}, 8, 11, "--", "--"},
        {"t64_largest", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, 8, 11, "--", "1969-12-31 23:57:51"},
        // 12:34:56 is 0x645C, 2024-02-29 0x585D, 2023-02-29 (no date) 0x565D; all zeros is
        // 1980-00-00, no date either.
        {"dos", {0x5C, 0x64, 0x5D, 0x58}, 4, 12, "2024-02-29 12:34:56", ""},
        {"dos_no_date", {0, 0, 0, 0}, 4, 12, "--", ""},
        {"dos_not_leap", {0x5C, 0x64, 0x5D, 0x56}, 4, 12, "--", ""},
        {"guid", counting, 16, 13, "{33221100-5544-7766-8899-AABBCCDDEEFF}", ""},
        {"guid_short", counting, 15, 13, "--", ""},
        {"utf8_ascii", {'A'}, 1, 14, "U+0041 (1 byte)", ""},
        {"utf8_two", {0xC3, 0xA9}, 2, 14, "U+00E9 (2 bytes)", ""},
        {"utf8_four", {0xF0, 0x9F, 0x98, 0x80}, 4, 14, "U+1F600 (4 bytes)", ""},
        {"utf8_cut_short", {0xC3, 0xA9}, 1, 14, "--", ""},
        {"utf8_continuation", {0xA9}, 1, 14, "--", ""},
        {"utf8_overlong", {0xC0, 0x80}, 2, 14, "--", ""},
        {"utf8_surrogate", {0xED, 0xA0, 0x80}, 3, 14, "--", ""},
        {"utf8_past_10FFFF", {0xF4, 0x90, 0x80, 0x80}, 4, 14, "--", ""},
        {"utf8_at_the_end", {}, 0, 14, "--", ""},
    };
    for (const TallCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes = c.bytes;
        // Fills up with zeros while available keeps the case's own count. If the count were
        // ignored, t32_short would read as a little-endian date in 1970 instead of dashes.
        bytes.resize(inspected_bytes);
        InspectorRow row = inspect_row(c.row, bytes.data(), c.available);
        EXPECT_EQ(row.little, c.little);
        EXPECT_EQ(row.big, c.big);
    }
}

}  // namespace

/*
 * Checks the table of readings that inspect_bytes makes from eight bytes: the same bytes as
 * integers and floats of growing width, in little-endian and big-endian order, given as text.
 * expect_readings compares a whole table, row order included, and the tests feed it bytes chosen
 * to expose byte order, sign and the end of the data. A few extreme values are checked by row
 * index instead.
 */
#include "entry/inspector.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One expected row. big is empty for the one-byte types, since a single byte has no order.
struct Reading {
    const char* label;
    const char* little;
    const char* big;
};

// available is separate from the size of bytes: the callers here pass eight bytes each time and
// use available to say how many of them count.
void expect_readings(const std::vector<std::uint8_t>& bytes, std::size_t available, const std::vector<Reading>& want)
{
    auto rows = inspect_bytes(bytes.data(), available);
    // The loop indexes both tables with one counter, so unequal sizes must stop the helper first.
    // ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(want.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Adds the row's label to a failure, which would otherwise point at the same lines for
        // each row.
        SCOPED_TRACE(want[i].label);
        EXPECT_STREQ(rows[i].label, want[i].label);
        EXPECT_EQ(rows[i].little, want[i].little);
        EXPECT_EQ(rows[i].big, want[i].big);
    }
}

TEST(InspectorTest, CountingBytesInBothOrders)
{
    // Eight different bytes make a wrong order or width visible: 01 02 is 0x0201 = 513
    // little-endian and 0x0102 = 258 big-endian. No sign bit is set, so signed and unsigned agree.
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
    // As a float, all ones is an exponent of all ones with a fraction that isn't zero, which is a
    // NaN; the sign bit puts the minus before it.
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
    // The indices follow the row order of the tables above: 9 is f64, 7 is s64, 1 is s8 and 3 is
    // s16. The temporary vector lives until the end of the statement, long enough for the call.
    auto rows = inspect_bytes(std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0xC0}.data(), 8);
    EXPECT_EQ(rows[9].little, "-2");
    EXPECT_EQ(rows[7].little, "-4611686018427387904");
    rows = inspect_bytes(std::vector<std::uint8_t>{0x80, 0x00, 0, 0, 0, 0, 0, 0}.data(), 8);
    EXPECT_EQ(rows[1].little, "-128");
    EXPECT_EQ(rows[3].big, "-32768");
}

TEST(InspectorTest, WidthsPastTheEndOfTheFileReadDashes)
{
    // Three bytes cover the 16-bit rows but not the 32-bit ones. FE FF is 0xFFFE, or -2, in one
    // order and 0xFEFF, or -257, in the other. Ignoring available would give u32 as 65534 instead
    // of dashes.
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
    // With nothing available even the one-byte rows read dashes, but their big column stays empty.
    expect_readings(std::vector<std::uint8_t>(8, 0), 0,
                    {{"u8", "--", ""}, {"s8", "--", ""}, {"u16", "--", "--"}, {"s16", "--", "--"},
                     {"u32", "--", "--"}, {"s32", "--", "--"}, {"u64", "--", "--"}, {"s64", "--", "--"},
                     {"f32", "--", "--"}, {"f64", "--", "--"}});
}

}  // namespace

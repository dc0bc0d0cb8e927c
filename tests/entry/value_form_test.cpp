/*
 * Checks the way from typed text to the bytes of a value, and the notes given when that fails.
 * Most tests are tables: each case names a type, which is looked up in cell_types, and value_bytes
 * turns the text into bytes in the byte order asked for or into a note. Bytes are spelled out as
 * hex so that one expected string serves both outcomes. The locale test changes state of the whole
 * process and has to put it back, and the last test covers the note for a file that ends too soon.
 */
#include "entry/value_form.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <string>

namespace {

int row_of(const std::string& name)
{
    for (int i = 0; i < all_inspector_rows; ++i)
        if (name == cell_types[i].name)
            return i;
    // No such row. The result must be checked before it is used as an index, as expect_forms does.
    return -1;
}

std::string hex_of(const std::vector<std::uint8_t>& bytes)
{
    std::string text;
    for (std::uint8_t b : bytes) {
        // Room for the separating blank, two hex digits and the closing zero.
        char digits[4];
        std::snprintf(digits, sizeof digits, "%s%02X", text.empty() ? "" : " ", b);
        text += digits;
    }
    return text;
}

struct FormCase {
    const char* row;
    ByteOrder order;
    const char* text;
    // The two can't be confused: the notes start with a blank, the hex with a digit.
    const char* bytes;  // as hex, or the note
};

constexpr ByteOrder le = ByteOrder::little, be = ByteOrder::big;

void expect_forms(std::initializer_list<FormCase> cases)
{
    for (const FormCase& c : cases) {
        SCOPED_TRACE(std::string(c.row) + (c.order == le ? " little " : " big ") + c.text);
        int row = row_of(c.row);
        // A misspelt row name ends the helper here, so the rest of that table isn't run.
        ASSERT_GE(row, 0);
        ValueBytes value = value_bytes(cell_types[row], c.order, c.text);
        // An empty note is the sign of success; otherwise the bytes aren't looked at.
        EXPECT_EQ(value.note.empty() ? hex_of(value.bytes) : value.note, c.bytes);
        if (value.note.empty()) {
            EXPECT_EQ(value.bytes.size(), static_cast<std::size_t>(cell_types[row].width));
        }
    }
}

TEST(ValueFormTest, IntegersInEitherBaseAtTheirBounds)
{
    // 1500 is 0x5DC, so DC 05 in little-endian order and 05 DC in big-endian. Blanks around the
    // number are allowed, the sign comes before 0x, and -0 fits an unsigned type. Leading zeros
    // don't count towards the range, so thirty digits can still be 1.
    expect_forms({
        {"u8", le, "255", "FF"},
        {"u8", le, "0xff", "FF"},
        {"s8", le, "-128", "80"},
        {"s8", le, "-0X80", "80"},
        {"s8", le, "+127", "7F"},
        {"u16", le, "1500", "DC 05"},
        {"u16", be, "1500", "05 DC"},
        {"u16", le, "  0x5DC  ", "DC 05"},
        {"s16", be, "-2", "FF FE"},
        {"u16", le, "-0", "00 00"},
        {"u32", be, "4294967295", "FF FF FF FF"},
        {"s32", le, "-2147483648", "00 00 00 80"},
        {"u64", le, "18446744073709551615", "FF FF FF FF FF FF FF FF"},
        {"u64", be, "0x0102030405060708", "01 02 03 04 05 06 07 08"},
        {"s64", le, "-9223372036854775808", "00 00 00 00 00 00 00 80"},
        {"s64", be, "000000000000000000000000000001", "00 00 00 00 00 00 00 01"},
    });
}

TEST(ValueFormTest, IntegersOutOfRangeOrNotANumber)
{
    // Hexadecimal text is a value and not a bit pattern: 0xFF is 255 and too large for s8, though
    // its one byte would fit. Numbers beyond 64 bits must give the range note as well and not wrap
    // round. The other note quotes the text as typed, blanks included.
    expect_forms({
        {"u8", le, "256", " Out of range for u8: 0 to 255."},
        {"u8", le, "-1", " Out of range for u8: 0 to 255."},
        {"s8", le, "0xFF", " Out of range for s8: -128 to 127."},
        {"s8", le, "-129", " Out of range for s8: -128 to 127."},
        {"u16", be, "65536", " Out of range for u16: 0 to 65535."},
        {"s16", le, "32768", " Out of range for s16: -32768 to 32767."},
        {"u32", le, "4294967296", " Out of range for u32: 0 to 4294967295."},
        {"s32", le, "-2147483649", " Out of range for s32: -2147483648 to 2147483647."},
        {"u64", le, "18446744073709551616", " Out of range for u64: 0 to 18446744073709551615."},
        {"u64", le, "99999999999999999999999999999", " Out of range for u64: 0 to 18446744073709551615."},
        {"s64", le, "9223372036854775808",
         " Out of range for s64: -9223372036854775808 to 9223372036854775807."},
        {"s64", le, "-0x10000000000000000",
         " Out of range for s64: -9223372036854775808 to 9223372036854775807."},
        {"u16", le, "12a", " Not a number for u16: 12a."},
        {"u16", le, "0x", " Not a number for u16: 0x."},
        {"u16", le, "-", " Not a number for u16: -."},
        {"u16", le, "1.5", " Not a number for u16: 1.5."},
        {"u16", le, "1 2", " Not a number for u16: 1 2."},
        {"u16", le, "+-1", " Not a number for u16: +-1."},
        {"u32", le, " 0xG ", " Not a number for u32:  0xG ."},
    });
}

TEST(ValueFormTest, FloatsAsStrtodReadsThem)
{
    // 1.5 is 0x3FC00000, hence 00 00 C0 3F. Too small and too large are treated differently: 1e-50
    // quietly becomes zero, while 1e39 is out of range, although a typed inf is accepted. The sign
    // of a NaN is kept in its top bit, 7F C0 against FF C0.
    expect_forms({
        {"f32", le, "1.5", "00 00 C0 3F"},
        {"f32", be, "-2e-3", "BB 03 12 6F"},
        {"f32", le, "0x1p-3", "00 00 00 3E"},
        {"f64", le, "0x1p-3", "00 00 00 00 00 00 C0 3F"},
        {"f32", le, "inf", "00 00 80 7F"},
        {"f64", be, "-inf", "FF F0 00 00 00 00 00 00"},
        {"f32", be, "nan", "7F C0 00 00"},
        {"f32", be, "-nan", "FF C0 00 00"},
        {"f64", be, "nan", "7F F8 00 00 00 00 00 00"},
        {"f64", be, "-nan", "FF F8 00 00 00 00 00 00"},
        // The nearest float, a subnormal, zero, and the largest finite one.
        {"f32", le, "1e-45", "01 00 00 00"},
        {"f64", le, "5e-324", "01 00 00 00 00 00 00 00"},
        {"f32", le, "1e-50", "00 00 00 00"},
        {"f32", le, "3.4028235e38", "FF FF 7F 7F"},
        {"f32", le, "1e39", " Out of range for f32: -3.40282347e+38 to 3.40282347e+38."},
        {"f32", le, "-1e39", " Out of range for f32: -3.40282347e+38 to 3.40282347e+38."},
        {"f64", le, "1e309", " Out of range for f64: -1.7976931348623157e+308 to 1.7976931348623157e+308."},
        {"f32", le, "1,5", " Not a number for f32: 1,5."},
        {"f32", le, "1.5x", " Not a number for f32: 1.5x."},
        {"f64", le, ".", " Not a number for f64: .."},
    });
}

// A locale whose decimal mark is a comma: the machine's own, or one made for the test.
bool comma_locale(const std::filesystem::path& dir)
{
    // On failure setlocale returns null and changes nothing. On success the new locale stays set
    // for the whole process, and the caller has to restore it.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        return true;
    std::filesystem::create_directories(dir);
    std::string make = "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    // Also reached when localedef isn't installed, as the shell then returns an error; the test is
    // skipped in that case.
    if (std::system(make.c_str()) != 0)
        return false;
    ::setenv("LOCPATH", dir.c_str(), 1);
    return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
}

TEST(ValueFormTest, FloatsReadAPointWhateverTheLocale)
{
    // Copied into a string because a later setlocale call may overwrite the text it returned.
    std::string kept = std::setlocale(LC_NUMERIC, nullptr);
    auto dir = std::filesystem::temp_directory_path() / ("qob-locale-" + std::to_string(::getpid()));
    bool comma = comma_locale(dir);
    // Both texts are converted while the comma is in force, and only the results are kept for the
    // checks.
    ValueBytes point = value_bytes(cell_types[row_of("f32")], le, "1.5");
    ValueBytes with_comma = value_bytes(cell_types[row_of("f64")], le, "1,5");
    // Everything is put back before the first check, since the skip below leaves the function at
    // once and other tests need the old locale.
    std::setlocale(LC_NUMERIC, kept.c_str());
    ::unsetenv("LOCPATH");
    std::filesystem::remove_all(dir);
    if (!comma)
        GTEST_SKIP() << "no locale with a decimal comma";
    EXPECT_EQ(hex_of(point.bytes), "00 00 C0 3F");
    EXPECT_EQ(with_comma.note, " Not a number for f64: 1,5.");
}

TEST(ValueFormTest, DatesGuidsAndTheirNotes)
{
    // The form of the date is checked before its range, so month 13 is not a date while 1979 is
    // out of range for dos. That type counts seconds in twos: 12:34:57 gives the same bytes as
    // 12:34:56, and 23:59:59 is accepted on the last day although the range ends at 23:59:58. A
    // GUID may have both braces or none, in either case of letters.
    expect_forms({
        {"t32", le, "2024-02-29 12:34:56", "F0 79 E0 65"},
        {"t32", be, "1970-01-01 00:00:00", "00 00 00 00"},
        {"t32", le, "1901-12-13 20:45:52", "00 00 00 80"},
        {"t32", be, "2038-01-19 03:14:07", "7F FF FF FF"},
        {"t32", le, "2038-01-19 03:14:08", " Out of range for t32: 1901-12-13 20:45:52 to 2038-01-19 03:14:07."},
        {"t32", le, "1901-12-13 20:45:51", " Out of range for t32: 1901-12-13 20:45:52 to 2038-01-19 03:14:07."},
        {"t64", le, "0001-01-01 00:00:00", "00 09 6E 88 F1 FF FF FF"},
        {"t64", be, "9999-12-31 23:59:59", "00 00 00 3A FF F4 41 7F"},
        {"t64", le, "0000-12-31 23:59:59", " Out of range for t64: 0001-01-01 00:00:00 to 9999-12-31 23:59:59."},
        {"t32", le, "2023-02-29 00:00:00", " Not a date for t32: 2023-02-29 00:00:00."},
        {"t64", le, "2024-02-29 24:00:00", " Not a date for t64: 2024-02-29 24:00:00."},
        {"t32", le, "2024-2-29 12:34:56", " Not a date for t32: 2024-2-29 12:34:56."},
        {"t32", le, "2024-02-29T12:34:56", " Not a date for t32: 2024-02-29T12:34:56."},
        {"dos", le, "2024-02-29 12:34:56", "5C 64 5D 58"},
        {"dos", le, "2024-02-29 12:34:57", "5C 64 5D 58"},
        {"dos", le, "1980-01-01 00:00:00", "00 00 21 00"},
        {"dos", le, "2107-12-31 23:59:59", "7D BF 9F FF"},
        {"dos", le, "1979-12-31 23:59:59", " Out of range for dos: 1980-01-01 00:00:00 to 2107-12-31 23:59:58."},
        {"dos", le, "2108-01-01 00:00:00", " Out of range for dos: 1980-01-01 00:00:00 to 2107-12-31 23:59:58."},
        {"dos", le, "1980-13-01 00:00:00", " Not a date for dos: 1980-13-01 00:00:00."},
        {"guid", le, "{33221100-5544-7766-8899-AABBCCDDEEFF}",
         "00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF"},
        {"guid", le, "33221100-5544-7766-8899-aabbccddeeff", "00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF"},
        {"guid", le, "{33221100-5544-7766-8899-AABBCCDDEEFF", " Not a GUID: {33221100-5544-7766-8899-AABBCCDDEEFF."},
        {"guid", le, "33221100554477668899AABBCCDDEEFF", " Not a GUID: 33221100554477668899AABBCCDDEEFF."},
        {"guid", le, "{33221100-5544-7766-8899-AABBCCDDEEFG}", " Not a GUID: {33221100-5544-7766-8899-AABBCCDDEEFG}."},
    });
}

TEST(ValueFormTest, ShortFileNotes)
{
    // The article follows the sound of the name, "A u32" but "An s64" and "An f32", and "byte" is
    // singular for 1 only, not for 0.
    EXPECT_EQ(short_file_note(cell_types[row_of("u32")], 2),
              " A u32 needs 4 bytes: the file ends 2 bytes after the cursor.");
    EXPECT_EQ(short_file_note(cell_types[row_of("s64")], 1),
              " An s64 needs 8 bytes: the file ends 1 byte after the cursor.");
    EXPECT_EQ(short_file_note(cell_types[row_of("f32")], 0),
              " An f32 needs 4 bytes: the file ends 0 bytes after the cursor.");
    EXPECT_EQ(short_file_note(cell_types[row_of("u8")], 0),
              " A u8 needs 1 byte: the file ends 0 bytes after the cursor.");
    EXPECT_EQ(short_file_note(cell_types[row_of("guid")], 15),
              " A guid needs 16 bytes: the file ends 15 bytes after the cursor.");
}

}  // namespace

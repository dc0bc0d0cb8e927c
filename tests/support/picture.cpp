/*
 * Compares a drawn picture with the cells of a screen and turns cells back into readable text for
 * the failure message. A picture's glyphs are first decoded from UTF-8 and mapped to screen codes,
 * so text is compared code by code and not by look. Colours go the other way: the screen's
 * attributes become legend letters, which are compared as strings. Columns and rows count from 1
 * throughout, and ranges include both ends.
 */
#include "support/picture.h"

#include <cstdio>

#include "platform/cp437.h"

namespace qob_test {
namespace {

// Cells lie row after row: column 3 of row 2 is at index screen_columns + 2. Nothing is checked
// here, so callers must keep column and row on the screen.
const Cell& cell_of(const Screen& screen, int column, int row)
{
    return screen[static_cast<std::size_t>((row - 1) * screen_columns + (column - 1))];
}

// The characters of a UTF-8 string; a byte that starts no valid sequence stands for itself.
std::vector<char32_t> characters_of(const std::string& text)
{
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // The shift leaves the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
        // for four. For E2 95 91 the value grows from 2 to 0x95 to 0x2551, the double vertical
        // line.
        char32_t ch = length == 1 ? lead : lead & (0x3F >> (length - 1));
        bool valid = i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            ch = ch << 6 | (next & 0x3F);
        }
        out.push_back(valid ? ch : lead);
        // After a bad or cut-off sequence only the lead is skipped, so the bytes behind it are
        // decoded afresh.
        i += valid ? length : 1;
    }
    return out;
}

// The screen code a picture means by a glyph: the printable codes first, so that a space
// is 0x20 and not one of the other blank cells.
int code_for(char32_t glyph)
{
    // Codes from 0x100 on wrap to 0x00..0x1F in the cast, which puts those after 0xFF in the
    // search. The first match wins.
    for (int code = 0x20; code < 0x120; ++code)
        if (platform::cp437_glyph(static_cast<std::uint8_t>(code)) == glyph)
            return code & 0xFF;
    return -1;
}

std::string glyph_text(std::uint8_t code)
{
    std::string out;
    platform::append_utf8(out, platform::cp437_glyph(code));
    return out;
}

std::string colour_letters(const Screen& screen, int column, int row, std::size_t width,
                           const std::map<char, TextAttr>& legend)
{
    std::string letters;
    for (std::size_t k = 0; k < width; ++k) {
        TextAttr attr = cell_of(screen, column + static_cast<int>(k), row).attr;
        char letter = '?';
        // The loop runs on after a match, so of two letters with the same attribute the later in
        // the map's order wins. A legend should therefore give each attribute one letter.
        for (const auto& [name, value] : legend)
            if (value == attr)
                letter = name;
        letters += letter;
    }
    return letters;
}

// The first cell of a picture row that the screen shows otherwise, or -1.
int first_text_difference(const Screen& screen, int column, int row, const std::vector<std::uint8_t>& codes)
{
    // Compares codes.size() cells and returns a screen column, not an index into the picture;
    // columns start at 1, so -1 can't be mistaken for one.
    for (std::size_t k = 0; k < codes.size(); ++k)
        if (cell_of(screen, column + static_cast<int>(k), row).code != codes[k])
            return column + static_cast<int>(k);
    return -1;
}

}  // namespace

std::vector<std::uint8_t> codes_of(const std::string& glyphs)
{
    std::vector<std::uint8_t> codes;
    for (char32_t ch : characters_of(glyphs)) {
        int code = code_for(ch);
        EXPECT_GE(code, 0) << "no screen code shows U+" << std::hex << static_cast<unsigned>(ch);
        // A glyph without a code has already failed the test through EXPECT_GE; the '?' holds its
        // cell so that the glyphs after it keep their columns.
        codes.push_back(static_cast<std::uint8_t>(code < 0 ? '?' : code));
    }
    return codes;
}

std::string glyphs_of(const Screen& screen, int row, int from, int to)
{
    std::string out;
    for (int column = from; column <= to; ++column)
        out += glyph_text(cell_of(screen, column, row).code);
    return out;
}

::testing::AssertionResult shows(const Picture& picture, const Screen& screen)
{
    std::string differences;
    // The rows are appended as strings and only the short heading goes through the fixed buffer,
    // since a row of UTF-8 can be far longer than its count of cells.
    auto note = [&](int row, const char* what, const std::string& want, const std::string& got, int column) {
        char where[96];
        std::snprintf(where, sizeof where, "\n  row %d %s, from column %d:", row, what, column);
        differences += where;
        differences += "\n    expected |" + want + "|\n    shown    |" + got + "|";
    };
    for (std::size_t k = 0; k < picture.text.size(); ++k) {
        int row = picture.row + static_cast<int>(k);
        std::vector<std::uint8_t> codes = codes_of(picture.text[k]);
        // Counted in codes, not bytes: four box glyphs take 12 bytes of UTF-8 but end at column 24
        // when they start at 21.
        int last = picture.column + static_cast<int>(codes.size()) - 1;
        // This must come before any cell is read, as cell_of doesn't check its place. It ends the
        // comparison at once, without the differences gathered so far.
        if (row > screen_rows() || last > screen_columns)
            return ::testing::AssertionFailure() << "picture row " << k << " lies off the screen";
        int differs = first_text_difference(screen, picture.column, row, codes);
        if (differs >= 0) {
            note(row, "text", picture.text[k], glyphs_of(screen, row, picture.column, last), picture.column);
            // Two codes can look alike, as 0x00 and 0x20 do, and then both rows print the same;
            // the code tells them apart.
            char code[80];
            std::snprintf(code, sizeof code, "\n    first difference at column %d: code 0x%02X", differs,
                          cell_of(screen, differs, row).code);
            differences += code;
        }
    }
    for (std::size_t k = 0; k < picture.colours.size(); ++k) {
        int row = picture.row + static_cast<int>(k);
        const std::string& want = picture.colours[k];
        // An unlisted letter is an error in the picture itself, so it is reported as such and not
        // as a difference in colour.
        for (char letter : want)
            if (!picture.legend.count(letter))
                return ::testing::AssertionFailure() << "colour letter '" << letter << "' is not in the legend";
        if (row > screen_rows() || picture.column + static_cast<int>(want.size()) - 1 > screen_columns)
            return ::testing::AssertionFailure() << "colour row " << k << " lies off the screen";
        std::string got = colour_letters(screen, picture.column, row, want.size(), picture.legend);
        if (got != want)
            note(row, "colours ('?' is an attribute not in the legend)", want, got, picture.column);
    }
    if (differences.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the screen differs from the picture:" << differences;
}

std::string screen_text(const Screen& screen, int row, int from, int to)
{
    std::string text;
    // The raw code becomes one char, with no conversion to UTF-8, so index 0 is column from and
    // each cell takes one place.
    for (int column = from; column <= to; ++column)
        text += static_cast<char>(cell_of(screen, column, row).code);
    return text;
}

std::string screen_text(int row, int from, int to) { return screen_text(console.cells, row, from, to); }

std::vector<std::uint8_t> screen_attrs(const Screen& screen, int row, int from, int to)
{
    std::vector<std::uint8_t> attrs;
    for (int column = from; column <= to; ++column)
        attrs.push_back(cell_of(screen, column, row).attr);
    return attrs;
}

std::vector<std::uint8_t> screen_attrs(int row, int from, int to) { return screen_attrs(console.cells, row, from, to); }

std::uint8_t attr_at(int column, int row) { return cell_at(column, row).attr; }
std::uint8_t code_at(int column, int row) { return cell_at(column, row).code; }

}  // namespace qob_test

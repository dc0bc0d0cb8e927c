#include "window/render.h"

#include "console/screen.h"
#include "window/page.h"
#include "support/fixture.h"

namespace qob_test {
namespace {

class RenderTest : public QobTest {
protected:
    // A page at base with the given length, without a file behind it.
    void draw(FileOffset base, int length)
    {
        page.page_base = base;
        page.page_length = static_cast<int>(length);
        for (int i = 0; i < page_bytes(); ++i)
            page.buffer[i] = static_cast<std::uint8_t>(i);
        render_page();
    }
};

TEST_F(RenderTest, OffsetColumnFormats)
{
    struct {
        FileOffset base;
        int line;
        const char* text;
    } const cases[] = {
        {0x1230, 0, "001230-00004656"},
        {0xFFFFF0, 0, "FFFFF0-16777200"},
        {0x1000000, 0, "01000000-      "},
        {0xFFF0, 1, "010000-00065536"},
        {0xFFF0, 2, "010010-00065552"},
        {0xFFFFC0, 3, "FFFFF0-16777200"},
        {0xFFFFC0, 4, "01000000-      "},
        {0xFFFFFFF0, 0, "FFFFFFF0-      "},
        // From 4 GiB on, the hexadecimal digits the offset needs: no line wraps to 0.
        {0xFFFFFFF0, 1, "100000000-     "},
        {0xFFFFFFF0, 19, "100000120-     "},
        {0x180000000, 0, "180000000-     "},
        {0xFFFFFFFFF0, 0, "FFFFFFFFF0-    "},
        {0xFFFFFFFFFFFFF0, 1, "100000000000000"},
        {0x7FFFFFFFFFFFFEC0, 19, "7FFFFFFFFFFFFFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        draw(c.base, 320);
        EXPECT_EQ(screen_text(3 + c.line, 1, 15), c.text);
        EXPECT_EQ(attr_at(1, 3 + c.line), 0x1E);
    }
}

TEST_F(RenderTest, SixteenDigitOffsetsTakeColumn16AndGiveItBack)
{
    document.file_length = 0x7FFFFFFFFFFFFFFF;
    draw(0x0FFFFFFFFFFFFFF0, 320);
    EXPECT_EQ(screen_text(3, 1, 16), "FFFFFFFFFFFFFF0 ");
    EXPECT_EQ(screen_text(4, 1, 16), "1000000000000000");
    EXPECT_EQ(attr_at(16, 4), 0x1E);
    // The last line is 0x0FFFFFFFFFFFFE00 + 0x130, again 15 digits, so column 16 must lose both
    // the old digit and its colour.
    draw(0x0FFFFFFFFFFFFE00, 320);
    EXPECT_EQ(screen_text(22, 1, 16), "FFFFFFFFFFFFF30 ");
    EXPECT_EQ(attr_at(16, 22), 0x1A);
    for (int row = 3; row <= 22; ++row)
        EXPECT_EQ(code_at(16, row), ' ');
}

TEST_F(RenderTest, EmptyPageShowsAllOffsetsAndOnlyTheSeparators)
{
    draw(0, 0);
    EXPECT_EQ(screen_text(3, 1, 15), "000000-00000000");
    EXPECT_EQ(screen_text(22, 1, 15), "000130-00000304");
    for (int row = 3; row <= 22; ++row) {
        EXPECT_EQ(screen_text(row, 17, 80), std::string(23, ' ') + "-" + std::string(40, ' '));
        EXPECT_EQ(attr_at(40, row), 0x1E);
        EXPECT_EQ(attr_at(17, row), 0x17);
        EXPECT_EQ(attr_at(80, row), 0x17);
    }
}

TEST_F(RenderTest, ShortPageBlanksThePositionsPastItsEnd)
{
    draw(0, 5);
    EXPECT_EQ(screen_text(3, 17, 34), "00 01 02 03 04    ");
    // The explicit length 5 is needed because the text starts with a zero byte, which would
    // otherwise end it.
    EXPECT_EQ(screen_text(3, 65, 69), std::string("\x00\x01\x02\x03\x04", 5));
    EXPECT_EQ(screen_text(3, 70, 80), std::string(11, ' '));
    EXPECT_EQ(screen_text(4, 17, 64), std::string(23, ' ') + "-" + std::string(24, ' '));
}

// The window says which cells show the file's bytes: the character pane's, as far as the
// page goes; the digits are ASCII anyway.
TEST_F(RenderTest, TheCharacterPaneSaysWhichCellsAreBytes)
{
    draw(0, 20);
    EXPECT_TRUE(cell_at(65, 3).file_byte);
    EXPECT_TRUE(cell_at(68, 4).file_byte);  // byte 19
    EXPECT_FALSE(cell_at(69, 4).file_byte);  // past the end
    EXPECT_FALSE(cell_at(17, 3).file_byte);
    EXPECT_FALSE(cell_at(1, 3).file_byte);
    draw_byte(30, 0x41, attr_changed);
    EXPECT_TRUE(cell_at(79, 4).file_byte);
}

TEST_F(RenderTest, ChangedBytesUseTheChangedColourInBothPanes)
{
    add_change(0x107, 7, 7);  // position 7 of line 0: the '-' follows it; old value kept: still changed
    draw(0x100, 320);
    // Position 7 starts at column 17 + 3 * 7 = 38, and its character is at 65 + 7 = 72.
    EXPECT_EQ(screen_text(3, 38, 40), "07-");
    EXPECT_EQ(attr_at(38, 3), 0x4F);
    EXPECT_EQ(attr_at(39, 3), 0x4F);
    EXPECT_EQ(attr_at(40, 3), 0x1E);
    EXPECT_EQ(attr_at(72, 3), 0x4F);
    EXPECT_EQ(attr_at(35, 3), 0x17);  // the byte before it
    EXPECT_EQ(attr_at(37, 3), 0x17);  // its separator cell stays plain
}

TEST_F(RenderTest, EveryByteValueIsOneCellOfItsOwnCode)
{
    page.page_base = 0;
    page.page_length = 256;
    for (int i = 0; i < 256; ++i)
        page.buffer[i] = static_cast<std::uint8_t>(i);
    render_page();
    // Control codes and zero take one cell like other values; byte 0x1F belongs at column 80, row
    // 4.
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(code_at(65 + i % 16, 3 + i / 16), i);
    EXPECT_EQ(console.cursor_shape, cursor_block);
}

}  // namespace
}  // namespace qob_test

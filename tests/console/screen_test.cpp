/*
 * Checks the 80 by 25 character screen by writing through its calls and reading back codes,
 * colours and the cursor. Positions count from 1, with the column first in go_to and the row first
 * in screen_text. The colour from set_attr stays in force for later writes and clears, so tests
 * set it before they draw. The last test covers the key queue, where looking at a key must not
 * take it.
 */
#include "console/screen.h"

#include "console/keyboard.h"
#include "console/text.h"
#include "support/fixture.h"

namespace qob_test {
namespace {

class ScreenTest : public QobTest {};

TEST_F(ScreenTest, WritingPastColumn80StaysOnTheRowWithoutWrapAdvance)
{
    console.wrap_advance = 0;
    set_attr(0x4A);
    go_to(1, 23);
    write_text(std::string(80, 'x').c_str());
    EXPECT_EQ(cursor_column(), 1);
    EXPECT_EQ(cursor_row(), 23);
    go_to(53, 25);
    // Columns 53 to 80 are 28 cells, so the last y lands in the bottom right corner, where
    // advancing a row would scroll the screen.
    write_text(std::string(28, 'y').c_str());
    EXPECT_EQ(cursor_column(), 1);
    EXPECT_EQ(cursor_row(), 25);
    EXPECT_EQ(screen_text(1, 1, 3), "   ");  // nothing scrolled
}

TEST_F(ScreenTest, WrapAdvanceScrollsAtTheBottom)
{
    set_attr(0x1A);
    go_to(1, 1);
    write_text("top");
    go_to(80, 25);
    write_text("z");
    EXPECT_EQ(cursor_column(), 1);
    EXPECT_EQ(cursor_row(), 25);
    // The z was written on row 25 and is found on row 24 because the wrap scrolled the screen up
    // by one; the fresh bottom row takes the current colour.
    EXPECT_EQ(code_at(80, 24), 'z');
    EXPECT_EQ(attr_at(1, 25), 0x1A);
}

TEST_F(ScreenTest, CarriageReturnAndLineFeedMoveWithinTheWindow)
{
    put_string_at("ab\r\ncd", 5, 3);
    EXPECT_EQ(screen_text(3, 5, 6), "ab");
    EXPECT_EQ(screen_text(4, 1, 2), "cd");
}

TEST_F(ScreenTest, PutCellShowsControlCodesAndMovesNothing)
{
    for (std::uint8_t code : {0x0D, 0x0A, 0x07, 0x00}) {
        go_to(10, 10);
        put_cell(code, 0x5E);
        EXPECT_EQ(code_at(10, 10), code);
        EXPECT_EQ(attr_at(10, 10), 0x5E);
        EXPECT_EQ(cursor_column(), 10);
        EXPECT_EQ(cursor_row(), 10);
    }
}

TEST_F(ScreenTest, RectanglesRoundTripExactly)
{
    // Cells run row by row, four to a row, so the last one, index 7, belongs at column 6, row 5.
    // The codes include carriage return, line feed and bell, which must be stored and not acted
    // on.
    const Cell image[4 * 2] = {{0x00, 0x4F, true}, {0x0D, 0x17}, {0x0A, 0x1E}, {0xFF, 0x70, true},
                               {'a', 0x07},        {'b', 0x5F},  {0x07, 0x4A}, {0xB3, 0x1F}};
    restore_rect(3, 4, 6, 5, image);
    EXPECT_EQ(code_at(3, 4), 0x00);
    EXPECT_EQ(attr_at(6, 5), 0x1F);
    Cell copy[std::size(image)];
    save_rect(3, 4, 6, 5, copy);
    EXPECT_TRUE(std::equal(std::begin(image), std::end(image), copy));
}

TEST_F(ScreenTest, OnlyAByteCellSaysItShowsAByte)
{
    go_to(10, 10);
    put_byte_cell(0x82, 0x17);
    EXPECT_TRUE(cell_at(10, 10).file_byte);
    put_cell(0x82, 0x17);
    EXPECT_FALSE(cell_at(10, 10).file_byte) << "a write of the same code and colours over it";
    put_byte_cell(0x82, 0x17);
    write_text("x");
    EXPECT_FALSE(cell_at(10, 10).file_byte);
}

TEST_F(ScreenTest, ClearScreenFillsOnlyTheWindow)
{
    set_attr(0x4F);
    set_window(22, 8, 59, 18);
    clear_screen();
    // Widening the window again leaves the cursor at the cleared window's top left corner, which
    // the last two checks read in screen coordinates.
    set_window(1, 1, 80, 25);
    EXPECT_EQ(attr_at(22, 8), 0x4F);
    EXPECT_EQ(attr_at(59, 18), 0x4F);
    EXPECT_EQ(attr_at(21, 8), 0x07);
    EXPECT_EQ(attr_at(60, 18), 0x07);
    EXPECT_EQ(cursor_column(), 22);
    EXPECT_EQ(cursor_row(), 8);
}

TEST_F(ScreenTest, PutBlanksOfZeroOrLessWritesNothing)
{
    go_to(5, 5);
    put_blanks(0);
    put_blanks(-3);
    EXPECT_EQ(cursor_column(), 5);
    put_blanks(2);
    EXPECT_EQ(cursor_column(), 7);
}

TEST_F(ScreenTest, KeyWaitingLeavesTheKeyForReadKey)
{
    EXPECT_EQ(key_waiting(), 0);
    push_key(key_f1);
    EXPECT_EQ(key_waiting(), key_f1);
    EXPECT_EQ(key_waiting(), key_f1);
    EXPECT_EQ(read_key(), key_f1);
    EXPECT_EQ(key_waiting(), 0);
}

}  // namespace
}  // namespace qob_test

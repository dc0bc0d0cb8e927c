#include "entry/goto.h"

#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/screen.h"
#include "editor/loop.h"
#include "window/cursor.h"
#include "window/edit_state.h"
#include "window/page.h"
#include "window/render.h"
#include "support/fixture.h"

namespace qob_test {
namespace {

const std::string bar_23 = "Alt+ \xB3 (G)oto File Offset    (C)alculator       (M)ode Of Edit        \xB3 Home End";
const std::string bar_24 = "     \xB3 (F)ind Byte(s)/Text   (R)estart Search   (E)dit Enable/Disable \xB3 F1=Help ";

class GotoTest : public QobTest {
protected:
    // Alt+G with the field's keys typed: digits on the Hex line unless Down comes first.
    void go(const std::vector<KeyWord>& keys)
    {
        for (KeyWord key : keys)
            push_key(key);
        press(key_alt_g);
    }
};

std::vector<KeyWord> typed(const std::string& text, KeyWord last = key_enter)
{
    std::vector<KeyWord> keys;
    for (char c : text)
        keys.push_back(c == '\n' ? key_down : char_key(c));
    keys.push_back(last);
    return keys;
}

struct GotoCase {
    const char* name;
    std::size_t size;
    std::uint32_t base;
    int index;
    std::vector<KeyWord> keys;
    std::uint32_t want_base;
    int want_index;
};

void PrintTo(const GotoCase& c, std::ostream* os) { *os << c.name; }

const GotoCase goto_cases[] = {
    // Offset 0: the first page, unless it is shown already.
    {"zero_shows_the_first_page", 1000, 320, 50, typed("0"), 0, 0},
    {"zero_on_the_first_page_moves_the_cursor", 1000, 0, 21, typed("0"), 0, 0},
    // An offset equal to the page's base is a target as any other; Esc or an empty
    // field move nothing.
    {"the_pages_own_base_in_hex", 1000, 320, 5, typed("140"), 160, 160},
    {"the_pages_own_base_in_decimal", 1000, 320, 5, typed("\n320"), 160, 160},
    {"esc", 1000, 320, 5, typed("3E7", key_esc), 320, 5},
    {"empty_field", 1000, 320, 5, typed(""), 320, 5},
    // The target's line is the 11th of the page, or the page starts at 0.
    {"target_in_the_first_ten_lines", 1000, 0, 3, typed("AF"), 0, 175},
    {"target_on_the_eleventh_line", 1000, 0, 3, typed("B0"), 16, 160},
    {"decimal_target", 1000, 320, 0, typed("\n330"), 160, 170},
    {"offset_one", 1000, 0, 0, typed("1"), 0, 1},
    // The last byte, and every offset past it.
    {"the_last_byte", 1000, 0, 0, typed("3E7"), 832, 167},
    {"one_past_the_last_byte", 1000, 0, 0, typed("3E8"), 832, 167},
    {"the_largest_hex_number", 1000, 0, 0, typed("FFFFFFFF"), 832, 167},
    {"a_decimal_number_beyond_the_range", 1000, 0, 0, typed("\n9999999999"), 832, 167},
    // A length that is a multiple of 16: the last byte ends its line.
    {"whole_lines_last_byte_in_hex", 1600, 0, 0, typed("640"), 1424, 175},
    {"whole_lines_past_the_end_in_decimal", 1600, 0, 0, typed("\n1600"), 1424, 175},
    // Shorter than a page: always based at 0.
    {"short_file_inside", 100, 0, 7, typed("50"), 0, 80},
    {"short_file_last_byte", 100, 0, 7, typed("63"), 0, 99},
    {"short_file_past_the_end", 100, 0, 7, typed("\n100"), 0, 99},
    {"short_file_zero", 100, 0, 7, typed("0"), 0, 0},
};

class Target : public GotoTest, public ::testing::WithParamInterface<GotoCase> {};

TEST_P(Target, WhereThePageLands)
{
    const GotoCase& c = GetParam();
    start_at(c.size, c.base, c.index);
    go(c.keys);
    EXPECT_EQ(page.page_base, c.want_base);
    EXPECT_EQ(page.cursor_index, c.want_index);
    EXPECT_EQ(cursor_column(), 17 + 3 * (c.want_index % 16));
    EXPECT_EQ(cursor_row(), 3 + c.want_index / 16);
    EXPECT_EQ(screen_text(23), bar_23);
    EXPECT_EQ(screen_text(24), bar_24);
    EXPECT_EQ(console.cursor_shape, cursor_block);
    EXPECT_EQ(keyboard.ran_dry, 0u);
}

INSTANTIATE_TEST_SUITE_P(GotoTest, Target, ::testing::ValuesIn(goto_cases), case_name<GotoCase>);

TEST_F(GotoTest, LastByteOfTheFileShownUnderTheCursor)
{
    auto bytes = pattern_bytes(1000);
    open_editor(bytes);
    go(typed("3E7"));
    EXPECT_EQ(page.page_length, 168);
    EXPECT_TRUE(page.at_eof);
    EXPECT_EQ(screen_text(3, 1, 15), "000340-00000832");
    char last[3];
    std::snprintf(last, sizeof last, "%02X", bytes[999]);
    EXPECT_EQ(screen_text(13, 38, 39), last);
    EXPECT_EQ(attr_at(65 + 7, 13), 0x5E);
}

TEST_F(GotoTest, OldHighlightDoesNotSurviveTheMove)
{
    start_at(1000, 0, 0);
    go(typed("3E7"));
    int highlighted = 0;
    for (int row = 3; row <= 22; ++row)
        for (int column = 1; column <= 80; ++column)
            highlighted += attr_at(column, row) == 0x5E ? 1 : 0;
    EXPECT_EQ(highlighted, 1);
    press(key_left);
    EXPECT_EQ(page.cursor_index, 166);
    EXPECT_EQ(attr_at(65 + 7, 13), 0x17);
    EXPECT_EQ(attr_at(65 + 6, 13), 0x5E);
}

TEST_F(GotoTest, CursorGoesBackWhereItWasWhenNothingMoves)
{
    // In the character mode the cursor stands in the character pane.
    start_at(1000, 320, 37);
    press(key_alt_m);
    auto before = console.cells;
    go(typed("12", key_esc));
    EXPECT_EQ(cursor_column(), 65 + 5);
    EXPECT_EQ(cursor_row(), 5);
    EXPECT_EQ(console.cells, before);
    EXPECT_EQ(editing.mode, char_mode);
}

TEST_F(GotoTest, ChangesAreLaidOverThePageGoneTo)
{
    start_at(1000, 0, 0);
    add_change(999, 0, 0xAB);
    go(typed("3E7"));
    EXPECT_EQ(page.buffer[167], 0xAB);
    EXPECT_EQ(screen_text(1, 65, 75), "Byte Change");
}

TEST_F(GotoTest, EmptyFileShowsTheFieldAndChangesNothing)
{
    open_editor(std::vector<std::uint8_t>{});
    auto before = console.cells;
    // Look at the screen while the field waits for its first key.
    user.answer({char_key('5'), key_enter});
    user.when_out.reset();
    user.take_keyboard();
    press(key_alt_g);
    ASSERT_FALSE(user.waits.empty());
    EXPECT_TRUE(shows({.column = 1, .row = 23, .text = {" Hex :          "}}, user.waits[0].screen));
    EXPECT_EQ(console.cells, before);
    EXPECT_EQ(page.page_base, 0u);
    EXPECT_EQ(page.cursor_index, 0);
    EXPECT_EQ(cursor_column(), 17);
    EXPECT_EQ(cursor_row(), 3);
    EXPECT_EQ(keyboard.ran_dry, 0u);
}

}  // namespace
}  // namespace qob_test

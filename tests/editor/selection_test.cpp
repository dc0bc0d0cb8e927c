// The selection through the command loop: Alt+K and Shift with the moves start it, every
// move takes its cursor end along, Esc and Alt+K end it, and the panes, the side panel
// and the title show it while the screen without one stays as it was.
#include "window/selection.h"

#include "console/screen.h"
#include "editor/loop.h"
#include "editor/side_panel.h"
#include "editor/startup.h"
#include "support/fixture.h"
#include "window/geometry.h"
#include "window/page.h"

namespace qob_test {
namespace {

class SelectionTest : public QobTest {
protected:
    FileOffset cursor() const { return cursor_file_offset(); }
    ByteRange range() const { return selection_range().value_or(ByteRange{~FileOffset{0}, ~FileOffset{0}}); }
    // The looks of the byte at a page index, its first digit and its glyph.
    std::pair<std::uint8_t, std::uint8_t> looks(int index)
    {
        return {attr_at(digit_column(index), pane_row(index)), attr_at(char_column(index), pane_row(index))};
    }
};

TEST_F(SelectionTest, AltKSelectsFromTheCursorOnAndEveryMoveTakesItsEndAlong)
{
    start_at(2000, 0, 40);
    Screen without = console.cells;
    press(key_alt_k);
    EXPECT_EQ(screen_text(23), (" Selecting: move to extend; Alt+W copies, Alt+L fills; Esc ends." + std::string(80, ' ')).substr(0, 80));
    EXPECT_EQ(attr_at(1, 23), 0x4A);
    EXPECT_EQ(range().first, 40u);
    EXPECT_EQ(range().last, 40u);
    EXPECT_EQ(selected_count_text(), ", 1 byte selected");

    press({key_down, key_right});
    EXPECT_EQ(range().first, 40u);
    EXPECT_EQ(range().last, 57u);
    EXPECT_EQ(selected_count_text(), ", 18 bytes selected");
    EXPECT_EQ(screen_text(23), screen_text(without, 23)) << "the next key clears the note";
    // Selected bytes in both panes, the ones around them as before, the cursor on top.
    EXPECT_EQ(looks(40), (std::pair<std::uint8_t, std::uint8_t>{attr_selection, attr_selection}));
    EXPECT_EQ(looks(56), (std::pair<std::uint8_t, std::uint8_t>{attr_selection, attr_selection}));
    EXPECT_EQ(looks(39), (std::pair<std::uint8_t, std::uint8_t>{attr_byte, attr_byte}));
    EXPECT_EQ(looks(58), (std::pair<std::uint8_t, std::uint8_t>{attr_byte, attr_byte}));
    EXPECT_EQ(looks(57).second, attr_highlight);
    for (int index = 41; index < 57; ++index)
        EXPECT_EQ(looks(index), (std::pair<std::uint8_t, std::uint8_t>{attr_selection, attr_selection})) << index;

    // Back past the anchor: the range turns round, the bytes left behind lose the look.
    press({key_up, key_up, key_left});
    EXPECT_EQ(cursor(), 24u);
    EXPECT_EQ(range().first, 24u);
    EXPECT_EQ(range().last, 40u);
    EXPECT_EQ(looks(57).first, attr_byte);
    EXPECT_EQ(looks(41).first, attr_byte);

    // Alt+K again ends it: the screen is the one without a selection, cursor and all.
    press({key_down, key_alt_k});
    EXPECT_FALSE(selection_active());
    EXPECT_EQ(selected_count_text(), "");
    EXPECT_TRUE(console.cells == without);
}

// A selection that begins on the page's last byte is on the page: its digits take the
// look at once, under the cursor's glyph.
TEST_F(SelectionTest, ASelectionOnThePagesLastByteShowsAtOnce)
{
    start_at(2000, 0, 319);
    press(key_alt_k);
    EXPECT_EQ(looks(319), (std::pair<std::uint8_t, std::uint8_t>{attr_selection, attr_highlight}));
    press(key_left);
    EXPECT_EQ(looks(319), (std::pair<std::uint8_t, std::uint8_t>{attr_selection, attr_selection}));
    EXPECT_EQ(looks(318).first, attr_selection);
}

struct ShiftCase {
    const char* name;
    KeyWord shifted;
    KeyWord plain;
};

void PrintTo(const ShiftCase& c, std::ostream* os) { *os << c.name; }

const ShiftCase shift_cases[] = {
    {"up", key_shift_up, key_up},
    {"down", key_shift_down, key_down},
    {"left", key_shift_left, key_left},
    {"right", key_shift_right, key_right},
    {"page_up", key_shift_page_up, key_page_up},
    {"page_down", key_shift_page_down, key_page_down},
    {"home", key_shift_home, key_home},
    {"end", key_shift_end, key_end},
};

class ShiftMove : public SelectionTest, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(ShiftMove, StartsASelectionAtTheCursorAndMovesAsThePlainKey)
{
    start_at(5000, 640, 100);
    press(GetParam().plain);
    FileOffset plain_to = cursor();
    FileOffset plain_base = page.page_base;
    place_cursor(640, 100);
    press(GetParam().shifted);
    EXPECT_EQ(cursor(), plain_to);
    EXPECT_EQ(page.page_base, plain_base);
    EXPECT_EQ(range().first, std::min<FileOffset>(740, plain_to));
    EXPECT_EQ(range().last, std::max<FileOffset>(740, plain_to));
    // A second Shift move keeps the anchor.
    press(GetParam().shifted);
    EXPECT_TRUE(range().first == 740 || range().last == 740);
}

INSTANTIATE_TEST_SUITE_P(SelectionTest, ShiftMove, ::testing::ValuesIn(shift_cases), case_name<ShiftCase>);

TEST_F(SelectionTest, EscEndsTheSelectionOnlyAndEditsUndoAndGoToKeepIt)
{
    start_at(0x3000, 0, 16);
    press({key_alt_k, key_right, key_right, key_alt_e, char_key('a'), char_key('b')});
    EXPECT_EQ(range().first, 16u);
    EXPECT_EQ(range().last, 19u) << "the typed byte moved the cursor on";
    // A changed byte in the selection has a look of its own.
    EXPECT_EQ(looks(18).first, attr_selection_changed);
    press(key_alt_u);
    EXPECT_EQ(range().last, 18u) << "undo put the cursor on its byte";
    EXPECT_EQ(looks(18).first, attr_selection) << "its digits, the cursor's glyph";

    // Alt+G far off takes the end along; a selection of 0x2000 bytes reads nothing.
    queue({key_down});
    type_text("12288");
    queue({key_enter});
    press(key_alt_g);
    EXPECT_EQ(range().first, 16u);
    EXPECT_EQ(range().last, 0x2FFFu);
    std::vector<std::string> panel = side_panel_lines(40);
    auto at = std::find(panel.begin(), panel.end(), "Selection");
    ASSERT_NE(at, panel.end());
    EXPECT_EQ(std::vector<std::string>(at, at + 4),
              (std::vector<std::string>{"Selection", "First  10h", "Last   2FFFh", "Length 12272"}));

    press(key_esc);
    EXPECT_FALSE(selection_active());
    EXPECT_EQ(document.file_handle >= 0, true) << "Esc with a selection doesn't leave";
    panel = side_panel_lines(40);
    EXPECT_EQ(std::find(panel.begin(), panel.end(), "Selection"), panel.end());

    // Another file opened (as the browser opens one) starts without a selection.
    press(key_alt_k);
    auto other = make_file(pattern_bytes(50), "other.bin");
    OpenedFile opened = open_file_handle(other.c_str());
    ASSERT_GE(opened.fd, 0);
    start_with_file(other.string(), opened.fd, opened.length);
    EXPECT_FALSE(selection_active());
}

}  // namespace
}  // namespace qob_test

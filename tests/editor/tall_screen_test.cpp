// A screen taller than 25 rows: the page has a line for every row between the header
// and the command bar, everything that knows the page's size follows it, and a change
// of height lays the screen out again with the cursor's byte kept on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "console/keyboard.h"
#include "console/screen.h"
#include "editor/loop.h"
#include "editor/startup.h"
#include "search/pattern.h"
#include "search/search.h"
#include "support/fixture.h"
#include "window/command_bar.h"
#include "window/cursor.h"
#include "window/geometry.h"
#include "window/offset_text.h"
#include "window/page.h"
#include "window/relayout.h"
#include "window/render.h"

namespace qob_test {
namespace {

const std::string bar_upper_start = "Alt+ \xB3 (G)oto File Offset";
const std::string bar_lower_start = "     \xB3 (F)ind Byte(s)/Text";

class TallScreenTest : public QobTest {
protected:
    void SetUp() override
    {
        QobTest::SetUp();
        page_layer.emplace(lay_out_page_again);
    }
    void TearDown() override
    {
        page_layer.reset();
        QobTest::TearDown();
    }

    // Opens the file on a screen of rows rows, as start-up does on such a terminal.
    void open_on(const std::vector<std::uint8_t>& bytes, int rows)
    {
        resize_screen(rows);
        open_editor(bytes);
    }

    // The screen as a fresh draw of the same state shows it: whatever was laid out
    // again must look exactly like that.
    Screen fresh_screen()
    {
        Screen now = console.cells;
        int column = cursor_column(), row = cursor_row();
        draw_frame();
        draw_command_bar();
        draw_size_line();
        show_page(page.page_base);
        refresh_cursor();
        Screen fresh = console.cells;
        console.cells = now;
        go_to(column, row);
        return fresh;
    }

    // The page's rows each name the offset of their line, and the bar and the name line
    // are the last three rows.
    void expect_layout(int rows)
    {
        ASSERT_EQ(screen_rows(), rows);
        for (int row = first_pane_row; row <= rows - 3; ++row) {
            FileOffset offset = page.page_base + static_cast<FileOffset>(16 * (row - first_pane_row));
            EXPECT_EQ(screen_text(row, 1, 15), offset_line_text(offset)) << "row " << row;
        }
        EXPECT_EQ(screen_text(rows - 2, 1, static_cast<int>(bar_upper_start.size())), bar_upper_start);
        EXPECT_EQ(screen_text(rows - 1, 1, static_cast<int>(bar_lower_start.size())), bar_lower_start);
        EXPECT_EQ(screen_text(rows, 1, 11), "Filename : ");
    }

    std::optional<ScreenLayer> page_layer;
};

TEST_F(TallScreenTest, ThePageHasALineForEveryRowBetweenTheHeaderAndTheBar)
{
    for (int rows : {25, 26, 40, 50}) {
        SCOPED_TRACE("rows " + std::to_string(rows));
        open_on(pattern_bytes(0x4000), rows);
        EXPECT_EQ(page_bytes(), 16 * (rows - 5));
        EXPECT_EQ(bar_upper_row(), rows - 2);
        expect_layout(rows);
        EXPECT_EQ(screen_text(rows, 53, 80), size_line_text(0x4000));
        // The cursor reaches the last line's last byte without the page moving.
        press({key_page_down, key_page_up});
        page.cursor_index = last_page_index();
        refresh_cursor();
        EXPECT_EQ(cursor_row(), rows - 3);
        EXPECT_EQ(console.cells, fresh_screen());
        close_file();
        reset_all_state();
        page_layer.emplace(lay_out_page_again);
    }
}

// The page's first byte after each key, as the moves define it for a page of n bytes.
struct PageModel {
    FileOffset size;
    FileOffset n;
    FileOffset base = 0;
    int index = 0;

    bool at_eof() const { return size - base <= n; }
    void key(KeyWord key)
    {
        if (key == key_page_down && !at_eof())
            base += n;
        else if (key == key_page_up)
            base = base >= n ? base - n : 0;
        else if (key == key_home)
            base = 0;
        else if (key == key_end)
            base = size > n ? (size - n + 15) / 16 * 16 : 0;
        else if (key == key_down && index >= static_cast<int>(n) - 16 && !at_eof())
            base += 16;
        else if (key == key_down)
            index += 16;
        else if (key == key_up && index < 16 && base > 0)
            base -= 16;
        else if (key == key_up && index >= 16)
            index -= 16;
    }
};

TEST_F(TallScreenTest, MovesGoByThePagesBytesOnATallScreen)
{
    constexpr FileOffset size = 20000;
    open_on(pattern_bytes(size), 40);
    PageModel model{size, 560};
    std::vector<KeyWord> keys = {key_page_down, key_page_down, key_page_up, key_end, key_page_up, key_home};
    keys.insert(keys.end(), 40, key_down);
    keys.insert(keys.end(), 40, key_up);
    keys.insert(keys.end(), {key_end, key_down, key_page_down, key_page_up, key_page_up});
    for (std::size_t i = 0; i < keys.size(); ++i) {
        press(keys[i]);
        model.key(keys[i]);
        ASSERT_EQ(page.page_base, model.base) << "key " << i;
    }
    EXPECT_EQ(console.cells, fresh_screen());
}

TEST_F(TallScreenTest, GoToKeepsTenLinesAboveTheTarget)
{
    open_on(pattern_bytes(20000), 40);
    for (FileOffset target : {FileOffset{0x35}, FileOffset{0x1234}, FileOffset{19999}}) {
        queue({char_key('0')});
        type_text([&] { char hex[16]; std::snprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(target)); return std::string(hex); }());
        queue({key_enter});
        press(key_alt_g);
        FileOffset line = target / 16 * 16;
        EXPECT_EQ(page.page_base, line - 16 * std::min<FileOffset>(10, line / 16)) << target;
        EXPECT_EQ(cursor_file_offset(), target);
        EXPECT_EQ(screen_text(38, 1, static_cast<int>(bar_upper_start.size())), bar_upper_start);
    }
}

TEST_F(TallScreenTest, ASearchShowsEachMatchInItsWindowAPageLongAPageLess16Apart)
{
    // Windows of 560 bytes every 544 on 40 rows; matches at window starts, inside, in
    // the 16 bytes two windows share, and in the last window.
    constexpr FileOffset size = 3000;
    std::vector<std::uint8_t> bytes(size, '.');
    const std::vector<FileOffset> starts = {0, 300, 544, 1090, 1100, 1630, 2990};
    for (FileOffset s : starts)
        std::copy_n("QOBX", 4, bytes.begin() + static_cast<long>(s));
    open_on(bytes, 40);
    search.search_pattern = exact_pattern(reinterpret_cast<const std::uint8_t*>("QOBX"), 4);
    user.take_keyboard();
    user.when_out = key_enter;
    run_search();
    std::vector<Wait> matches;
    for (const Wait& wait : user.waits)
        if (wait.text(bar_upper_row(), 1, 25).find("Press Enter") != std::string::npos)
            matches.push_back(wait);
    ASSERT_EQ(matches.size(), starts.size());
    for (std::size_t i = 0; i < starts.size(); ++i) {
        FileOffset s = starts[i];
        FileOffset window = s / 544 * 544;
        if (window >= 544 && size <= window + 16)
            window -= 544;
        EXPECT_EQ(matches[i].page_base, window) << s;
        EXPECT_EQ(matches[i].page_base + static_cast<FileOffset>(matches[i].cursor_index), s);
    }
}

TEST_F(TallScreenTest, AResizeKeepsTheCursorsByteOnScreen)
{
    open_on(pattern_bytes(20000), 40);
    show_page(0x100);
    page.cursor_index = last_page_index();  // the last line's last byte: 0x100 + 559
    refresh_cursor();
    FileOffset byte = cursor_file_offset();

    resize_screen(25);
    EXPECT_EQ(cursor_file_offset(), byte);
    EXPECT_EQ(page.page_base, byte - 319) << "the page moves down until the cursor's line fits";
    EXPECT_EQ(cursor_row(), 22);
    expect_layout(25);
    EXPECT_EQ(console.cells, fresh_screen());

    resize_screen(40);
    EXPECT_EQ(page.page_base, byte - 319) << "the cursor's line fits: the first byte stays";
    EXPECT_EQ(cursor_file_offset(), byte);
    expect_layout(40);
    EXPECT_EQ(console.cells, fresh_screen());
}

TEST_F(TallScreenTest, AFieldOpenDuringAResizeIsDrawnOnTheNewBottomRows)
{
    open_on(pattern_bytes(20000), 25);
    user.take_keyboard();
    user.answer({char_key('1'), char_key('2'), char_key('3'), key_enter});
    std::vector<std::string> hex_lines;
    user.on_wait = [&] {
        if (user.waits.size() == 2)
            resize_screen(40);
        if (user.waits.size() == 3)
            resize_screen(25);
        hex_lines.push_back(screen_text(bar_upper_row(), 1, 12) + "@" + std::to_string(cursor_row()));
    };
    press(key_alt_g);
    EXPECT_EQ(hex_lines, (std::vector<std::string>{" Hex :      @23", " Hex : 1    @38", " Hex : 12   @23",
                                                  " Hex : 123  @23"}));
    EXPECT_EQ(cursor_file_offset(), 0x123u);
    expect_layout(25);
    EXPECT_EQ(console.cells, fresh_screen());
}

TEST_F(TallScreenTest, TheCalculatorStaysOverThePageThroughAResizeAndBack)
{
    open_on(pattern_bytes(20000), 25);
    place_cursor(0x200, 0x13F);  // the last line's last byte
    user.take_keyboard();
    user.answer({char_key('7'), char_key('7'), key_esc});
    Screen at_40;
    user.on_wait = [&] {
        if (user.waits.size() == 1) {
            resize_screen(40);
            at_40 = console.cells;
        }
        if (user.waits.size() == 2)
            resize_screen(25);
    };
    press(key_alt_c);
    ASSERT_EQ(user.waits.size(), 3u);
    // At 40 rows: the box on rows 3-27, its five rows below f64 shown, the page's new
    // lines below it.
    EXPECT_TRUE(shows({.column = 3, .row = 3, .text = {"╔"}}, at_40));
    EXPECT_EQ(screen_text(at_40, 27, 3, 3), "\xC8");
    EXPECT_EQ(screen_text(at_40, 28, 1, 15), offset_line_text(0x200 + 16 * 25));
    EXPECT_EQ(screen_text(at_40, 38, 1, static_cast<int>(bar_upper_start.size())), bar_upper_start);
    // Back on 25 rows and closed: the page as a fresh draw shows it, the cursor on its byte.
    EXPECT_EQ(cursor_file_offset(), 0x33Fu);
    expect_layout(25);
    EXPECT_EQ(console.cells, fresh_screen());
    EXPECT_EQ(cursor_row(), pane_row(page.cursor_index));
}

TEST_F(TallScreenTest, AMatchShownDuringAResizeStaysShownOnItsByte)
{
    std::vector<std::uint8_t> bytes(3000, '.');
    std::copy_n("QOBX", 4, bytes.begin() + 500);  // line 31 of the first window on 40 rows
    open_on(bytes, 40);
    search.search_pattern = exact_pattern(reinterpret_cast<const std::uint8_t*>("QOBX"), 4);
    user.take_keyboard();
    user.answer({key_esc});
    Screen shown_at_25;
    user.on_wait = [&] {
        resize_screen(25);
        shown_at_25 = console.cells;
    };
    run_search();
    // The cursor's line no longer fits: the page moves down until it is the last one.
    EXPECT_EQ(user.waits.at(0).page_base, 0u);
    int index = 500 - 192;
    EXPECT_EQ(screen_text(shown_at_25, pane_row(index), digit_column(index), digit_column(index) + 10), "51 4F 42 58");
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(shown_at_25[static_cast<std::size_t>((pane_row(index) - 1) * 80 + char_column(index + j) - 1)].attr,
                  attr_changed) << j;
    EXPECT_NE(screen_text(shown_at_25, 23).find("Press Enter To Continue."), std::string::npos);
    // Esc stops the run on the page it showed, the cursor on the match.
    EXPECT_EQ(page.page_base, 192u);
    EXPECT_EQ(cursor_file_offset(), 500u);
    expect_layout(25);
}

TEST_F(TallScreenTest, TheHelpShowsOnItsRowsAndGivesBackTheScreenLaidOutAgain)
{
    open_on(pattern_bytes(20000), 40);
    user.take_keyboard();
    user.answer({key_esc, key_esc});
    Screen help_40, help_25;
    user.on_wait = [&] {
        if (user.waits.size() == 1) {
            help_40 = console.cells;
            resize_screen(25);
            help_25 = console.cells;
        }
    };
    press(key_f1);
    EXPECT_EQ(screen_text(help_40, 25, 1, 3), "\xC0\xB4 ");
    for (int row = 26; row <= 40; ++row)
        EXPECT_EQ(screen_text(help_40, row), std::string(80, ' ')) << row;
    EXPECT_EQ(std::vector<Cell>(help_40.begin(), help_40.begin() + 25 * 80), help_25);
    expect_layout(25);
    EXPECT_EQ(console.cells, fresh_screen());
}

// A byte half typed when the terminal's height changes stays so: the cursor stands on its
// low digit, and the next digit completes it.
TEST_F(TallScreenTest, AResizeKeepsAHalfTypedByteOnItsLowDigit)
{
    open_on(std::vector<std::uint8_t>(20000, 0), 40);
    place_cursor(0x200, last_page_index() - 3);
    FileOffset byte = cursor_file_offset();
    press({key_alt_e, char_key('4')});
    resize_screen(25);
    int index = page.cursor_index;
    EXPECT_EQ(cursor_row(), pane_row(index));
    EXPECT_EQ(cursor_column(), digit_column(index) + 1);
    press(char_key('1'));
    ASSERT_NE(change_at(byte), nullptr);
    EXPECT_EQ(change_at(byte)->new_value, 0x41);
    EXPECT_EQ(cursor_file_offset(), byte + 1);
}

// The help open while the terminal grows, shrinks, or both: closed, it gives back the
// page as a fresh draw shows it, the new rows filled, and the cursor on its byte
// wherever the page moved meanwhile.
struct HelpResize {
    const char* name;
    int rows;
    std::vector<int> resizes;  // one a wait of the help
};

void PrintTo(const HelpResize& c, std::ostream* os) { *os << c.name; }

class HelpResizeTest : public TallScreenTest, public ::testing::WithParamInterface<HelpResize> {};

TEST_P(HelpResizeTest, TheScreenComesBackLaidOutWithTheCursorOnItsByte)
{
    const HelpResize& c = GetParam();
    open_on(pattern_bytes(20000), c.rows);
    place_cursor(0x200, last_page_index() - 3);
    FileOffset byte = cursor_file_offset();
    user.take_keyboard();
    user.answers.assign(c.resizes.size() - 1, key_page_up);  // stays on the first page
    user.answers.push_back(key_esc);
    user.on_wait = [&] {
        if (user.waits.size() <= c.resizes.size())
            resize_screen(c.resizes[user.waits.size() - 1]);
    };
    press(key_f1);
    EXPECT_EQ(cursor_file_offset(), byte);
    expect_layout(c.resizes.back());
    EXPECT_EQ(console.cells, fresh_screen());
    int index = page.cursor_index;
    EXPECT_EQ(cursor_row(), pane_row(index));
    EXPECT_EQ(cursor_column(), digit_column(index));
}

const HelpResize help_resizes[] = {
    {"grown", 25, {40}},
    {"shrunk", 40, {25}},
    {"shrunk_and_grown_back", 40, {25, 40}},
};

INSTANTIATE_TEST_SUITE_P(TallScreenTest, HelpResizeTest, ::testing::ValuesIn(help_resizes), case_name<HelpResize>);

}  // namespace
}  // namespace qob_test

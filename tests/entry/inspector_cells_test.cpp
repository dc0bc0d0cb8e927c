// The calculator box's inspector cells: the highlight, the field on a cell, and the write
// of its value at the cursor as one undo step, with the notes that refuse one.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/screen.h"
#include "document/document.h"
#include "editor/side_panel.h"
#include "editor/startup.h"
#include "support/fixture.h"
#include "window/page.h"

namespace qob_test {
namespace {

constexpr int first_cell_row = 11, little = 11, big = 45;
constexpr std::uint8_t lit = 0x5F, unlit = 0x4F;
const std::string cells_words = " Enter or a digit: type a value   Tab: byte order   Esc: close ";
const std::string field_words = " Enter: write the value   Esc: write nothing ";
const std::string line_words = " Enter: go to the offset   =: use the result   Esc: close ";

std::vector<KeyWord> typed(const std::string& text)
{
    std::vector<KeyWord> keys;
    for (char c : text)
        keys.push_back(char_key(c));
    return keys;
}

std::vector<KeyWord> operator+(std::vector<KeyWord> keys, const std::vector<KeyWord>& more)
{
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

std::vector<KeyWord> downs(int count) { return std::vector<KeyWord>(static_cast<std::size_t>(count), key_down); }

class InspectorCellsTest : public QobTest {
protected:
    // Opens the box, answers its waits with keys, then with Esc until it closes.
    void run_box(const std::vector<KeyWord>& keys, std::function<void()> on_wait = {})
    {
        user = {};
        user.on_wait = std::move(on_wait);
        user.take_keyboard();
        user.answers.assign(keys.begin(), keys.end());
        press(key_alt_c);
        keyboard.pump = nullptr;
    }
    // What the box showed once the first count keys were answered.
    const Wait& after(std::size_t count) const { return user.waits.at(count); }
    const Wait& last_before_esc(std::size_t keys) const { return user.waits.at(keys); }
    std::string note(const std::string& text) const { return (text + std::string(80, ' ')).substr(0, 80); }
    std::vector<std::uint8_t> shown(FileOffset offset, std::size_t count) const
    {
        std::vector<std::uint8_t> bytes(count);
        bytes.resize(read_span(offset, bytes.data(), count));
        return bytes;
    }
    // The row of the cells the highlight is on (0 for none) and its order, as the wait shows them.
    static std::pair<int, char> highlight_of(const Wait& wait, int rows = 10)
    {
        for (int row = first_cell_row; row < first_cell_row + rows; ++row) {
            auto attrs = wait.attrs(row, 5, 76);
            for (int column : {little, big})
                if (attrs[static_cast<std::size_t>(column - 5)] == lit)
                    return {row, column == little ? 'L' : 'B'};
        }
        return {0, '-'};
    }
    std::string bottom_words(const Wait& wait, std::size_t size, int row = 22) const
    {
        return wait.text(row, 5, 5 + static_cast<int>(size) - 1);
    }
};

TEST_F(InspectorCellsTest, TheHighlightMovesOverTheCellsAndUpToTheLine)
{
    start_at(1000, 0, 0);
    struct Step {
        KeyWord key;
        int row;  // 0: the line has the keys
        char order;
    };
    const Step steps[] = {
        {key_down, 11, 'L'},  {key_right, 11, 'L'}, {key_tab, 11, 'L'},   {key_down, 12, 'L'},
        {key_down, 13, 'L'},  {key_right, 13, 'B'}, {key_down, 14, 'B'},   {key_tab, 14, 'L'},
        {key_tab, 14, 'B'},   {key_up, 13, 'B'},    {key_up, 12, 'L'},     {key_down, 13, 'L'},
        {key_left, 13, 'L'},  {char_key('a'), 13, 'L'}, {key_home, 13, 'L'}, {char_key('='), 13, 'L'},
        {key_up, 12, 'L'},    {key_up, 11, 'L'},    {key_up, 0, '-'},
    };
    std::vector<KeyWord> keys;
    for (const Step& step : steps)
        keys.push_back(step.key);
    // Down from f64, the last row 25 rows show, stays there.
    keys = keys + downs(12);
    run_box(keys);
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        const Wait& wait = after(i + 1);
        EXPECT_EQ(highlight_of(wait), std::make_pair(steps[i].row, steps[i].order));
        EXPECT_EQ(bottom_words(wait, steps[i].row ? cells_words.size() : line_words.size()),
                  steps[i].row ? cells_words : line_words);
    }
    const Wait& at_f64 = after(std::size(steps) + 12);
    EXPECT_EQ(highlight_of(at_f64), std::make_pair(20, 'L'));
    // The lit cell over its 30 columns, the other cells and the line as they were.
    auto attrs = at_f64.attrs(20, little, big + 29);
    EXPECT_EQ(std::vector<std::uint8_t>(attrs.begin(), attrs.begin() + 30), std::vector<std::uint8_t>(30, lit));
    EXPECT_EQ(std::vector<std::uint8_t>(attrs.begin() + 34, attrs.end()), std::vector<std::uint8_t>(30, unlit));
    EXPECT_EQ(at_f64.attrs(19, little, little + 29), std::vector<std::uint8_t>(30, unlit));
    EXPECT_EQ(at_f64.attrs(4, 18, 18).front(), lit);
    EXPECT_EQ(page.page_base, 0u);
}

TEST_F(InspectorCellsTest, UpFromTheCellsGivesTheLineBackAsItWas)
{
    start_at(1000, 0, 3);
    run_box(typed("pos+1") + std::vector<KeyWord>{key_down, key_down, key_up, key_up, char_key('0')});
    EXPECT_EQ(after(9).screen, after(5).screen);
    EXPECT_EQ(after(9).column, after(5).column);
    EXPECT_EQ(after(10).text(4, 18, 23), "pos+10");
}

TEST_F(InspectorCellsTest, TheFieldOpensOnEnterOrADigitAndEscWritesNothing)
{
    start_at(1000, 320, 5);
    press(key_alt_e);
    std::vector<KeyWord> keys = {key_down, char_key('7'), char_key('5'), key_left, key_backspace, key_esc,
                                 char_key('-'), key_esc, key_enter, key_enter, key_enter};
    keys = keys + typed(std::string(35, '9'));
    run_box(keys);
    EXPECT_EQ(after(2).text(11, little, little + 2), "7  ");
    EXPECT_EQ(after(2).attrs(11, little, little + 29), std::vector<std::uint8_t>(30, lit));
    EXPECT_EQ(bottom_words(after(2), field_words.size()), field_words);
    EXPECT_EQ(after(3).column, little + 2);
    EXPECT_EQ(after(5).text(11, little, little + 2), "5  ");
    // Esc: the cell reads the byte again, nothing written.
    EXPECT_EQ(after(6).text(11, little, little + 3), (std::to_string(pattern_bytes(1000)[325]) + "   ").substr(0, 4));
    EXPECT_EQ(bottom_words(after(6), cells_words.size()), cells_words);
    EXPECT_EQ(after(7).text(11, little, little + 1), "- ");
    // Enter opens an empty field; Enter on it writes nothing and closes it.
    EXPECT_EQ(after(9).text(11, little, little + 2), "   ");
    EXPECT_EQ(bottom_words(after(9), field_words.size()), field_words);
    EXPECT_EQ(bottom_words(after(10), cells_words.size()), cells_words);
    // The field takes 29 characters.
    EXPECT_EQ(after(keys.size()).text(11, little, little + 29), std::string(29, '9') + " ");
    EXPECT_EQ(change_count(), 0u);
}

TEST_F(InspectorCellsTest, EnterWritesTheValueAtTheCursorAsOneStep)
{
    auto original = pattern_bytes(1000);
    start_at(original, 320, 5);
    press(key_alt_e);
    std::vector<std::string> panel;
    auto take_panel = [&] {
        if (user.waits.size() == 10)
            panel = side_panel_lines(25);
    };
    run_box(downs(3) + std::vector<KeyWord>{key_right} + typed("1500") + std::vector<KeyWord>{key_enter}, take_panel);
    const Wait& written = after(9);
    EXPECT_EQ(shown(325, 2), (std::vector<std::uint8_t>{0x05, 0xDC}));
    EXPECT_EQ(change_count(), 2u);
    EXPECT_EQ(written.text(9, 5, 30), "Bytes at 00000145 : 05 DC ");
    EXPECT_EQ(written.text(13, little, little + 5), "56325 ");
    EXPECT_EQ(written.text(13, big, big + 4), "1500 ");
    EXPECT_EQ(highlight_of(written), std::make_pair(13, 'B'));
    EXPECT_EQ(bottom_words(written, cells_words.size()), cells_words);
    EXPECT_EQ(written.text(1, 65, 75), "Byte Change");
    char status[16];
    std::snprintf(status, sizeof status, "%02X ---> 05", original[325]);
    EXPECT_EQ(written.text(2, 65, 74), status);
    EXPECT_EQ(written.page_base + static_cast<std::uint64_t>(written.cursor_index), 325u);
    EXPECT_EQ(page.page_base + static_cast<std::uint64_t>(page.cursor_index), 325u);
    // The side panel's numbers and count read the bytes as they are now.
    EXPECT_NE(std::find(panel.begin(), panel.end(), "u16    56325"), panel.end());
    EXPECT_NE(std::find(panel.begin(), panel.end(), "Changes 2/1000"), panel.end());
    // Alt+U takes both bytes back, Alt+Y writes them again.
    press(key_alt_u);
    EXPECT_EQ(shown(325, 2), (std::vector<std::uint8_t>{original[325], original[326]}));
    EXPECT_EQ(change_count(), 0u);
    press(key_alt_y);
    EXPECT_EQ(shown(325, 2), (std::vector<std::uint8_t>{0x05, 0xDC}));
}

}  // namespace
}  // namespace qob_test

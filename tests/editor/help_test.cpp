#include "editor/help.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "support/picture.h"

namespace qob_test {
namespace {

// The page breaks below are drawn for a table with this many rows of more keys: the
// real table's rows past them are left out, so that its growth doesn't move the breaks.
constexpr int layout_rows = 13;

// The command table with extra rows for the help's pages of more keys, as later
// commands will add them, each named by its words.
std::vector<Command> table_with_extra_rows(int extra)
{
    std::vector<Command> table;
    int kept = 0;
    for (const Command& command : commands())
        if (!command.more || kept++ < layout_rows)
            table.push_back(command);
    static std::vector<std::string> words;
    words.clear();
    for (int i = 1; i <= extra; ++i)
        words.push_back("Extra Row " + std::to_string(i));
    for (const std::string& w : words)
        table.push_back({key_alt_k, key_none, nullptr, "", w.c_str(), nullptr});
    return table;
}

int more_rows_today()
{
    int rows = 0;
    for (const Command& command : commands())
        rows += command.more ? 1 : 0;
    return std::min(rows, layout_rows);
}

std::string row_of(const Screen& page, int row) { return glyphs_of(page, row); }

const std::string turn_on = "└┤ Press Any Key To Continue. ├─────────────────┤ PgDn: More Keys ├────────────┘";
const std::string turn_both = "└┤ Press Any Key To Continue. ├─────────────────┤ PgDn: More, PgUp: Back ├─────┘";
const std::string turn_back = "└┤ Press Any Key To Continue. ├─────────────────┤ PgUp: Back ├─────────────────┘";

// Twelve more commands outgrow the second page: the rest of them, the twins' heading and
// its grid go on to a third, and each page's foot says which key turns on or back.
TEST(HelpPagesTest, RowsPastTheSecondPageGoOnToAThird)
{
    std::vector<Command> table = table_with_extra_rows(12);
    std::vector<std::vector<Cell>> pages = help_pages(table);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(row_of(pages[0], 25), turn_on);
    EXPECT_EQ(row_of(pages[1], 25), turn_both);
    EXPECT_EQ(row_of(pages[2], 25), turn_back);
    // Rows 5 to 24 of the second page hold the first twenty commands, the third the rest.
    int on_third = more_rows_today() + 12 - 20;
    ASSERT_GT(on_third, 0);
    EXPECT_NE(row_of(pages[1], 24).find("Extra Row " + std::to_string(12 - on_third)), std::string::npos);
    EXPECT_EQ(row_of(pages[2], 2), "│                                   MORE KEYS                                  │");
    EXPECT_EQ(row_of(pages[2], 3), "│  Key                       F-Key Twin      Explanation                       │");
    EXPECT_NE(row_of(pages[2], 5).find("Extra Row " + std::to_string(12 - on_third + 1)), std::string::npos);
    EXPECT_NE(row_of(pages[2], 4 + on_third).find("Extra Row 12"), std::string::npos);
    EXPECT_EQ(row_of(pages[2], 5 + on_third), "│" + std::string(78, ' ') + "│");
    EXPECT_NE(row_of(pages[2], 6 + on_third).find("F-Key Twins Of The First Page's Keys"), std::string::npos);
    EXPECT_NE(row_of(pages[2], 7 + on_third).find("│  F4 Alt+U       Shift+F4 Alt+Y"), std::string::npos);
    for (const auto& page : pages)
        for (const Cell& cell : page)
            EXPECT_EQ(cell.attr, 0x1F);
}

// A page never begins with the blank row before the twins, and their heading never
// stands alone on a page's last row: with 18, 19 or 20 commands on the second page the
// third begins with the heading.
TEST(HelpPagesTest, APageBreakKeepsTheTwinsHeadingWithItsGrid)
{
    const std::string heading = "F-Key Twins Of The First Page's Keys";
    for (int on_second : {18, 19, 20}) {
        int extra = on_second - more_rows_today();
        ASSERT_GE(extra, 0);
        std::vector<std::vector<Cell>> pages = help_pages(table_with_extra_rows(extra));
        ASSERT_EQ(pages.size(), 3u) << on_second;
        EXPECT_NE(row_of(pages[2], 5).find(heading), std::string::npos) << on_second;
        EXPECT_NE(row_of(pages[2], 6).find("F4 Alt+U"), std::string::npos) << on_second;
        for (int row = 5; row <= 24; ++row)
            EXPECT_EQ(row_of(pages[1], row).find(heading), std::string::npos) << on_second << " row " << row;
    }
}

class HelpTest : public QobTest {};

// F1 with the real table: PgDn turns on up to the last page and stays there, PgUp back
// to the first and stays there, and any other key leaves with the screen as it was.
TEST_F(HelpTest, PgDnAndPgUpTurnThroughEveryPageAndStopAtTheEnds)
{
    std::vector<std::vector<Cell>> pages = help_pages(commands());
    ASSERT_GE(pages.size(), 2u);
    start_at(1000, 0, 21);
    auto before = console.cells;
    std::size_t turns = pages.size();  // one more than the pages after the first
    user.answers.assign(turns, key_page_down);
    user.answers.insert(user.answers.end(), turns, key_page_up);
    user.answers.push_back(key_enter);
    user.take_keyboard();
    press(key_f1);
    ASSERT_EQ(user.waits.size(), 2 * turns + 1);
    for (std::size_t i = 0; i <= turns; ++i)
        EXPECT_EQ(user.waits[i].screen, pages[std::min(i, pages.size() - 1)]) << "after " << i << " PgDn";
    for (std::size_t i = 1; i <= turns; ++i)
        EXPECT_EQ(user.waits[turns + i].screen, pages[pages.size() - 1 - std::min(i, pages.size() - 1)])
            << "after " << i << " PgUp";
    EXPECT_EQ(console.cells, before);
}

}  // namespace
}  // namespace qob_test

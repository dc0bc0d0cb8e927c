#include "editor/side_panel.h"

#include <cstring>
#include <string>
#include <vector>

#include "document/write_run.h"
#include "editor/startup.h"
#include "search/search.h"
#include "window/page.h"
#include "support/fixture.h"

namespace qob_test {
namespace {

class SidePanelTest : public QobTest {};

TEST_F(SidePanelTest, ShowsTheCursorsByteAndTheNumbersFromItWithTheChangesLaidOver)
{
    std::vector<std::uint8_t> bytes(0x2000, 0);
    const std::uint8_t at_cursor[] = {0x41, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
    std::memcpy(&bytes[0x1A2F], at_cursor, sizeof at_cursor);
    open_editor(bytes);
    place_cursor_on(0x1A2F);
    std::vector<std::string> lines = side_panel_lines(25);
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 13),
              (std::vector<std::string>{"Offset 1A2Fh", "       6703", "Byte   41h 65 101o", "       01000001b A",
                                        "u16    577", "u32    67306049", "u64    578437695752307265",
                                        "Changes 0/1000", "Runs   0, 0 bytes", "Edit   off", "Search --", "Mark --", ""}));
    EXPECT_EQ(lines[13], "Keys beyond the bar");
    EXPECT_EQ(lines[14], "Alt+U F4 undo");
    EXPECT_EQ(lines[24], "Alt+F F7 search");

    // An edit of the next byte shows in the numbers and the count; the pattern given last.
    place_cursor_on(0x1A30);
    press({key_alt_e, char_key('f'), char_key('f')});
    place_cursor_on(0x1A2F);
    search.last_pattern = exact_pattern(reinterpret_cast<const std::uint8_t*>("ELF"), 3);
    lines = side_panel_lines(25);
    EXPECT_EQ(lines[4], "u16    65345");
    EXPECT_EQ(lines[7], "Changes 1/1000");
    EXPECT_EQ(lines[10], "Search ELF");
    search.last_pattern.known[1] = 0x00;
    search.last_pattern.bytes[1] = 0x00;
    EXPECT_EQ(side_panel_lines(25)[10], "Search 45 ?? 46");  // a masked one as its Byte line

    // Undone (by F4, the undo's twin), the edit goes, and the cursor is on its byte.
    press(key_f4);
    lines = side_panel_lines(25);
    EXPECT_EQ(lines[0], "Offset 1A30h");
    EXPECT_EQ(lines[4], "u16    770");
    EXPECT_EQ(lines[7], "Changes 0/1000");
}

// The runs' line counts the block commands' runs and their bytes, overlaps in each.
TEST_F(SidePanelTest, TheRunsLineCountsRunsAndTheirBytes)
{
    open_editor(std::vector<std::uint8_t>(5000, 0));
    ASSERT_EQ(write_bytes(10, std::vector<std::uint8_t>{1}).outcome, RunOutcome::done);
    EXPECT_EQ(side_panel_lines(25)[8], "Runs   1, 1 byte");
    ASSERT_EQ(write_bytes(0, std::vector<std::uint8_t>(4096, 2)).outcome, RunOutcome::done);
    EXPECT_EQ(side_panel_lines(25)[8], "Runs   2, 4097 bytes");
    EXPECT_EQ(side_panel_lines(25)[7], "Changes 0/1000");
}

TEST_F(SidePanelTest, AnEmptyFileHasNoByteAndShortRowsCutTheKeysFirst)
{
    open_editor(std::vector<std::uint8_t>{});
    std::vector<std::string> lines = side_panel_lines(24);
    EXPECT_EQ(lines.size(), 24u);
    EXPECT_EQ(lines[2], "Byte   --");
    EXPECT_EQ(lines[4], "u16    --");
    EXPECT_EQ(lines.back(), "Alt+M F6 pane") << "the last keys go first";
    lines = side_panel_lines(11);
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines.back(), "Search --");
}

TEST_F(SidePanelTest, TheLastBytesReadOnlyWhatTheFileHolds)
{
    open_editor(std::vector<std::uint8_t>{0x10, 0x20, 0x30});
    place_cursor_on(1);
    std::vector<std::string> lines = side_panel_lines(25);
    // Two bytes are left from offset 1, and 20 30 gives 0x3020 = 12320; four or eight would run
    // past the end.
    EXPECT_EQ(lines[4], "u16    12320");
    EXPECT_EQ(lines[5], "u32    --");
    EXPECT_EQ(lines[6], "u64    --");
}

// On the panel's narrowest terminal (19 columns) a number that doesn't fit is left out
// whole, as a number cut short would read as another number; a word cut, or a line cut
// at a blank, stays as it is.
TEST_F(SidePanelTest, ANumberThatDoesntFitIsLeftOut)
{
    struct Cut {
        const char* line;
        std::size_t room;
        const char* shown;
    };
    const Cut cuts[] = {
        {"u64    12424134256648791945", 19, "u64"},
        {"       17592186040319", 19, ""},
        {"Offset FFFFFFFEFFF1h", 19, "Offset"},
        {"Byte   41h 65 101o", 16, "Byte   41h 65"},
        {"Offset FFFFFFFEFFFh", 19, "Offset FFFFFFFEFFFh"},  // a number that fits
        {"Alt+U F4 undo", 8, "Alt+U F4"},  // one that ends at the edge
        {"Alt+U F4 undo", 7, "Alt+U"},
        {"Alt+E F8 edit on/off", 19, "Alt+E F8 edit on/of"},
        {"Alt+E F8 edit on/of f", 19, "Alt+E F8 edit on/of"},
        {"Shift  -9223372036854775808", 19, "Shift"},  // a signed number goes whole too
        {"Shift  +123456789012", 19, "Shift"},
        {"Shift  +123456789012", 20, "Shift  +123456789012"},
    };
    for (const Cut& cut : cuts)
        EXPECT_EQ(cut_panel_line(cut.line, cut.room), cut.shown) << cut.line << " in " << cut.room;
    open_editor(std::vector<std::uint8_t>(16, 0));
    EXPECT_EQ(side_panel_lines(27, 19)[26], "Alt+E F8 edit on/of") << "the panel's own lines come cut";
}

// Under the change count, in words, whether typing edits and which pane: off, the hex
// pane, the text pane, or off for the whole run (-r).
TEST_F(SidePanelTest, TheEditLineSaysWhetherAndWhereTypingEdits)
{
    open_editor(std::vector<std::uint8_t>(16, 0));
    auto edit_line = [] { return side_panel_lines(25)[9]; };
    EXPECT_EQ(edit_line(), "Edit   off");
    press(key_alt_e);
    EXPECT_EQ(edit_line(), "Edit   hex");
    press(key_alt_m);
    EXPECT_EQ(edit_line(), "Edit   text");
    press(key_alt_e);
    EXPECT_EQ(edit_line(), "Edit   off");
    press(key_alt_m);
    EXPECT_EQ(edit_line(), "Edit   off");
    startup.read_only = true;
    press(key_alt_e);
    EXPECT_EQ(edit_line(), "Edit   -r");
}

}  // namespace
}  // namespace qob_test

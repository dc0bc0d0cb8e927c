#include "editor/side_panel.h"

#include <cstring>
#include <string>
#include <vector>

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
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 11),
              (std::vector<std::string>{"Offset 1A2Fh", "       6703", "Byte   41h 65 101o", "       01000001b A",
                                        "u16    577", "u32    67306049", "u64    578437695752307265",
                                        "Changes 0/1000", "Search --", "Mark --", ""}));
    EXPECT_EQ(lines[11], "Keys beyond the bar");
    EXPECT_EQ(lines[12], "Alt+U F4 undo");
    EXPECT_EQ(lines[24], "Alt+E F8 edit on/off");

    // An edit of the next byte shows in the numbers and the count; the pattern given last.
    place_cursor_on(0x1A30);
    press({key_alt_e, char_key('f'), char_key('f')});
    place_cursor_on(0x1A2F);
    search.last_pattern = exact_pattern(reinterpret_cast<const std::uint8_t*>("ELF"), 3);
    lines = side_panel_lines(25);
    EXPECT_EQ(lines[4], "u16    65345");
    EXPECT_EQ(lines[7], "Changes 1/1000");
    EXPECT_EQ(lines[8], "Search ELF");
    search.last_pattern.known[1] = 0x00;
    search.last_pattern.bytes[1] = 0x00;
    EXPECT_EQ(side_panel_lines(25)[8], "Search 45 ?? 46");  // a masked one as its Byte line

    // Undone (by F4, the undo's twin), the edit goes, and the cursor is on its byte.
    press(key_f4);
    lines = side_panel_lines(25);
    EXPECT_EQ(lines[0], "Offset 1A30h");
    EXPECT_EQ(lines[4], "u16    770");
    EXPECT_EQ(lines[7], "Changes 0/1000");
}

TEST_F(SidePanelTest, AnEmptyFileHasNoByteAndShortRowsCutTheKeysFirst)
{
    open_editor(std::vector<std::uint8_t>{});
    std::vector<std::string> lines = side_panel_lines(24);
    EXPECT_EQ(lines.size(), 24u);
    EXPECT_EQ(lines[2], "Byte   --");
    EXPECT_EQ(lines[4], "u16    --");
    EXPECT_EQ(lines.back(), "Alt+R Shift+F7 search on") << "the last key goes first";
    lines = side_panel_lines(9);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines.back(), "Search --");
}

TEST_F(SidePanelTest, TheLastBytesReadOnlyWhatTheFileHolds)
{
    open_editor(std::vector<std::uint8_t>{0x10, 0x20, 0x30});
    place_cursor_on(1);
    std::vector<std::string> lines = side_panel_lines(25);
    EXPECT_EQ(lines[4], "u16    12320");
    EXPECT_EQ(lines[5], "u32    --");
    EXPECT_EQ(lines[6], "u64    --");
}

// On the panel's narrowest terminal (19 columns) a number cut by the width ends in », so
// that it can't be read as another number; a word cut, or a line cut at a blank, stays
// as it is.
TEST_F(SidePanelTest, ANumberCutByTheWidthSaysSo)
{
    struct Cut {
        const char* line;
        const char* shown;
    };
    const Cut cuts[] = {
        {"u64    12424134256648791945", "u64    12424134256\xAF"},
        {"       17592186040319", "       17592186040\xAF"},
        {"Offset FFFFFFFEFFF1h", "Offset FFFFFFFEFFF\xAF"},
        {"Offset FFFFFFFEFFFh", "Offset FFFFFFFEFFFh"},  // a number that fits
        {"Alt+E F8 edit on/off", "Alt+E F8 edit on/of"},
        {"Alt+E F8 edit on/of f", "Alt+E F8 edit on/of"},
    };
    for (const Cut& cut : cuts)
        EXPECT_EQ(cut_panel_line(cut.line, 19), cut.shown) << cut.line;
    open_editor(std::vector<std::uint8_t>(16, 0));
    EXPECT_EQ(side_panel_lines(25, 19)[24], "Alt+E F8 edit on/of") << "the panel's own lines come cut";
}

}  // namespace
}  // namespace qob_test

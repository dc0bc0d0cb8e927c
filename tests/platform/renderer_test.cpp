#include "platform/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/screen.h"
#include "console/vga.h"
#include "platform/cp437.h"
#include "support/emulator.h"
#include "support/fixture.h"

namespace qob_test {
namespace {

using platform::ColourMode;
using platform::RenderOptions;
using platform::Shadow;

std::uint32_t rgb(const VTermColor& c)
{
    return static_cast<std::uint32_t>(c.rgb.red << 16 | c.rgb.green << 8 | c.rgb.blue);
}

std::vector<int> every_row()
{
    std::vector<int> rows;
    for (int row = 1; row <= screen_rows(); ++row)
        rows.push_back(row);
    return rows;
}

// Whether every cell of the emulator shows the in-memory screen, glyphs and 24-bit
// colours: its first row the screen row shown[0], and so on.
::testing::AssertionResult shows_screen(const Emulator& term, const std::vector<int>& shown = every_row())
{
    for (std::size_t line = 0; line < shown.size(); ++line)
        for (int column = 1; column <= screen_columns; ++column) {
            int row = static_cast<int>(line) + 1;
            const Cell& want = cell_at(column, shown[line]);
            VTermScreenCell got = term.cell(column, row);
            char32_t glyph = got.chars[0] == 0 ? U' ' : got.chars[0];
            if (glyph != platform::cp437_glyph(want.code) || !VTERM_COLOR_IS_RGB(&got.fg) ||
                rgb(got.fg) != platform::rgb_of_colour(vga, want.attr & 15) ||
                rgb(got.bg) != platform::rgb_of_colour(vga, (want.attr >> 4) & 7))
                return ::testing::AssertionFailure() << "cell " << column << "," << row << " differs";
        }
    return ::testing::AssertionSuccess();
}

void fill_every_code()
{
    for (int i = 0; i < screen_columns * screen_rows(); ++i)
        console.cells[static_cast<std::size_t>(i)] = Cell{static_cast<std::uint8_t>(i), static_cast<TextAttr>(i % 128)};
}

class RendererTest : public QobTest {
protected:
    std::string frame(RenderOptions options = {})
    {
        std::string out = platform::render_frame(console, vga, shadow, options);
        term.feed(out);
        return out;
    }
    Shadow shadow;
    Emulator term;
};

TEST_F(RendererTest, EveryCodeShowsItsGlyphInItsColours)
{
    fill_every_code();
    frame();
    EXPECT_TRUE(shows_screen(term));
    // A few glyphs named outright, not through the table under test.
    EXPECT_EQ(term.glyph(1, 1), U' ');         // 0x00
    EXPECT_EQ(term.glyph(2, 1), U'\u263A');    // 0x01 smiling face
    EXPECT_EQ(term.glyph(14, 1), U'\u266A');   // 0x0D note, not a carriage return
    EXPECT_EQ(term.glyph(48, 2), U'\u2302');   // 0x7F house
    EXPECT_EQ(term.glyph(20, 3), U'\u2502');   // 0xB3 vertical line
    EXPECT_EQ(term.glyph(66, 3), U'\u00DF');   // 0xE1 sharp s
    EXPECT_EQ(term.glyph(16, 4), U' ');        // 0xFF no-break space
    // Nothing drawn beyond the 80x25 screen.
    EXPECT_EQ(term.glyph(81, 1), U' ');
    EXPECT_EQ(term.glyph(1, 26), U' ');
}

TEST_F(RendererTest, NeverSendsControlCodesAsText)
{
    fill_every_code();
    for (bool utf8 : {true, false}) {
        shadow = {};
        std::string out = platform::render_frame(console, vga, shadow, {ColourMode::direct, utf8});
        std::string text;
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (out[i] == '\x1b' && i + 1 < out.size() && out[i + 1] == '[') {
                i += 2;
                while (i < out.size() && !(out[i] >= 0x40 && out[i] <= 0x7E))
                    ++i;
                continue;
            }
            text += out[i];
        }
        for (std::size_t i = 0; i < text.size(); ++i) {
            auto b = static_cast<unsigned char>(text[i]);
            ASSERT_FALSE(b < 0x20 || b == 0x7F) << "control byte " << int(b);
            if (!utf8) {
                ASSERT_LT(b, 0x80) << "stand-ins are ASCII";
            }
            // A C1 control would be the two bytes C2 80-9F in UTF-8.
            if (b == 0xC2 && i + 1 < text.size()) {
                ASSERT_GE(static_cast<unsigned char>(text[i + 1]), 0xA0);
            }
        }
    }
}

TEST_F(RendererTest, SendsOnlyWhatChanged)
{
    fill_every_code();
    frame();
    EXPECT_EQ(frame(), "") << "an unchanged screen costs nothing";
    cell_at(40, 12) = Cell{'Q', 0x4F};
    cell_at(41, 12) = Cell{'R', 0x4F};
    cell_at(10, 20) = Cell{0xC4, 0x4F};
    std::string out = frame();
    EXPECT_TRUE(shows_screen(term));
    EXPECT_LT(out.size(), 80u) << "two runs in one colour";
    EXPECT_NE(out.find("QR"), std::string::npos) << "adjacent cells go out as one run";
}

// The side panel beside the screen on a wide terminal: its lines from column 82 in the
// terminal's own colours, glyphs for its codes, cut at the terminal's last column; a
// frame sends only the lines that changed, clears those that went, and leaves the
// cursor where the screen has it.
TEST_F(RendererTest, SidePanelSendsOnlyItsChangedLinesBesideTheScreen)
{
    Emulator wide(30, 120);
    auto panel_frame = [&](const platform::SidePanel& panel) {
        std::string out = platform::render_frame(console, vga, shadow, {}, panel);
        wide.feed(out);
        return out;
    };
    auto panel_text = [&](int row) {
        std::string text = wide.text(row, 82, 120);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    };
    fill_every_code();
    set_cursor_shape(cursor_block);
    go_to(20, 5);
    platform::SidePanel panel{{"Offset 1A2Fh", "Byte 01h \x01", "", "Keys " + std::string(60, 'k')}, 120};
    panel_frame(panel);
    EXPECT_TRUE(shows_screen(wide));
    EXPECT_EQ(panel_text(1), "Offset 1A2Fh");
    EXPECT_EQ(panel_text(2), "Byte 01h \u263A");
    EXPECT_EQ(panel_text(4), "Keys " + std::string(34, 'k')) << "cut at column 120";
    EXPECT_EQ(wide.glyph(81, 1), U' ');
    VTermScreenCell cell = wide.cell(82, 1);
    EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) && VTERM_COLOR_IS_DEFAULT_BG(&cell.bg));
    EXPECT_EQ(wide.cursor(), std::make_pair(20, 5));

    EXPECT_EQ(panel_frame(panel), "") << "an unchanged panel costs nothing";
    panel.lines = {"Offset 1A30h", "Byte 01h \x01"};
    std::string out = panel_frame(panel);
    EXPECT_EQ(out.find("Byte"), std::string::npos) << "an unchanged line is not sent";
    EXPECT_EQ(panel_text(1), "Offset 1A30h");
    EXPECT_EQ(panel_text(4), "") << "a line that went is cleared";
    EXPECT_EQ(wide.cursor(), std::make_pair(20, 5));
    EXPECT_TRUE(shows_screen(wide));

    // No lines (a terminal narrowed below 100 columns): what the panel showed is cleared.
    panel_frame({{}, 99});
    EXPECT_EQ(panel_text(1), "");
    EXPECT_EQ(panel_text(2), "");
    // Redrawn whole after the shadow was invalidated.
    panel_frame(panel);
    shadow.valid = false;
    panel_frame(panel);
    EXPECT_EQ(panel_text(1), "Offset 1A30h");
    EXPECT_TRUE(shows_screen(wide));
}

// The strip in the last column and the panel's looks: each cell in its own colours, sent
// again only when it changes, and drawn again when a panel line beside it is (its ESC[K
// clears to the end of the row).
TEST_F(RendererTest, TheStripAndThePanelsLooksShowInTheirColours)
{
    Emulator wide(30, 120);
    auto panel_frame = [&](const platform::SidePanel& panel) {
        std::string out = platform::render_frame(console, vga, shadow, {}, panel);
        wide.feed(out);
        return out;
    };
    auto rgb = [&](VTermColor colour) {
        wide.to_rgb(colour);
        return (colour.rgb.red << 16) | (colour.rgb.green << 8) | colour.rgb.blue;
    };
    fill_every_code();
    platform::SidePanel panel{{"", "", "\xB1 text", "Keys"}, 120};
    panel.looks = {"", "", std::string("\x0A")};
    panel.strip.assign(25, platform::PanelCell{});
    panel.strip[2] = {0xB0, 0x07};
    panel.strip[3] = {'!', 0x4F};
    panel_frame(panel);
    EXPECT_EQ(wide.glyph(120, 3), U'\u2591');
    EXPECT_EQ(wide.glyph(120, 4), U'!');
    EXPECT_EQ(rgb(wide.cell(120, 4).fg), 0xFFFFFFu);
    EXPECT_EQ(rgb(wide.cell(120, 4).bg), 0xAA0000u);
    EXPECT_EQ(wide.glyph(120, 5), U' ');
    EXPECT_EQ(wide.glyph(82, 3), U'\u2592');
    EXPECT_EQ(rgb(wide.cell(82, 3).fg), 0x55FF55u) << "the glyph in its look";
    VTermScreenCell word = wide.cell(84, 3);
    EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_FG(&word.fg)) << "the words in the terminal's colours";
    EXPECT_TRUE(shows_screen(wide));

    EXPECT_EQ(panel_frame(panel), "") << "nothing changed, nothing sent";
    panel.lines[3] = "Keys!";  // row 4: its ESC[K clears the strip's cell
    panel.strip[2] = {0xB2, 0x0B};
    std::string out = panel_frame(panel);
    EXPECT_EQ(wide.glyph(120, 3), U'\u2593');
    EXPECT_EQ(wide.glyph(120, 4), U'!') << "drawn again after the line beside it";
    EXPECT_EQ(wide.glyph(82, 4), U'K');
    EXPECT_EQ(wide.cursor(), std::make_pair(console.column, console.row));
    // No strip: its cells are cleared.
    panel.strip.clear();
    panel_frame(panel);
    EXPECT_EQ(wide.glyph(120, 3), U' ');
    EXPECT_EQ(wide.glyph(120, 4), U' ');
}

// A frame the terminal never got (a write that failed) leaves the shadow wrong; once it
// is invalidated, the next frame repairs the whole screen, cells the lost frame changed
// and cells it didn't alike.
TEST_F(RendererTest, InvalidatedShadowRepairsAFrameTheTerminalNeverGot)
{
    fill_every_code();
    frame();
    cell_at(5, 3) = Cell{'L', 0x4F};  // only the lost frame changes this cell
    platform::render_frame(console, vga, shadow, {});
    cell_at(6, 3) = Cell{'N', 0x1E};
    EXPECT_FALSE(shows_screen(term));
    shadow.valid = false;
    frame();
    EXPECT_TRUE(shows_screen(term));
}

// A terminal gets a frame in pieces that may end anywhere, even inside the UTF-8 bytes
// of a glyph, and shows it as if it came whole. So must the emulator that the terminal
// tests read a pseudo-terminal with: text, then glyphs, then the next run.
TEST_F(RendererTest, AFrameCutAnywhereShowsAsWhole)
{
    for (int column = 1; column <= screen_columns; ++column) {
        cell_at(column, 3) = Cell{static_cast<std::uint8_t>(column % 3 == 1 ? 'w' : 0x80 + column), 0x1E};
        cell_at(column, 4) = Cell{static_cast<std::uint8_t>('A' + column % 26), 0x1E};
    }
    std::string out = platform::render_frame(console, vga, shadow, {});
    for (std::size_t cut = 1; cut < out.size(); ++cut) {
        Emulator cut_term;
        cut_term.feed(out.substr(0, cut));
        cut_term.feed(out.substr(cut));
        ASSERT_TRUE(shows_screen(cut_term)) << "cut after byte " << cut;
    }
}

TEST_F(RendererTest, ChangedDacRegisterResendsTheCellsOfThatColourOnly)
{
    set_attr(0x17);
    clear_screen();
    go_to(1, 5);
    set_attr(0x4A);
    write_text("red bar");
    frame();
    set_dac_register(vga.palette[4], 10, 0, 0);  // colour 4, the bar's background, darker
    std::string out = frame();
    EXPECT_TRUE(shows_screen(term));
    EXPECT_EQ(rgb(term.cell(1, 5).bg), 0x280000u);
    EXPECT_NE(out.find("red bar"), std::string::npos);
    EXPECT_LT(out.size(), 60u) << "the blue cells were sent again";
}

// The colour the emulator shows for a cell's colour, in 8-bit components.
std::uint32_t shown_rgb(const Emulator& term, VTermColor colour)
{
    term.to_rgb(colour);
    return rgb(colour);
}

int distance(std::uint32_t a, std::uint32_t b)
{
    int sum = 0;
    for (int shift : {16, 8, 0}) {
        int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        sum += d * d;
    }
    return sum;
}

// The hue of a colour: which of red, green and blue are lit, each at least half as
// strong as the strongest; black lights none.
int hue(std::uint32_t rgb_value)
{
    int strongest = 0;
    for (int shift : {16, 8, 0})
        strongest = std::max(strongest, static_cast<int>((rgb_value >> shift) & 0xFF));
    int lit = 0;
    for (int shift : {16, 8, 0}) {
        int component = static_cast<int>((rgb_value >> shift) & 0xFF);
        lit = lit << 1 | (component > 0 && 2 * component >= strongest ? 1 : 0);
    }
    return lit;
}

int lightness(std::uint32_t rgb_value) { return static_cast<int>((rgb_value >> 16) + (rgb_value >> 8 & 0xFF) + (rgb_value & 0xFF)); }

// Entry 16-255 of the xterm palette that 256-colour terminals share: a 6x6x6 cube, then
// 24 greys. (The emulator here spaces its cube evenly, so its own palette can't judge.)
std::uint32_t xterm_rgb(int index)
{
    static constexpr std::uint32_t levels[6] = {0, 95, 135, 175, 215, 255};
    if (index >= 232) {
        auto grey = static_cast<std::uint32_t>(8 + 10 * (index - 232));
        return grey << 16 | grey << 8 | grey;
    }
    int cube = index - 16;
    return levels[cube / 36] << 16 | levels[cube / 6 % 6] << 8 | levels[cube % 6];
}

// The smallest distance from the colour to any of entries 16-255, found by trying them
// all; entries 0-15 are left alone, since users restyle them.
int nearest_xterm_distance(std::uint32_t rgb_value)
{
    int best = distance(xterm_rgb(16), rgb_value);
    for (int index = 17; index < 256; ++index)
        best = std::min(best, distance(xterm_rgb(index), rgb_value));
    return best;
}

TEST_F(RendererTest, Colours256AreTheNearestOfTheFixedEntries)
{
    for (int colour = 0; colour < 16; ++colour)
        cell_at(colour + 1, 1) = Cell{'#', static_cast<TextAttr>(colour | (colour & 7) << 4)};
    frame({ColourMode::indexed256, true});
    for (int colour = 0; colour < 16; ++colour) {
        SCOPED_TRACE(colour);
        VTermScreenCell c = term.cell(colour + 1, 1);
        ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&c.fg));
        ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&c.bg));
        ASSERT_GE(c.fg.indexed.idx, 16);
        ASSERT_GE(c.bg.indexed.idx, 16);
        std::uint32_t fg = platform::rgb_of_colour(vga, colour);
        std::uint32_t bg = platform::rgb_of_colour(vga, colour & 7);
        EXPECT_EQ(distance(xterm_rgb(c.fg.indexed.idx), fg), nearest_xterm_distance(fg));
        EXPECT_EQ(distance(xterm_rgb(c.bg.indexed.idx), bg), nearest_xterm_distance(bg));
    }
}

TEST_F(RendererTest, Ansi16ColoursKeepTheHueAndTheBrightHalf)
{
    for (int colour = 0; colour < 16; ++colour)
        cell_at(colour + 1, 1) = Cell{'#', static_cast<TextAttr>(colour | (colour & 7) << 4)};
    frame({ColourMode::ansi16, true});
    std::uint32_t shown[16];
    for (int colour = 0; colour < 16; ++colour) {
        SCOPED_TRACE(colour);
        VTermScreenCell c = term.cell(colour + 1, 1);
        ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&c.fg));
        ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&c.bg));
        shown[colour] = shown_rgb(term, c.fg);
        // Brown has only half its green, but is the dim yellow all the same.
        EXPECT_EQ(hue(shown[colour]), hue(platform::rgb_of_colour(vga, colour)));
        EXPECT_EQ(hue(shown_rgb(term, c.bg)), hue(platform::rgb_of_colour(vga, colour & 7)));
        // Colours 8-15 are the bright half of both palettes; backgrounds are dim.
        EXPECT_EQ(c.fg.indexed.idx >= 8, colour >= 8);
        EXPECT_LT(c.bg.indexed.idx, 8);
    }
    // Within a half, of two colours of one hue (the greys) the lighter stays the lighter.
    for (int a = 0; a < 16; ++a)
        for (int b = 0; b < 16; ++b) {
            std::uint32_t rgb_a = platform::rgb_of_colour(vga, a), rgb_b = platform::rgb_of_colour(vga, b);
            if ((a >= 8) == (b >= 8) && hue(rgb_a) == hue(rgb_b) && lightness(rgb_a) < lightness(rgb_b)) {
                EXPECT_LT(lightness(shown[a]), lightness(shown[b])) << a << " and " << b;
            }
        }
}

TEST_F(RendererTest, CursorPlaceAndShape)
{
    struct Case {
        int shape, column, row;
        bool visible;
        int vterm_shape;
    } cases[] = {
        {cursor_block, 17, 3, true, VTERM_PROP_CURSORSHAPE_BLOCK},
        {cursor_hidden, 20, 4, false, VTERM_PROP_CURSORSHAPE_BLOCK},
        {cursor_underline, 1, 22, true, VTERM_PROP_CURSORSHAPE_UNDERLINE},
        {cursor_block, 80, 25, true, VTERM_PROP_CURSORSHAPE_BLOCK},
    };
    for (const Case& c : cases) {
        set_cursor_shape(c.shape);
        go_to(c.column, c.row);
        frame();
        EXPECT_EQ(term.cursor_visible, c.visible);
        EXPECT_EQ(term.cursor_shape, c.vterm_shape);
        if (c.visible) {
            EXPECT_EQ(term.cursor(), std::make_pair(c.column, c.row));
        }
    }
}

// After the terminal was given back and taken again (a suspension), a redraw sends the
// cursor's shape and visibility again, not only the cells.
TEST_F(RendererTest, WholeRedrawSendsTheCursorShapeAgain)
{
    set_cursor_shape(cursor_underline);
    frame();
    term.feed("\x1b[2 q\x1b[?25l");  // someone else set a hidden block
    shadow.valid = false;
    frame();
    EXPECT_TRUE(term.cursor_visible);
    EXPECT_EQ(term.cursor_shape, VTERM_PROP_CURSORSHAPE_UNDERLINE);
}

// What the user sees most: the byte cursor stepping through the page.
TEST_F(RendererTest, CursorMovesCostFewBytes)
{
    open_editor(pattern_bytes(5000));
    frame();
    ASSERT_TRUE(shows_screen(term));
    // Home and End here show another page; the other keys move within the page.
    for (KeyWord key : {key_right, key_right, key_down, key_left, key_up, key_down, key_down, key_end, key_right,
                        key_home, key_left, key_alt_m, key_right, key_down, key_left, key_up}) {
        press(key);
        std::string out = frame();
        if (key != key_home && key != key_end) {
            EXPECT_LT(out.size(), 64u) << "key " << std::hex << key << ": " << testing::PrintToString(out);
        }
        ASSERT_TRUE(shows_screen(term)) << "key " << std::hex << key;
        EXPECT_EQ(term.cursor(), std::make_pair(cursor_column(), cursor_row()));
    }
}

TEST_F(RendererTest, TooSmallMessageThenWholeRedraw)
{
    fill_every_code();
    frame();
    term.feed(platform::render_too_small(60, 20,
                                         "Keys are ignored until it is larger,\n"
                                         "but Esc leaves. With unsaved changes\n"
                                         "it asks first, once the screen shows.",
                                         shadow));
    // Every line fits a terminal of 40 columns, and says how to go on or leave.
    const char* notice[] = {
        "qob needs a terminal of at least 80x24;", "this one is 60x20.", "",
        "Keys are ignored until it is larger,", "but Esc leaves. With unsaved changes",
        "it asks first, once the screen shows.",
    };
    for (int row = 1; row <= 6; ++row) {
        std::string want = notice[row - 1];
        EXPECT_EQ(term.text(row, 1, 40), want + std::string(40 - want.size(), ' '));
    }
    EXPECT_EQ(term.text(7, 1, 40), std::string(40, ' '));
    EXPECT_FALSE(term.cursor_visible);
    EXPECT_FALSE(shadow.valid);
    frame();
    EXPECT_TRUE(shows_screen(term));
}

// Without UTF-8, frames and separators keep line stand-ins, but a byte of the file in
// the byte area shows as ASCII or '.': a look-alike ('o' for 0x0A, 'e' for 0x82) would
// read as another byte. The help or a box over the area keeps its own stand-ins.
TEST_F(RendererTest, StandInsWithoutUtf8)
{
    struct Case {
        std::uint8_t code;
        TextAttr attr;
        int column, row;
        bool file_byte;
        char32_t shown;
    } const cases[] = {
        {0xC9, 0x1A, 1, 1, false, U'+'},  {0xCD, 0x1A, 2, 1, false, U'-'},  {0xB3, 0x4A, 6, 23, false, U'|'},
        {0x82, 0x1A, 3, 1, false, U'.'},  {0x18, 0x1F, 30, 5, false, U'^'},  {0x11, 0x1F, 36, 5, false, U'<'},
        // Bytes of the file: ASCII as itself, every other code '.'.
        {0x0A, 0x17, 65, 3, true, U'.'}, {0x82, 0x17, 66, 3, true, U'.'}, {0xFD, 0x4F, 67, 3, true, U'.'},
        {0xB3, 0x5E, 68, 3, true, U'.'}, {0x00, 0x17, 69, 3, true, U'.'}, {0xFF, 0x17, 70, 3, true, U'.'},
        {0x18, 0x17, 71, 3, true, U'.'}, {'A', 0x17, 80, 22, true, U'A'}, {' ', 0x17, 72, 3, true, U' '},
        {0xB3, 0x1F, 80, 10, false, U'|'},  // the help's side over the character pane
        {0xBA, 0x4A, 78, 10, false, U'|'},  // a box's side there
        {0x18, 0x17, 66, 4, false, U'^'},   // a byte's colours alone make no byte
        {0x82, 0x17, 64, 3, false, U'.'},   // like every code without ASCII
    };
    for (const Case& c : cases)
        cell_at(c.column, c.row) = Cell{c.code, c.attr, c.file_byte};
    RenderOptions options{ColourMode::direct, false};
    frame(options);
    for (const Case& c : cases)
        EXPECT_EQ(term.glyph(c.column, c.row), c.shown) << std::hex << int(c.code) << " at " << std::dec << c.column
                                                        << "," << c.row;
}

// A terminal of 24 rows shows the screen without its spare row: the file-name row, or
// while the help is up, the help's fourth row. The cursor on the row left out is hidden.
TEST_F(RendererTest, TwentyFourRowsLeaveOutTheSpareRow)
{
    Emulator short_term(24, 80);
    RenderOptions options;
    options.rows = 24;
    auto short_frame = [&] { short_term.feed(platform::render_frame(console, vga, shadow, options)); };
    std::vector<int> without_25 = every_row();
    without_25.pop_back();
    std::vector<int> without_4 = every_row();
    without_4.erase(without_4.begin() + 3);

    fill_every_code();
    set_cursor_shape(cursor_block);
    go_to(17, 23);
    short_frame();
    EXPECT_TRUE(shows_screen(short_term, without_25));
    EXPECT_TRUE(short_term.cursor_visible);
    EXPECT_EQ(short_term.cursor(), std::make_pair(17, 23));

    go_to(1, 25);
    short_frame();
    EXPECT_FALSE(short_term.cursor_visible) << "the cursor on the row left out";

    console.spare_row = 4;
    go_to(30, 5);
    short_frame();
    EXPECT_TRUE(shows_screen(short_term, without_4));
    EXPECT_TRUE(short_term.cursor_visible);
    EXPECT_EQ(short_term.cursor(), std::make_pair(30, 4));
    go_to(30, 4);
    short_frame();
    EXPECT_FALSE(short_term.cursor_visible);

    console.spare_row = 0;
    cell_at(5, 24) = Cell{'Z', 0x4F};
    go_to(5, 24);
    short_frame();
    EXPECT_TRUE(shows_screen(short_term, without_25));
    EXPECT_EQ(short_term.cursor(), std::make_pair(5, 24));

    // Grown to 25 rows, the whole screen shows again.
    options.rows = screen_rows();
    frame(options);
    EXPECT_TRUE(shows_screen(term));
}

TEST_F(RendererTest, TitleNeverCarriesAControlCode)
{
    struct Case {
        const char* text;
        bool utf8;
        const char* sent;
    } const cases[] = {
        {"qob: data.bin (5 bytes)", true, "qob: data.bin (5 bytes)"},
        {"a\x1b]0;x\x07" "b\nc\x7F", true, "a?]0;x?b?c?"},
        {"caf\xC3\xA9 \xE2\x94\x80", true, "caf\xC3\xA9 \xE2\x94\x80"},
        {"caf\xC3\xA9", false, "caf??"},
        {"\xC2\x9C\xC2\x85", true, "????"},        // C1 controls, ST and NEL
        {"\xE9\xFF\xC0\xAF\xED\xA0\x80", true, "???????"},  // stray, overlong, surrogate
        {"cut \xE2\x94", true, "cut ??"},
        // Bidirectional controls (RLO, LRE, PDF, RLI, PDI), each one '?': the title
        // must not run backwards from them.
        {"a\xE2\x80\xAE" "b\xE2\x80\xAA\xE2\x80\xAC\xE2\x81\xA7\xE2\x81\xA9" "c", true, "a?b????c"},
        {"\xE2\x80\xA9\xE2\x81\xAA", true, "\xE2\x80\xA9\xE2\x81\xAA"},  // their neighbours stay
    };
    for (const Case& c : cases) {
        std::string out = platform::title_sequence(c.text, c.utf8);
        EXPECT_EQ(out, std::string("\x1b]2;") + c.sent + "\x07") << testing::PrintToString(c.text);
    }
    term.feed(platform::title_sequence("qob: caf\xC3\xA9", true));
    EXPECT_EQ(term.title, "qob: caf\xC3\xA9");
}

}  // namespace
}  // namespace qob_test

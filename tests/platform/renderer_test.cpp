#include "platform/renderer.h"

#include <gtest/gtest.h>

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

// Whether every cell of the emulator shows the in-memory screen, glyphs and 24-bit colours.
::testing::AssertionResult shows_screen(const Emulator& term)
{
    for (int row = 1; row <= screen_rows; ++row)
        for (int column = 1; column <= screen_columns; ++column) {
            const Cell& want = cell_at(column, row);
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
    for (int i = 0; i < screen_columns * screen_rows; ++i)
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

TEST_F(RendererTest, ColourModes)
{
    const int expected_256[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
    const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (int colour = 0; colour < 16; ++colour) {
        EXPECT_EQ(platform::nearest_256(platform::rgb_of_colour(vga, colour)), expected_256[colour]) << colour;
        cell_at(colour + 1, 1) = Cell{'#', static_cast<TextAttr>(colour | (colour & 7) << 4)};
    }
    frame({ColourMode::indexed256, true});
    for (int colour = 0; colour < 16; ++colour) {
        VTermScreenCell c = term.cell(colour + 1, 1);
        ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&c.fg));
        EXPECT_EQ(c.fg.indexed.idx, expected_256[colour]);
        EXPECT_EQ(c.bg.indexed.idx, expected_256[colour & 7]);
    }
    Emulator ansi_term;
    Shadow ansi_shadow;
    ansi_term.feed(platform::render_frame(console, vga, ansi_shadow, {ColourMode::ansi16, true}));
    for (int colour = 0; colour < 16; ++colour) {
        VTermScreenCell c = ansi_term.cell(colour + 1, 1);
        EXPECT_EQ(c.fg.indexed.idx, ansi[colour & 7] + (colour >= 8 ? 8 : 0)) << colour;
        EXPECT_EQ(c.bg.indexed.idx, ansi[colour & 7]) << colour;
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
    term.feed(platform::render_too_small(60, 20, shadow));
    // Every line fits a terminal of 40 columns, and says how to go on or leave.
    const char* notice[] = {
        "qob needs a terminal of at least 80x25;", "this one is 60x20.", "",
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

TEST_F(RendererTest, StandInsWithoutUtf8)
{
    cell_at(1, 1) = Cell{0xC9, 0x1A};
    cell_at(2, 1) = Cell{0xCD, 0x1A};
    cell_at(3, 1) = Cell{0x82, 0x1A};
    cell_at(4, 1) = Cell{0xB3, 0x1A};
    frame({ColourMode::direct, false});
    EXPECT_EQ(term.glyph(1, 1), U'+');
    EXPECT_EQ(term.glyph(2, 1), U'-');
    EXPECT_EQ(term.glyph(3, 1), U'e');
    EXPECT_EQ(term.glyph(4, 1), U'|');
}

}  // namespace
}  // namespace qob_test

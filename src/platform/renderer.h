// Turns the in-memory screen into the bytes that bring a terminal up to date. Pure: it
// compares the screen with a shadow of what the terminal shows and writes only what
// differs, with the cursor placed at the start of every changed run and colour codes
// only where the colours change. Autowrap is off on the terminal, so a glyph that some
// terminal draws two columns wide cannot shift the rest of a line.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "console/screen.h"
#include "console/vga.h"

namespace platform {

enum class ColourMode {
    ansi16,      // the 8 ANSI colours and the bright foregrounds 90-97
    indexed256,  // the nearest entries of the 6x6x6 cube and the grey ramp
    direct,      // 24-bit colour: the DAC registers exactly
};

struct RenderOptions {
    ColourMode colours = ColourMode::direct;
    bool utf8 = true;  // false: ASCII stand-ins for every glyph
};

// A cell as the terminal shows it: its code and its colours resolved for the colour
// mode (an RGB value, a 256-colour index or an ANSI colour number).
struct ShownCell {
    std::uint8_t code = 0;
    std::uint32_t fg = 0;
    std::uint32_t bg = 0;
    bool operator==(const ShownCell&) const = default;
};

inline constexpr std::uint32_t colour_unknown = 0xFFFFFFFFu;

// What the terminal shows now. Invalidating it (valid = false) makes the next frame
// clear the terminal and draw every cell and the cursor's shape.
struct Shadow {
    bool valid = false;
    std::array<ShownCell, screen_columns * screen_rows> cells{};
    std::uint32_t pen_fg = colour_unknown;
    std::uint32_t pen_bg = colour_unknown;
    int column = 0;  // where the terminal's cursor stands; 0: not known
    int row = 0;
    int cursor_visible = -1;  // 1 shown, 0 hidden, -1 not known
    int cursor_style = -1;    // the DECSCUSR shape last sent; -1: not known
};

// The bytes of one frame; the shadow is brought up to what they make the terminal show.
std::string render_frame(const ConsoleState& screen, const VgaState& colours, Shadow& shadow,
                         const RenderOptions& options);
// Whether a terminal of this size can show the screen. While it can't, the notice below
// stands in for the screen and no key but Esc reaches the editor.
bool screen_fits(int width, int height);
// The notice shown while the terminal can't show the screen, saying how to go on or
// leave; it invalidates the shadow, so the screen is drawn whole once the terminal is
// big enough.
std::string render_too_small(int width, int height, Shadow& shadow);

// Colour resolution, shared with the tests.
std::uint32_t rgb_of_colour(const VgaState& colours, int colour);
int nearest_256(std::uint32_t rgb);

}  // namespace platform

// Matching the screen's colours to what a terminal can show: the DAC's exact RGB, the
// nearest entry of the 256-colour palette, or the colour number itself for the 16 ANSI
// colours. Pure: a function of the palette and DAC registers given.
#pragma once
#include <cstdint>

#include "console/vga.h"

namespace platform {

enum class ColourMode {
    ansi16,      // the 8 ANSI colours and the bright foregrounds 90-97
    indexed256,  // the nearest entries of the 6x6x6 cube and the grey ramp
    direct,      // 24-bit colour: the DAC registers exactly
};

// The colour's RGB value as the DAC registers give it, 8 bits a component.
std::uint32_t rgb_of_colour(const VgaState& colours, int colour);
// The entry of the 256-colour palette nearest to rgb: one of the 6x6x6 cube or of the
// grey ramp.
int nearest_256(std::uint32_t rgb);

// What each of the 16 foreground and 8 background colours is for a frame in a colour
// mode: an RGB value, a 256-colour index or an ANSI colour number.
struct Palette {
    std::uint32_t fg[16];
    std::uint32_t bg[8];
};
Palette make_palette(const VgaState& colours, ColourMode mode);

}  // namespace platform

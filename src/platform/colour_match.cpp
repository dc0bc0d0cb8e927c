/*
 * Works out, for a terminal's colour mode, the value to send for each text colour. make_palette
 * fills its tables through resolve, which gives the full RGB, the nearest entry of the 256-colour
 * palette, or the colour number unchanged.
 */
#include "platform/colour_match.h"

#include <cstdlib>

namespace platform {

namespace {

std::uint32_t resolve(const VgaState& colours, ColourMode mode, int colour)
{
    switch (mode) {
    case ColourMode::direct: return rgb_of_colour(colours, colour);
    case ColourMode::indexed256: return static_cast<std::uint32_t>(nearest_256(rgb_of_colour(colours, colour)));
    case ColourMode::ansi16: return static_cast<std::uint32_t>(colour);
    }
    return 0;
}

}  // namespace

Palette make_palette(const VgaState& colours, ColourMode mode)
{
    Palette p{};
    for (int n = 0; n < 16; ++n)
        p.fg[n] = resolve(colours, mode, n);
    for (int n = 0; n < 8; ++n)
        p.bg[n] = resolve(colours, mode, n);
    return p;
}

std::uint32_t rgb_of_colour(const VgaState& colours, int colour)
{
    // Two lookups: the colour number selects a DAC register, and each register takes three bytes
    // in dac.
    const std::uint8_t* rgb = &colours.dac[static_cast<std::size_t>(3 * colours.palette[static_cast<std::size_t>(colour)])];
    return static_cast<std::uint32_t>(dac_to_8bit(rgb[0]) << 16 | dac_to_8bit(rgb[1]) << 8 | dac_to_8bit(rgb[2]));
}

int nearest_256(std::uint32_t rgb)
{
    static constexpr int levels[6] = {0, 95, 135, 175, 215, 255};
    int component[3] = {static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                        static_cast<int>(rgb & 0xFF)};
    int cube_index = 0;
    int cube_distance = 0;
    for (int v : component) {
        int best = 0;
        for (int i = 1; i < 6; ++i)
            if (std::abs(levels[i] - v) < std::abs(levels[best] - v))
                best = i;
        // Builds 36r + 6g + b from the level indexes: pure red gives 5, 0, 0, so 180, and is
        // returned as 196.
        cube_index = cube_index * 6 + best;
        cube_distance += (levels[best] - v) * (levels[best] - v);
    }
    int average = (component[0] + component[1] + component[2]) / 3;
    // Rounds to the nearest of 24 greys, 8 to 238 in steps of 10: an average of 100 gives index 9,
    // value 98.
    int grey = average < 8 ? 0 : average > 238 ? 23 : (average - 8 + 5) / 10;
    int grey_value = 8 + 10 * grey;
    int grey_distance = 0;
    for (int v : component)
        grey_distance += (grey_value - v) * (grey_value - v);
    // On equal distance the cube wins.
    return grey_distance < cube_distance ? 232 + grey : 16 + cube_index;
}

}  // namespace platform

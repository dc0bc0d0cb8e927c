#include "console/vga.h"

#include <algorithm>

VgaState vga;

// Power-on values of a colour text mode: DAC registers 0-63 hold the 64 EGA colours
// (bits 0-2 primary blue, green, red at 2/3 intensity, bits 3-5 the same at 1/3),
// the rest are black; the palette maps colour 6 to brown (DAC 20) and 8-15 to 56-63.
VgaState::VgaState() : dac{}, palette{0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63, 0}
{
    for (int n = 0; n < 64; ++n) {
        auto component = [n](int high_bit, int low_bit) {
            return static_cast<std::uint8_t>(42 * ((n >> high_bit) & 1) + 21 * ((n >> low_bit) & 1));
        };
        dac[3 * n] = component(2, 5);
        dac[3 * n + 1] = component(1, 4);
        dac[3 * n + 2] = component(0, 3);
    }
}

void read_dac_block(int first, int count, std::uint8_t* rgb)
{
    std::copy_n(vga.dac.begin() + 3 * first, 3 * count, rgb);
}

void read_palette_registers(std::uint8_t* registers17) { std::copy(vga.palette.begin(), vga.palette.end(), registers17); }

void set_dac_register(int index, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    vga.dac[3 * index] = red & 63;
    vga.dac[3 * index + 1] = green & 63;
    vga.dac[3 * index + 2] = blue & 63;
}

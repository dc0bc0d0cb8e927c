// The VGA colour registers behind the 16 text colours: 256 DAC registers of three 6-bit
// components (red, green, blue) and 16 palette registers that pick the DAC register of
// each text colour, plus the overscan register. The renderer draws text colour n with
// the RGB of DAC register palette[n], so changing a register changes what is shown.
#pragma once
#include <array>
#include <cstdint>

struct VgaState {
    std::array<std::uint8_t, 768> dac;
    std::array<std::uint8_t, 17> palette;
    VgaState();
};

extern VgaState vga;

// The 8-bit value of a 6-bit DAC component: 42 gives 170, 21 gives 85, 63 gives 255.
inline std::uint8_t dac_to_8bit(std::uint8_t v) { return static_cast<std::uint8_t>((v << 2) | (v >> 4)); }

void read_dac_block(int first, int count, std::uint8_t* rgb);
void read_palette_registers(std::uint8_t* registers17);
void set_dac_register(int index, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

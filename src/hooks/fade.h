// The palette fade of the exit: the 16 text colours step to black and back.
#pragma once
#include <array>
#include <cstdint>

struct FadeState {
    std::int16_t fade_state = -10;  // -10 nothing saved, -1 dark, 0 normal, 1 bright
    std::array<std::uint8_t, 768> saved_dac{};
    std::array<std::uint8_t, 768> work_dac{};
    std::array<std::uint8_t, 17> palette_regs{};
};

extern FadeState fade;

int palette_save();
int palette_restore();
int fade_to(int level, int delay_ms);

// The palette fade of the exit: the 16 text colours step to black and back. The DAC
// registers are 6-bit (0-63 a component); a pass moves each component one unit towards
// the goal of fade_state, writes the 16 registers and waits the delay.
#pragma once
#include <array>
#include <cstdint>

// The level the last fade_to or palette_restore aimed at, or nothing saved yet.
enum class FadeLevel : std::int16_t { unsaved = -10, dark = -1, normal = 0, bright = 1 };

struct FadeState {
    FadeLevel fade_state = FadeLevel::unsaved;
    std::array<std::uint8_t, 768> saved_dac{};
    std::array<std::uint8_t, 768> work_dac{};
    std::array<std::uint8_t, 17> palette_regs{};  // DAC register of each text colour, then overscan
    // Whether the terminal shows the DAC colours exactly, so that passes are worth their
    // time; start-up sets it from the terminal. Without it a step runs no pass at all.
    bool passes_visible = false;
};

extern FadeState fade;

// Results: 0 done, -1 refused.
int palette_save();
int palette_restore();
// Refused for a level other than dark, normal or bright, or the one aimed at already.
int fade_to(FadeLevel level, int delay_ms);

void palette_copy_saved();
void palette_apply();
// One step towards a darker (fade_down) or brighter (fade_up) goal, one pass a delay,
// until nothing changes or a key is waiting.
void fade_down(int delay_ms);
void fade_up(int delay_ms);

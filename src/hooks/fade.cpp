/*
 * Fades by changing work_dac, a working copy of the DAC, and sending it to the screen after each
 * pass, while saved_dac keeps the colours that count as normal. palette_save has to come first,
 * since fade_to and palette_restore refuse while nothing is saved. fade_to moves fade_state one
 * level towards the goal and then runs fade_down or fade_up, whose rules read that state to know
 * where to stop.
 */
#include "hooks/fade.h"

#include <cassert>

#include "console/keyboard.h"
#include "console/vga.h"
#include "platform/clock.h"

FadeState fade;

namespace {

constexpr std::uint8_t component_max = 63;

// Moves every component of the 16 text colours one unit by rule; true when any moved.
template <typename Rule>
bool step_components(Rule rule)
{
    bool changed = false;
    for (int i = 0; i < 16; ++i) {
        int r = fade.palette_regs[static_cast<std::size_t>(i)];
        for (int c = 0; c < 3; ++c) {
            auto at = static_cast<std::size_t>(3 * r + c);
            // |= runs the rule for each component even once one has moved; a short-circuiting ||
            // would skip the rest.
            changed |= rule(fade.work_dac[at], fade.saved_dac[at]);
        }
    }
    return changed;
}

// A key stops the passes but stays waiting, so every later step stops at once too.
template <typename Rule>
void run_passes(int delay_ms, Rule rule)
{
    assert(delay_ms >= 0);
    if (!fade.passes_visible)
        return;
    bool changed = true;
    // The pass that finds nothing to move still draws and sleeps: with no register shared, fading
    // a component from 63 to 0 takes 64 passes, 640 ms at a delay of 10.
    while (changed && key_waiting() == key_none) {
        changed = step_components(rule);
        palette_apply();
        platform::sleep_ms(static_cast<unsigned>(delay_ms));
    }
}

}  // namespace

void palette_copy_saved() { fade.work_dac = fade.saved_dac; }

void palette_apply()
{
    for (int i = 0; i < 16; ++i) {
        int r = fade.palette_regs[static_cast<std::size_t>(i)];
        auto at = static_cast<std::size_t>(3 * r);
        set_dac_register(r, fade.work_dac[at], fade.work_dac[at + 1], fade.work_dac[at + 2]);
    }
    present_screen();
}

int palette_save()
{
    // A second save is refused, as it could take half-faded colours for the normal ones.
    if (fade.fade_state != FadeLevel::unsaved)
        return -1;
    read_dac_block(0, 256, fade.saved_dac.data());
    read_palette_registers(fade.palette_regs.data());
    palette_copy_saved();
    fade.fade_state = FadeLevel::normal;
    return 0;
}

int palette_restore()
{
    if (fade.fade_state == FadeLevel::unsaved)
        return -1;
    palette_copy_saved();
    palette_apply();
    fade.fade_state = FadeLevel::normal;
    return 0;
}

void fade_down(int delay_ms)
{
    run_passes(delay_ms, [](std::uint8_t& work, std::uint8_t saved) {
        bool changed = false;
        if (work > 0 && fade.fade_state == FadeLevel::dark) {
            --work;
            changed = true;
        }
        // Coming down from bright, each component stops at its own saved value: 63 falls to 42
        // where 42 was saved.
        if (work > saved && fade.fade_state == FadeLevel::normal) {
            --work;
            changed = true;
        }
        return changed;
    });
}

void fade_up(int delay_ms)
{
    run_passes(delay_ms, [](std::uint8_t& work, std::uint8_t saved) {
        bool changed = false;
        if (work < component_max && fade.fade_state == FadeLevel::bright) {
            ++work;
            changed = true;
        }
        if (work < saved && fade.fade_state == FadeLevel::normal) {
            ++work;
            changed = true;
        }
        return changed;
    });
}

int fade_to(FadeLevel level, int delay_ms)
{
    if (fade.fade_state == FadeLevel::unsaved || level < FadeLevel::dark || level > FadeLevel::bright)
        return -1;
    if (fade.fade_state == level)
        return -1;
    // Dark to bright goes through normal: a step for each level on the way.
    while (fade.fade_state != level) {
        bool brighter = fade.fade_state < level;
        // Set before the fade runs, because the rules read it; from dark to bright it becomes 0,
        // then 1.
        fade.fade_state = static_cast<FadeLevel>(static_cast<int>(fade.fade_state) + (brighter ? 1 : -1));
        if (brighter)
            fade_up(delay_ms);
        else
            fade_down(delay_ms);
    }
    return 0;
}

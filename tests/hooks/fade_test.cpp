// The palette fade on the in-memory DAC, paced by a fake clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "console/keyboard.h"
#include "console/screen.h"
#include "console/vga.h"
#include "editor/startup.h"
#include "hooks/fade.h"
#include "platform/clock.h"
#include "support/fixture.h"

namespace qob_test {
namespace {

// Counts the waits and the screens presented; can type a key after a given pass.
struct FakeClock {
    int sleeps = 0;
    unsigned slept_ms = 0;
    int presents = 0;
    int key_after_pass = -1;
};
FakeClock fake;

void fake_sleep(unsigned ms)
{
    ++fake.sleeps;
    fake.slept_ms += ms;
    if (fake.sleeps == fake.key_after_pass)
        push_key(0x1E61);
}
std::uint64_t fake_now() { return fake.slept_ms; }
void count_present() { ++fake.presents; }

using Dac = std::array<std::uint8_t, 768>;

// The 48 components of the 16 text colours as the adapter holds them now.
std::vector<int> text_colours()
{
    std::vector<int> components;
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c)
            components.push_back(vga.dac[static_cast<std::size_t>(3 * vga.palette[static_cast<std::size_t>(i)] + c)]);
    return components;
}

class FadeTest : public QobTest {
protected:
    void SetUp() override
    {
        QobTest::SetUp();
        fake = {};
        platform::set_clock_seam({fake_now, fake_sleep});
        keyboard.present = count_present;
        fade.passes_visible = true;
    }
    // Brings fade_state to level the way the program would get there.
    void reach(FadeLevel level)
    {
        ASSERT_EQ(palette_save(), 0);
        if (level != FadeLevel::normal) {
            ASSERT_EQ(fade_to(level, 10), 0);
        }
        fake = {};
    }
};

constexpr FadeLevel dark = FadeLevel::dark, normal = FadeLevel::normal, bright = FadeLevel::bright;
// A level fade_to refuses.
constexpr FadeLevel level(int n) { return static_cast<FadeLevel>(n); }

struct StateCase {
    const char* name;
    FadeLevel from;
    FadeLevel level;
    int result;
    FadeLevel to;
};

void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

const StateCase state_cases[] = {
    {"normal_to_black", normal, dark, 0, dark},       {"normal_to_white", normal, bright, 0, bright},
    {"black_to_normal", dark, normal, 0, normal},        {"black_to_white", dark, bright, 0, bright},
    {"white_to_normal", bright, normal, 0, normal},         {"white_to_black", bright, dark, 0, dark},
    {"normal_again_refused", normal, normal, -1, normal},   {"black_again_refused", dark, dark, -1, dark},
    {"white_again_refused", bright, bright, -1, bright},    {"level_2_refused", normal, level(2), -1, normal},
    {"level_minus_2_refused", dark, level(-2), -1, dark}, {"level_99_refused", bright, level(99), -1, bright},
};

class FadeState : public FadeTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(FadeState, Table)
{
    const StateCase& c = GetParam();
    reach(c.from);
    EXPECT_EQ(fade_to(c.level, 10), c.result);
    EXPECT_EQ(fade.fade_state, c.to);
    if (c.result != 0) {
        EXPECT_EQ(fake.sleeps, 0);
    }
    // Saving again is refused whatever the level; restoring always goes back to normal.
    EXPECT_EQ(palette_save(), -1);
    EXPECT_EQ(fade.fade_state, c.to);
    EXPECT_EQ(palette_restore(), 0);
    EXPECT_EQ(fade.fade_state, FadeLevel::normal);
}

INSTANTIATE_TEST_SUITE_P(FadeTest, FadeState, ::testing::ValuesIn(state_cases), case_name<StateCase>);

TEST_F(FadeTest, NothingHappensBeforeTheColoursAreSaved)
{
    VgaState before = vga;
    EXPECT_EQ(palette_restore(), -1);
    EXPECT_EQ(fade_to(FadeLevel::dark, 10), -1);
    EXPECT_EQ(fade_to(FadeLevel::normal, 10), -1);
    EXPECT_EQ(fade_to(FadeLevel::bright, 10), -1);
    EXPECT_EQ(fade.fade_state, FadeLevel::unsaved);
    EXPECT_EQ(vga.dac, before.dac);
    EXPECT_EQ(fake.sleeps, 0);
    EXPECT_EQ(fake.presents, 0);
}

TEST_F(FadeTest, SavingTwiceKeepsTheFirstReading)
{
    Dac first = vga.dac;
    ASSERT_EQ(palette_save(), 0);
    vga.dac.fill(9);
    vga.palette.fill(3);
    EXPECT_EQ(palette_save(), -1);
    EXPECT_EQ(fade.saved_dac, first);
    EXPECT_EQ(fade.palette_regs[6], 20);
    EXPECT_EQ(fade.palette_regs[15], 63);
}

// A step takes one pass more than the largest distance of any component from its goal;
// every pass writes the colours, presents them and waits the delay once.
struct PassCase {
    const char* name;
    int low;  // every text colour's components set to low..high before saving
    int high;
    FadeLevel from;
    FadeLevel level;
    int passes;
};

void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

const PassCase pass_cases[] = {
    {"power_on_colours_white_to_black", 0, 63, normal, dark, 64},
    {"power_on_colours_black_to_normal", 0, 63, dark, normal, 64},
    {"power_on_colours_black_to_white", 0, 63, normal, bright, 64},
    {"power_on_colours_white_to_normal_then_black", 0, 63, bright, dark, 128},
    {"dim_colours_to_black", 2, 5, normal, dark, 6},
    {"dim_colours_back_from_black", 2, 5, dark, normal, 6},
    {"dim_colours_to_white", 2, 5, normal, bright, 62},
    {"dim_colours_black_to_white", 2, 5, dark, bright, 6 + 62},
    {"already_black_one_pass_that_changes_nothing", 0, 0, normal, dark, 1},
};

class PassCount : public FadeTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(PassCount, OneMoreThanTheLargestDistance)
{
    const PassCase& c = GetParam();
    if (c.low != 0 || c.high != 63) {
        for (int i = 0; i < 16; ++i)
            for (int k = 0; k < 3; ++k)
                vga.dac[static_cast<std::size_t>(3 * vga.palette[static_cast<std::size_t>(i)] + k)] =
                    static_cast<std::uint8_t>(k == 1 && i == 15 ? c.high : c.low + (i + k) % (c.high - c.low + 1));
    }
    reach(c.from);
    EXPECT_EQ(fade_to(c.level, 10), 0);
    EXPECT_EQ(fake.sleeps, c.passes);
    EXPECT_EQ(fake.slept_ms, 10u * static_cast<unsigned>(c.passes));
    EXPECT_EQ(fake.presents, c.passes);
}

INSTANTIATE_TEST_SUITE_P(FadeTest, PassCount, ::testing::ValuesIn(pass_cases), case_name<PassCase>);

TEST_F(FadeTest, FadesEndExactlyAtTheirGoalsAndTouchNothingElse)
{
    // Text colours 0 and 1 share DAC register 5, which then moves two units a pass.
    vga.palette[1] = 5;
    for (int r = 64; r < 256; ++r)
        vga.dac[static_cast<std::size_t>(3 * r)] = static_cast<std::uint8_t>(r % 64);
    Dac original = vga.dac;
    auto is_text_register = [](int r) {
        return std::find(vga.palette.begin(), vga.palette.begin() + 16, r) != vga.palette.begin() + 16;
    };
    auto others_untouched = [&] {
        for (int r = 0; r < 256; ++r)
            for (int c = 0; c < 3 && !is_text_register(r); ++c)
                if (vga.dac[static_cast<std::size_t>(3 * r + c)] != original[static_cast<std::size_t>(3 * r + c)])
                    return false;
        return true;
    };
    ASSERT_EQ(palette_save(), 0);
    std::vector<int> normal = text_colours();

    ASSERT_EQ(fade_to(FadeLevel::dark, 10), 0);
    EXPECT_EQ(text_colours(), std::vector<int>(48, 0));
    EXPECT_TRUE(others_untouched());

    ASSERT_EQ(fade_to(FadeLevel::normal, 10), 0);
    EXPECT_EQ(text_colours(), normal);
    EXPECT_EQ(vga.dac, original);

    ASSERT_EQ(fade_to(FadeLevel::bright, 10), 0);
    EXPECT_EQ(text_colours(), std::vector<int>(48, 63));
    EXPECT_TRUE(others_untouched());

    ASSERT_EQ(fade_to(FadeLevel::dark, 10), 0);
    EXPECT_EQ(text_colours(), std::vector<int>(48, 0));
    EXPECT_EQ(palette_restore(), 0);
    EXPECT_EQ(vga.dac, original);
}

TEST_F(FadeTest, KeyWaitingBeforeTheFadeStopsEveryPass)
{
    Dac original = vga.dac;
    push_key(0x1E61);
    ASSERT_EQ(palette_save(), 0);
    EXPECT_EQ(fade_to(FadeLevel::dark, 10), 0);
    EXPECT_EQ(fade_to(FadeLevel::bright, 10), 0);
    EXPECT_EQ(fade.fade_state, FadeLevel::bright);
    EXPECT_EQ(fake.sleeps, 0);
    EXPECT_EQ(vga.dac, original);
    ASSERT_EQ(keyboard.buffer.size(), 1u);
}

// The exit: a key typed during the fade-out ends it after that pass, the fade-in does
// nothing, the colours come back exactly and the key is still waiting.
TEST_F(FadeTest, KeyDuringTheExitFadeCutsItShort)
{
    open_editor(pattern_bytes(100));
    Dac original = vga.dac;
    fake.key_after_pass = 10;
    exit_sequence();
    EXPECT_EQ(fake.sleeps, 10);
    EXPECT_EQ(vga.dac, original);
    EXPECT_EQ(fade.fade_state, FadeLevel::normal);
    ASSERT_EQ(keyboard.buffer.size(), 1u);
    EXPECT_EQ(keyboard.buffer.front(), 0x1E61);
    EXPECT_EQ(screen_text(1), std::string(80, ' '));
}

TEST_F(FadeTest, ExitFadeRunsOutAndBackIn)
{
    open_editor(pattern_bytes(100));
    Dac original = vga.dac;
    exit_sequence();
    EXPECT_EQ(fake.sleeps, 128);
    EXPECT_EQ(vga.dac, original);
    EXPECT_EQ(fade.fade_state, FadeLevel::normal);
}

// Where the terminal can't show the colours exactly, no pass is run at all, but the
// levels still move and the colours are still put back.
TEST_F(FadeTest, InvisibleFadesRunNoPasses)
{
    fade.passes_visible = false;
    Dac original = vga.dac;
    ASSERT_EQ(palette_save(), 0);
    EXPECT_EQ(fade_to(FadeLevel::dark, 10), 0);
    EXPECT_EQ(fade.fade_state, FadeLevel::dark);
    EXPECT_EQ(fade_to(FadeLevel::normal, 10), 0);
    EXPECT_EQ(fake.sleeps, 0);
    EXPECT_EQ(fake.presents, 0);
    EXPECT_EQ(palette_restore(), 0);
    EXPECT_EQ(fake.presents, 1);
    EXPECT_EQ(vga.dac, original);
}

TEST_F(FadeTest, ApplyWritesOnlyTheSixteenTextColours)
{
    ASSERT_EQ(palette_save(), 0);
    Dac original = vga.dac;
    fade.work_dac.fill(33);
    palette_apply();
    EXPECT_EQ(text_colours(), std::vector<int>(48, 33));
    EXPECT_EQ(vga.dac[3 * 6], original[3 * 6]);      // DAC 6 is not a text colour: 6 shows DAC 20
    EXPECT_EQ(vga.dac[3 * 100 + 2], original[3 * 100 + 2]);
    EXPECT_EQ(fake.presents, 1);
}

}  // namespace
}  // namespace qob_test

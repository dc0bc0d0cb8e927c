// The checksum box in the command loop: its picture at its place, the chosen value's
// look moving with Up and Down and stopping at the ends, Enter and L filling qob's own
// clipboard (big-endian, little-endian, a digest in its own order) with the bar's words,
// every cell put back at Esc; Esc mid-pass and a failed read close it with their notes.
#include "editor/checksum_box.h"

#include <cerrno>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/screen.h"
#include "editor/clipboard.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/terminal.h"
#include "support/fixture.h"
#include "window/geometry.h"

namespace qob_test {
namespace {

constexpr std::uint8_t chosen_look = 0x2F;

class ChecksumBoxTest : public QobTest {
protected:
    // Opens the nine digits, presses Alt+H and answers each wait for a key with the next
    // of keys (Esc last).
    void run_box(std::vector<KeyWord> keys)
    {
        std::string digits = "123456789";
        open_editor(std::vector<std::uint8_t>(digits.begin(), digits.end()));
        before = console.cells;
        user.answers.assign(keys.begin(), keys.end());
        user.take_keyboard();
        press(key_alt_h);
        keyboard.pump = nullptr;
        ASSERT_EQ(user.waits.size(), keys.size());
    }
    Screen before{};
};

TEST_F(ChecksumBoxTest, ShowsEveryValueWithTheFirstChosen)
{
    run_box({key_esc});
    const Wait& box = user.waits[0];
    EXPECT_EQ(box.text(3, 3, 78),
              "\xC9\xCD File 00000000-00000008, 9 bytes " + std::string(40, '\xCD') + "\xBB");
    EXPECT_EQ(box.text(5, 4, 77), " CRC-32   CBF43926" + std::string(56, ' '));
    EXPECT_EQ(box.text(6, 5, 40), "CRC-32C  E3069283  (Castagnoli)     ");
    EXPECT_EQ(box.text(7, 5, 40), "CRC-16   29B1  (CCITT-FALSE)        ");
    EXPECT_EQ(box.text(8, 5, 30), "Adler-32 091E01DE         ");
    EXPECT_EQ(box.text(9, 5, 20), "Sum-8    DD     ");
    EXPECT_EQ(box.text(10, 5, 20), "Sum-16   01DD   ");
    EXPECT_EQ(box.text(11, 5, 22), "Sum-32   000001DD ");
    EXPECT_EQ(box.text(12, 5, 50), "MD5      25f9e794323b453885f5181f1b624d0b     ");
    EXPECT_EQ(box.text(13, 5, 60), "SHA-1    f7c3bc1d808e04732adf679965ccc34ca7ae3441       ");
    EXPECT_EQ(box.text(14, 14, 77), "15e2b0d3c33891ebb0f1ef609ec419420c20e320ce94c65fbc8c3312448eb225");
    EXPECT_EQ(box.text(15, 5, 77), "SHA-512  d9e6762dd1c8eaf6d61b3c6192fc408d4d6d5f1176d0c29169bc24e71c3f274a");
    EXPECT_EQ(box.text(16, 5, 77), "         d27fcd5811b313d681f7e55ec02d73d499c95455b6b5bb503acf574fba8ffe85");
    EXPECT_EQ(box.text(22, 3, 78), "\xC8\xCD Up/Down: choose   Enter: copy   L: copy little-endian   Esc: close " +
                                       std::string(5, '\xCD') + "\xBC");
    // The chosen line in its own look from frame to frame; the others not.
    EXPECT_EQ(box.attrs(5, 4, 77), std::vector<std::uint8_t>(74, chosen_look));
    for (std::uint8_t attr : box.attrs(6, 4, 77))
        EXPECT_NE(attr, chosen_look);
    // Esc: every cell as it was.
    EXPECT_EQ(console.cells, before);
}

TEST_F(ChecksumBoxTest, UpAndDownStopAtTheEndsAndSha512IsOneValue)
{
    std::vector<KeyWord> keys(12, key_down);
    keys.insert(keys.begin(), key_up);
    keys.push_back(key_esc);
    run_box(keys);
    EXPECT_EQ(user.waits[1].attrs(5, 4, 4)[0], chosen_look);  // Up at the first: still CRC-32
    EXPECT_EQ(user.waits[2].attrs(6, 4, 4)[0], chosen_look);
    EXPECT_NE(user.waits[2].attrs(5, 4, 4)[0], chosen_look);
    for (std::size_t wait : {11u, 13u}) {  // SHA-512 reached, and Down there stays
        EXPECT_EQ(user.waits[wait].attrs(15, 4, 77), std::vector<std::uint8_t>(74, chosen_look)) << wait;
        EXPECT_EQ(user.waits[wait].attrs(16, 4, 77), std::vector<std::uint8_t>(74, chosen_look)) << wait;
    }
}

TEST_F(ChecksumBoxTest, EnterAndLCopyTheChosenValue)
{
    struct Case {
        std::vector<KeyWord> keys;
        std::vector<std::uint8_t> bytes;
        std::string words;
    };
    const Case cases[] = {
        {{key_enter}, {0xCB, 0xF4, 0x39, 0x26}, " Copied CRC-32 (4 bytes) to the clipboard."},
        {{char_key('L')}, {0x26, 0x39, 0xF4, 0xCB}, " Copied CRC-32 (4 bytes, little-endian) to the clipboard."},
        {{key_down, key_down, char_key('l')}, {0xB1, 0x29}, " Copied CRC-16 (2 bytes, little-endian) to the clipboard."},
        {{key_down, key_down, key_down, key_down, key_enter}, {0xDD}, " Copied Sum-8 (1 byte) to the clipboard."},
        {{key_down, key_down, key_down, key_down, key_down, key_down, key_down, char_key('L')},
         {0x25, 0xf9, 0xe7, 0x94, 0x32, 0x3b, 0x45, 0x38, 0x85, 0xf5, 0x18, 0x1f, 0x1b, 0x62, 0x4d, 0x0b},
         " Copied MD5 (16 bytes) to the clipboard."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        reset_all_state();
        user = {};
        std::vector<KeyWord> keys = c.keys;
        keys.push_back(char_key('q'));  // nothing, and the note goes
        keys.push_back(key_esc);
        run_box(keys);
        EXPECT_EQ(user.waits[c.keys.size()].text(bar_upper_row()), c.words + std::string(80 - c.words.size(), ' '));
        EXPECT_NE(user.waits[c.keys.size() + 1].text(bar_upper_row()).substr(0, 8), " Copied ");
        EXPECT_TRUE(clipboard.held);
        EXPECT_EQ(clipboard.bytes, c.bytes);
        EXPECT_FALSE(platform::terminal_pending_clipboard().empty());
    }
}

// The clock leaps, so that the bar shows at once; Esc is waiting at the first poll.
std::uint64_t leaping_now = 0;
std::uint64_t leaping_clock() { return leaping_now += 300; }

TEST_F(ChecksumBoxTest, EscMidPassOrAFailedReadClosesTheBoxWithItsNote)
{
    open_editor(pattern_bytes(4 << 20));
    before = console.cells;
    bool typed = false;
    user.on_poll = [&typed] {
        if (!typed)
            push_key(key_esc);
        typed = true;
    };
    user.take_keyboard();
    platform::set_clock_seam({leaping_clock, nullptr});
    press(key_alt_h);
    platform::set_clock_seam({});
    EXPECT_TRUE(typed);
    EXPECT_TRUE(user.waits.empty()) << "the box waited for a key";
    EXPECT_EQ(screen_text(bar_upper_row()).substr(0, 30), " Stopped: no checksums shown. ");
    for (int row = first_pane_row; row <= 22; ++row)
        EXPECT_EQ(screen_text(row), screen_text(before, row)) << row;

    // No device-error handler here: the failed read is not retried.
    platform::inject_read_fault_at((3 << 20) + 1, EIO);
    press(key_alt_h);
    platform::clear_faults();
    EXPECT_EQ(screen_text(bar_upper_row()).substr(0, 52), " Reading failed at 00300000: no checksums shown.    ");
    EXPECT_TRUE(user.waits.empty());
}

}  // namespace
}  // namespace qob_test

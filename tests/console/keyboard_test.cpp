// Pastes and mouse reports in the keyboard buffer: each reader sees only what it takes,
// and a paste's bytes and a report's event always go with their own word.
#include "console/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fixture.h"

namespace {

class KeyboardInput : public ::testing::Test {
protected:
    void SetUp() override { keyboard = {}; }
    void TearDown() override { keyboard = {}; }

    std::vector<KeyWord> read_all(KeyWord (*reader)())
    {
        std::vector<KeyWord> keys;
        while (!keyboard.buffer.empty())
            keys.push_back(reader());
        return keys;
    }
};

const MouseEvent click{MouseAction::press, MouseButton::left, 20, 5};

// Questions, boxes and "press any key" read with read_key: a paste or a click is no
// answer, and the paste after them still gets its own bytes.
TEST_F(KeyboardInput, ReadKeyPassesOverPastesAndClicks)
{
    push_paste("first");
    push_mouse(click);
    push_key(0x1579);  // y
    push_paste("second");
    EXPECT_EQ(read_key(), 0x1579);
    EXPECT_EQ(read_input(), key_paste);
    EXPECT_EQ(keyboard.paste, "second");
    EXPECT_TRUE(keyboard.pastes.empty() && keyboard.mouse_events.empty());

    push_mouse(click);
    push_key(key_enter);
    EXPECT_EQ(key_waiting(), key_enter) << "a poll for a key sees past a report";
    EXPECT_EQ(read_input(), key_enter);
}

TEST_F(KeyboardInput, ReadInputGivesEachWordItsOwnData)
{
    MouseEvent wheel{MouseAction::wheel_down, MouseButton::none, 3, 4};
    push_mouse(click);
    push_paste("ab");
    push_mouse(wheel);
    EXPECT_EQ(read_input(), key_mouse);
    EXPECT_EQ(keyboard.mouse, click);
    EXPECT_EQ(read_input(), key_paste);
    EXPECT_EQ(keyboard.paste, "ab");
    EXPECT_EQ(read_input(), key_mouse);
    EXPECT_EQ(keyboard.mouse, wheel);
}

// A field reads a paste as typing: the characters before the keys already waiting,
// control characters, line breaks, Esc sequences' ESC and the line's own command keys
// left out, a UTF-8 character as its bytes.
TEST_F(KeyboardInput, FieldReadsAPasteAsTypedCharacters)
{
    push_paste("1\t2\r\n=\x1b[A\x7f\xc3\xa9\x01\xff");
    push_key(key_enter);
    std::vector<KeyWord> typed = read_all([] { return read_field_key("="); });
    EXPECT_EQ(typed, (std::vector<KeyWord>{'1', '2', '[', 'A', 0x00C3, utf8_follow_key(0xA9), 0x00FF, key_enter}));
}

}  // namespace

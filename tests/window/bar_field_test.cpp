// The one-line field on the bar's upper row that the rotate's bits, the new file's name
// and the shift share: a long line scrolls with the cursor, Enter on an empty line gives
// it or waits on, and the line takes only its field's characters.
#include "window/bar_field.h"

#include <string>

#include "support/fixture.h"
#include "window/geometry.h"

namespace qob_test {
namespace {

class BarFieldTest : public QobTest {
protected:
    void SetUp() override
    {
        QobTest::SetUp();
        open_editor(pattern_bytes(16));
        user.take_keyboard();
    }
    // The upper row as the user saw it at a wait, padded to the 80 columns.
    static std::string row(const Wait& wait) { return wait.text(bar_upper_row()); }
    static std::string padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }
};

TEST_F(BarFieldTest, ALongLineScrollsToKeepTheCursorInView)
{
    const std::string prompt = " Name: ";
    std::string name = "a" + std::string(98, 'n') + "z";
    type_text(name);
    user.answer({key_home, key_enter});
    EXPECT_EQ(enter_bar_field({.prompt = prompt, .capacity = 4095}), name);
    ASSERT_EQ(user.waits.size(), 2u);
    // 72 characters after the prompt, the cursor after the last in the row's last column.
    EXPECT_EQ(row(user.waits[0]), padded(prompt + name.substr(100 - 72)));
    EXPECT_EQ(user.waits[0].column, 80);
    EXPECT_EQ(row(user.waits[1]), padded(prompt + name.substr(0, 72)));
    EXPECT_EQ(user.waits[1].column, 8);
}

TEST_F(BarFieldTest, EnterOnAnEmptyLineGivesItOrWaitsOn)
{
    user.answer({key_enter});
    EXPECT_EQ(enter_bar_field({.prompt = " Bits: ", .capacity = 4}), "");
    user.waits.clear();
    user.answer({key_enter, char_key('a'), key_enter});
    EXPECT_EQ(enter_bar_field({.prompt = " Name: ", .capacity = 4, .empty_given = false}), "a");
    EXPECT_EQ(user.waits.size(), 3u);
    user.answer({char_key('a'), key_esc});
    EXPECT_EQ(enter_bar_field({.prompt = " Name: ", .capacity = 4}), std::nullopt);
}

TEST_F(BarFieldTest, TheLineTakesOnlyItsFieldsCharactersUpToItsCapacity)
{
    auto digits = [](std::uint8_t c) { return c >= '0' && c <= '9'; };
    type_text("1x2 3");
    queue({key_up, char_key('4'), char_key('5')});  // no character at all, then one too many
    user.answer({key_enter});
    EXPECT_EQ(enter_bar_field({.prompt = " N: ", .capacity = 3, .takes = digits}), "123");
    EXPECT_EQ(row(user.waits[0]), padded(" N: 123"));
    // Control characters are dropped, bytes from 0x80 on (UTF-8's) taken.
    queue({char_key('a'), KeyWord{0x7F}, KeyWord{0x01}, KeyWord{0xC3}, KeyWord{0xA9}});
    user.answer({key_enter});
    EXPECT_EQ(enter_bar_field({.prompt = " Name: ", .capacity = 10}), "a\xC3\xA9");
}

}  // namespace
}  // namespace qob_test

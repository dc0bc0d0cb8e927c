// A paste in the go-to field and the calculator types the characters the line takes;
// nothing in it (a line break, Esc, the calculator's '=') ends the field or runs a key.
#include <string>

#include "console/keyboard.h"
#include "editor/loop.h"
#include "window/page.h"
#include "support/fixture.h"

namespace qob_test {
namespace {

class FieldPaste : public QobTest {};

TEST_F(FieldPaste, GotoTakesTheDigitsOfAPasteAndWaitsForEnter)
{
    start_at(1000, 0, 0);
    // On the Hex line 0x1A types 0 1 A; the CR and the ESC neither accept nor cancel.
    push_paste("0x1A\r\n\x1b");
    push_key(char_key('0'));
    push_key(key_enter);
    press(key_alt_g);
    EXPECT_EQ(cursor_file_offset(), 0x1A0u);
    // On the Dec line a thousands separator is no digit.
    push_key(key_down);
    push_paste("1,000\r");
    push_key(key_enter);
    press(key_alt_g);
    EXPECT_EQ(cursor_file_offset(), 999u) << "1000 is past the end: the last byte";
    EXPECT_EQ(keyboard.ran_dry, 0u);
}

TEST_F(FieldPaste, CalculatorTypesAPasteButNeverItsEquals)
{
    start_at(1000, 0, 0);
    // With '=' run, the line would read 0x6 and then 0x64; typed, it reads 2*34.
    push_paste("2*3=4\r");
    push_key(key_enter);
    press(key_alt_c);
    EXPECT_EQ(cursor_file_offset(), 68u);
    EXPECT_EQ(keyboard.ran_dry, 0u);
}

}  // namespace
}  // namespace qob_test

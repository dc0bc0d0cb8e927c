/*
 * Queues keystrokes, runs the pattern prompt on them, and checks the pattern it returns, the keys
 * left unread and the prompt's row on the screen. The keys go in before each call, because the
 * prompt takes its input from that queue.
 */
#include "search/pattern_prompt.h"

#include <optional>

#include "console/keyboard.h"
#include "console/screen.h"
#include "support/fixture.h"

namespace qob_test {
namespace {

class PatternPromptTest : public QobTest {
protected:
    void SetUp() override
    {
        QobTest::SetUp();
        // Three bytes, so that the four-byte pattern in the last test is longer than the file.
        open_editor(std::vector<std::uint8_t>{0x41, 0x42, 0x43});
    }
};

TEST_F(PatternPromptTest, AnotherTitleWithoutTheCaseQuestionGivesTheFieldsBytesAtOnce)
{
    // The n after Enter would answer a case question: it must stay waiting.
    type_text("4142");
    push_key(key_enter);
    push_key(char_key('n'));
    std::optional<Pattern> pattern = ask_pattern({.title = "Fill", .case_question = false});
    ASSERT_TRUE(pattern.has_value());
    EXPECT_EQ(pattern->length, 2u);
    EXPECT_EQ(pattern->bytes[0], 0x41);
    EXPECT_EQ(pattern->bytes[1], 0x42);
    EXPECT_EQ(pattern->case_rule, CaseRule::exact);
    EXPECT_EQ(keyboard.buffer.size(), 1u);
    EXPECT_EQ(screen_text(23, 1, 20), "Fill    Byte : 41 42");
}

TEST_F(PatternPromptTest, TheSearchPromptAsksTheCaseRule)
{
    type_text("41");
    push_key(key_enter);
    push_key(char_key('n'));
    std::optional<Pattern> pattern = ask_pattern();
    ASSERT_TRUE(pattern.has_value());
    EXPECT_EQ(pattern->case_rule, CaseRule::either_case);
    // The n was read as the answer, which is what made the rule either_case.
    EXPECT_EQ(keyboard.buffer.size(), 0u);
}

TEST_F(PatternPromptTest, NothingAfterEscAtTheQuestionOrALongerPatternThanTheFileWhenRefused)
{
    type_text("41");
    push_key(key_enter);
    push_key(key_esc);
    EXPECT_FALSE(ask_pattern().has_value());

    type_text("41424344");
    push_key(key_enter);
    EXPECT_FALSE(ask_pattern({.longer_than_file_refused = true}).has_value());
    // The same four bytes pass here, because the length is refused only when the caller sets
    // longer_than_file_refused.
    type_text("41424344");
    push_key(key_enter);
    EXPECT_TRUE(ask_pattern({.case_question = false}).has_value());
}

}  // namespace
}  // namespace qob_test

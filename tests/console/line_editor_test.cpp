/*
 * Runs a one-line text editor through two tables, one of movement and deletion keys and one of
 * typed characters. A row gives a line, a cursor and an input with the result expected; the
 * parameterised test builds a fresh LineEditor from it, makes the call, then compares return
 * value, text and cursor. Insert has a test of its own, since it changes a mode and not the text.
 * Text and positions are counted in bytes, which the rows with a zero byte or a two-byte character
 * depend on.
 */
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "support/fixture.h"

namespace qob_test {
namespace {

using namespace std::string_literals;

// A line before and after one key, with what the key did.
struct EditCase {
    const char* name;
    std::string text;
    // Byte index from 0 to text.size(); the size itself is the place after the last character,
    // where End goes and typing appends.
    std::size_t pos;
    KeyWord key;
    LineEdit result;
    std::string text_after;
    std::size_t pos_after;
};

// GoogleTest finds this overload by the argument's type and uses it to print a parameter, so a
// failure shows the row's name and not a dump of the struct.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

// The row with a zero byte needs the s suffix: a plain literal converted to std::string would stop
// at the zero and leave "a", with the cursor at 2 past its end.
const EditCase edit_cases[] = {
    {"left_moves_back", "abc", 2, key_left, LineEdit::changed, "abc", 1},
    {"left_at_the_start_does_nothing", "abc", 0, key_left, LineEdit::unchanged, "abc", 0},
    {"right_moves_on", "abc", 1, key_right, LineEdit::changed, "abc", 2},
    {"right_at_the_end_does_nothing", "abc", 3, key_right, LineEdit::unchanged, "abc", 3},
    {"home_goes_to_the_start", "abc", 2, key_home, LineEdit::changed, "abc", 0},
    {"home_at_the_start_does_nothing", "abc", 0, key_home, LineEdit::unchanged, "abc", 0},
    {"end_goes_past_the_last", "abc", 1, key_end, LineEdit::changed, "abc", 3},
    {"end_at_the_end_does_nothing", "abc", 3, key_end, LineEdit::unchanged, "abc", 3},
    {"backspace_removes_the_one_before", "abc", 2, key_backspace, LineEdit::changed, "ac", 1},
    {"backspace_at_the_end_removes_the_last", "abc", 3, key_backspace, LineEdit::changed, "ab", 2},
    {"backspace_at_the_start_does_nothing", "abc", 0, key_backspace, LineEdit::unchanged, "abc", 0},
    {"delete_removes_the_one_under", "abc", 1, key_delete, LineEdit::changed, "ac", 1},
    {"delete_of_the_first", "abc", 0, key_delete, LineEdit::changed, "bc", 0},
    {"delete_at_the_end_does_nothing", "abc", 3, key_delete, LineEdit::unchanged, "abc", 3},
    {"delete_on_an_empty_line_does_nothing", "", 0, key_delete, LineEdit::unchanged, "", 0},
    {"a_zero_byte_is_a_character_like_any", "a\0b"s, 2, key_backspace, LineEdit::changed, "ab", 1},
    // The field's own keys and typed characters are left to the field.
    {"a_character_is_not_an_edit", "abc", 1, 0x1E61, LineEdit::not_an_edit, "abc", 1},
    {"up_is_not_an_edit", "abc", 1, key_up, LineEdit::not_an_edit, "abc", 1},
    {"enter_is_not_an_edit", "abc", 1, key_enter, LineEdit::not_an_edit, "abc", 1},
};

class LineEditorKeys : public ::testing::TestWithParam<EditCase> {};

TEST_P(LineEditorKeys, AppliesTheKey)
{
    const EditCase& c = GetParam();
    // These keys must act the same in both modes, so each row runs twice on a new line, and the
    // key must leave the mode as it was.
    for (bool overwrite : {false, true}) {
        LineEditor line{5};
        line.text = c.text;
        line.pos = c.pos;
        line.overwrite = overwrite;
        EXPECT_EQ(apply_edit_key(line, c.key), c.result) << "overwrite " << overwrite;
        EXPECT_EQ(line.text, c.text_after) << "overwrite " << overwrite;
        EXPECT_EQ(line.pos, c.pos_after) << "overwrite " << overwrite;
        EXPECT_EQ(line.overwrite, overwrite);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, LineEditorKeys, ::testing::ValuesIn(edit_cases), case_name<EditCase>);

// Insert reports changed though text and cursor stay put, because the mode itself is part of the
// line's state.
TEST(LineEditorTest, InsertSwitchesOverwriteOnAndOff)
{
    LineEditor line{5};
    line.text = "abc";
    line.pos = 1;
    EXPECT_EQ(apply_edit_key(line, key_insert), LineEdit::changed);
    EXPECT_TRUE(line.overwrite);
    EXPECT_EQ(apply_edit_key(line, key_insert), LineEdit::changed);
    EXPECT_FALSE(line.overwrite);
    EXPECT_EQ(line.text, "abc");
    EXPECT_EQ(line.pos, 1u);
}

// A character typed at a cursor, in a mode, on a line of a capacity.
struct TypeCase {
    const char* name;
    std::string text;
    std::size_t pos;
    bool overwrite;
    std::size_t capacity;
    // Both the return value expected of type_chars and whether the line changes: where it is
    // false, text and cursor must come back untouched.
    bool typed;
    std::string text_after;
    std::size_t pos_after;
    std::string character = "x";  // its bytes: two for an e acute typed as UTF-8
};

void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.name; }

// Inserting needs the size plus the new bytes to fit: 4 + 2 is over 5, so "abcd" refuses the
// two-byte character. Overwriting counts from the cursor: at 2 in "abc" the line ends at 2 + 2 = 4
// and fits, while at 4 in "abcde" it would end at 6 and is refused.
const TypeCase type_cases[] = {
    {"inserts_at_the_cursor", "ac", 1, false, 5, true, "axc", 2},
    {"inserts_at_the_start", "ac", 0, false, 5, true, "xac", 1},
    {"appends_at_the_end", "ac", 2, false, 5, true, "acx", 3},
    {"overwrite_replaces_the_one_under", "abc", 1, true, 5, true, "axc", 2},
    {"overwrite_at_the_end_appends", "abc", 3, true, 5, true, "abcx", 4},
    {"a_full_line_takes_no_more", "abc", 1, false, 3, false, "abc", 1},
    {"a_full_line_in_overwrite_still_replaces", "abc", 2, true, 3, true, "abx", 3},
    {"a_full_line_in_overwrite_at_the_end_takes_no_more", "abc", 3, true, 3, false, "abc", 3},
    {"an_empty_line_of_no_capacity_takes_nothing", "", 0, false, 0, false, "", 0},
    {"a_character_of_two_bytes_goes_in_whole", "ac", 1, false, 5, true, "a\xC3\xA9" "c", 3, "\xC3\xA9"},
    {"without_room_for_all_its_bytes_none_goes_in", "abcd", 1, false, 5, false, "abcd", 1, "\xC3\xA9"},
    {"overwrite_puts_its_bytes_in_place_of_as_many", "abcd", 1, true, 5, true, "a\xC3\xA9" "d", 3, "\xC3\xA9"},
    {"overwrite_runs_on_past_the_end", "abc", 2, true, 5, true, "ab\xC3\xA9", 4, "\xC3\xA9"},
    {"overwrite_past_the_capacity_takes_none", "abcde", 4, true, 5, false, "abcde", 4, "\xC3\xA9"},
};

class LineEditorTyping : public ::testing::TestWithParam<TypeCase> {};

TEST_P(LineEditorTyping, TypesWhereThereIsRoom)
{
    const TypeCase& c = GetParam();
    LineEditor line{c.capacity};
    line.text = c.text;
    line.pos = c.pos;
    line.overwrite = c.overwrite;
    // has_room is given no character, so its answer is compared for one byte only; "abcd" with
    // capacity 5 has a byte free and still refuses two. It is asked before typing because typing
    // moves the cursor: a full "abc" in overwrite has room at 2 but none at 3.
    if (c.character.size() == 1) {
        EXPECT_EQ(has_room(line), c.typed);
    }
    EXPECT_EQ(type_chars(line, c.character), c.typed);
    EXPECT_EQ(line.text, c.text_after);
    EXPECT_EQ(line.pos, c.pos_after);
}

INSTANTIATE_TEST_SUITE_P(Typing, LineEditorTyping, ::testing::ValuesIn(type_cases), case_name<TypeCase>);

}  // namespace
}  // namespace qob_test

/*
 * Drives enter_pattern with scripted keys and checks the pattern it returns, the cells it draws
 * and the cursor it leaves. Most tests queue the whole script before the call, so a script has to
 * end the field itself with Enter or Esc; the ran_dry checks catch one that does not. Two tests
 * queue just a part and let user give the rest, which shows the screen between two keys. Byte n
 * stands at column 16 + 3n on row 23 as hex digits, and at column 16 + n on row 24 as one
 * character.
 */
#include "search/pattern_field.h"

#include <functional>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/screen.h"
#include "console/text.h"
#include "support/fixture.h"

namespace qob_test {
namespace {

// One step of a script: a key word, or a string of typed characters.
struct Keys {
    // Left implicit, like the one for text, so that a script can mix key words and strings in one
    // list.
    Keys(KeyWord k) : words{k} {}
    Keys(const char* text)
    {
        for (const char* p = text; *p; ++p)
            words.push_back(char_key(*p));
    }
    static Keys of(std::initializer_list<KeyWord> list)
    {
        Keys keys(key_none);
        keys.words.assign(list);
        return keys;
    }
    std::vector<KeyWord> words;
};

class PatternFieldTest : public QobTest {
protected:
    // The base's SetUp comes first; then the two label rows are drawn in 0x4A, as the field's
    // caller would. Tests go by this content and colour to tell the cells the field redraws from
    // those it leaves.
    void SetUp() override
    {
        QobTest::SetUp();
        console.wrap_advance = 0;
        set_attr(0x4A);
        put_string_at("Search  Byte :                                                                  ", 1, 23);
        put_string_at("        Text :                                                                  ", 1, 24);
    }

    // Queues all the keys and then opens the field. An empty answer may mean Esc or a field left
    // empty, as bytes_of does not tell them apart.
    std::vector<std::uint8_t> run(std::initializer_list<Keys> script)
    {
        for (const Keys& k : script)
            for (KeyWord w : k.words)
                push_key(w);
        result = enter_pattern();
        EXPECT_EQ(keyboard.ran_dry, 0u) << "the script ran out before the field ended";
        return bytes_of(result);
    }

    static std::vector<std::uint8_t> bytes_of(const std::optional<Pattern>& pattern)
    {
        if (!pattern)
            return {};
        return std::vector<std::uint8_t>(pattern->bytes.begin(), pattern->bytes.begin() + static_cast<long>(pattern->length));
    }

    std::optional<Pattern> result;
};

// An empty expected stands for no pattern at all, which both Esc and Enter on an empty field give.
struct FieldCase {
    const char* name;
    std::vector<Keys> script;
    std::vector<std::uint8_t> expected;
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

using Bytes = std::vector<std::uint8_t>;

// Keys as a UTF-8 terminal's é and € come: the first byte, and the ones that follow it.
const Keys e_acute = Keys::of({0x00C3, utf8_follow_key(0xA9)});
// These have to stand above field_cases, which copies them: objects at namespace scope in one file
// are initialised from top to bottom.
const Keys euro = Keys::of({0x00E2, utf8_follow_key(0x82), utf8_follow_key(0xAC)});

constexpr KeyWord esc = key_esc, enter = key_enter, bs = key_backspace, del = key_delete, ins = key_insert;

// A lone first digit takes 0 as its second in a new byte, 7 giving 70, and the old second digit
// when overwriting, 9 over 12 giving 92. Backspace reopens a whole byte at its second digit, so
// 1234, Backspace, 5 gives 12 35; pressed twice it removes the byte. The field holds 20 bytes, and
// a UTF-8 character goes in whole or not at all: after 18 characters the euro's three bytes are
// refused and the two of e_acute still fit.
const FieldCase field_cases[] = {
    {"Esc_whatever_was_typed", {"4142", esc}, {}},
    {"Enter_on_the_empty_field", {enter}, {}},
    {"two_digits", {"41", enter}, {0x41}},
    {"lower_case_hex_digits", {"af", enter}, {0xAF}},
    {"letters_after_F_do_nothing_also_in_a_byte_entry", {"g4G1", enter}, {0x41}},
    {"one_digit_and_Enter", {"7", enter}, {0x70}},
    {"text_line", {key_down, "ab", enter}, {0x61, 0x62}},
    {"an_extended_key_types_0_on_the_text_line", {key_down, key_f1, enter}, {0x00}},
    {"an_extended_key_does_nothing_on_the_byte_line", {key_f1, "12", enter}, {0x12}},
    {"a_21st_byte_is_dropped", {"000102030405060708090A0B0C0D0E0F1011121314", enter},
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
    {"a_21st_character_is_dropped_in_overwrite_mode_at_the_end",
     {key_down, "abcdefghijklmnopqrst", ins, "u", enter},
     {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r', 's', 't'}},
    {"overwrite_inside_the_field_replaces", {"1234", key_home, ins, "56", enter}, {0x56, 0x34}},
    {"overwrite_on_the_text_line_replaces", {key_down, "abc", key_left, key_left, ins, "x", enter}, {'a', 'x', 'c'}},
    {"Backspace_reopens_the_last_byte_at_its_second_digit", {"1234", bs, "5", enter}, {0x12, 0x35}},
    {"Backspace_twice_removes_the_last_byte", {"1234", bs, bs, enter}, {0x12}},
    {"Backspace_twice_before_the_cursor_byte_removes_the_byte_before_it", {"123456", key_left, bs, bs, enter},
     {0x12, 0x56}},
    {"overwrite_digit_then_Backspace_removes_the_first_byte", {"1234", key_home, ins, "9", bs, enter}, {0x34}},
    {"overwrite_digit_then_Delete_removes_the_first_byte", {"1234", key_home, ins, "9", del, enter}, {0x34}},
    {"a_new_byte_ended_by_Down_goes_on_on_the_text_line_at_its_place", {"7", key_down, "x", enter}, {'x', 0x70}},
    {"a_new_byte_ended_by_Right_leaves_the_cursor_after_it", {"7", key_right, "81", enter}, {0x70, 0x81}},
    {"a_new_byte_ended_by_Left_leaves_the_cursor_on_it", {"7", key_left, "81", enter}, {0x81, 0x70}},
    {"a_new_byte_ended_by_Home", {"1234", "5", key_home, "66", enter}, {0x66, 0x12, 0x34, 0x50}},
    {"a_retyped_byte_ended_by_End_keeps_its_old_second_digit", {"1234", key_home, ins, "9", key_end, enter},
     {0x92, 0x34}},
    {"a_retyped_byte_ended_by_Enter", {"1234", key_home, ins, "9", enter}, {0x92, 0x34}},
    {"a_reopened_byte_ended_by_Left", {"1234", bs, key_left, "9", enter}, {0x12, 0x90, 0x34}},
    {"a_reopened_byte_ended_by_Right", {"1234", bs, key_right, "9", enter}, {0x12, 0x34, 0x90}},
    {"a_reopened_byte_ended_by_Esc", {"12", bs, esc}, {}},
    {"Delete_on_the_text_line", {key_down, "abc", key_home, del, enter}, {'b', 'c'}},
    {"Backspace_on_the_text_line", {key_down, "abc", bs, enter}, {'a', 'b'}},
    {"Backspace_and_Left_at_position_0_do_nothing", {"12", key_home, bs, key_left, "3", enter}, {0x30, 0x12}},
    {"a_utf8_character_types_its_bytes", {key_down, "caf", e_acute, enter}, {'c', 'a', 'f', 0xC3, 0xA9}},
    {"a_character_whose_bytes_do_not_all_fit_is_refused_whole", {key_down, "abcdefghijklmnopqrs", euro, enter},
     {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r', 's'}},
    {"the_last_two_bytes_take_a_two_byte_character", {key_down, "abcdefghijklmnopqr", euro, e_acute, enter},
     {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r', 0xC3, 0xA9}},
    {"overwriting_takes_as_many_bytes_as_the_character_has_and_may_run_past_the_end",
     {key_down, "abcd", key_home, ins, euro, e_acute, enter}, {0xE2, 0x82, 0xAC, 0xC3, 0xA9}},
    {"overwriting_past_the_twentieth_byte_is_refused_whole",
     {key_down, "abcdefghijklmnopqrst", key_left, key_left, ins, euro, e_acute, enter},
     {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r', 0xC3, 0xA9}},
    {"a_utf8_character_does_nothing_on_the_byte_line", {e_acute, "12", enter}, {0x12}},
};

class WhatTheKeysMake : public PatternFieldTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(WhatTheKeysMake, Bytes)
{
    const FieldCase& c = GetParam();
    for (const Keys& k : c.script)
        for (KeyWord w : k.words)
            push_key(w);
    std::optional<Pattern> pattern = enter_pattern();
    EXPECT_EQ(keyboard.ran_dry, 0u);
    EXPECT_EQ(bytes_of(pattern), c.expected);
    EXPECT_EQ(pattern.has_value(), !c.expected.empty());
}

INSTANTIATE_TEST_SUITE_P(PatternFieldTest, WhatTheKeysMake, ::testing::ValuesIn(field_cases), case_name<FieldCase>);

// A paste types what the line takes: hex digits on the Byte line, whatever their
// separators; characters on the Text line, a UTF-8 character whole. Its line breaks and
// ESC neither end the field nor switch the line.
TEST_F(PatternFieldTest, PasteTypesWhatTheLineTakes)
{
    // The digits taken are d e a d 0 b e, and the e left over at the end gets a 0 for its second
    // digit, hence 0B E0.
    push_paste("de ad\r\n0xbe\x1b");
    push_key(key_enter);
    EXPECT_EQ(bytes_of(enter_pattern()), (Bytes{0xDE, 0xAD, 0x0B, 0xE0})) << "0x: the 0 and the x are typed too";
    // Each call opens a fresh field on the Byte line, so Down comes first. The pasted ESC [ B is
    // what a terminal sends for that key, but here the ESC is dropped and the other two are typed.
    push_key(key_down);
    push_paste("a\x1b[B\r\xc3\xa9");
    push_key(key_enter);
    EXPECT_EQ(bytes_of(enter_pattern()), (Bytes{'a', '[', 'B', 0xC3, 0xA9}));
    EXPECT_EQ(keyboard.ran_dry, 0u);
}

TEST_F(PatternFieldTest, BothLinesShowTheBytesWithTheCursorByteLitOnTheInactiveLine)
{
    auto bytes = run({"41", "4a", key_left, key_enter});
    EXPECT_EQ(bytes, (Bytes{0x41, 0x4A}));
    EXPECT_EQ(screen_text(23, 8, 24), " Byte : 41 4A    ");
    EXPECT_EQ(screen_text(24, 8, 18), " Text : AJ ");
    EXPECT_EQ(screen_attrs(23, 8, 76), std::vector<std::uint8_t>(69, 0x5F));
    EXPECT_EQ(attr_at(16, 24), 0x4A);
    EXPECT_EQ(attr_at(17, 24), 0x5F);  // the cursor byte
    EXPECT_EQ(attr_at(18, 24), 0x4A);
    EXPECT_EQ(screen_text(23, 1, 7), "Search ");   // the caller's cells stay
    EXPECT_EQ(screen_text(23, 77, 80), "    ");
    EXPECT_EQ(cursor_column(), 19);
    EXPECT_EQ(cursor_row(), 23);
    EXPECT_EQ(console.cursor_shape, cursor_block);
}

TEST_F(PatternFieldTest, TheTextLineActiveLightsTheCursorBytesDigits)
{
    // Home and Right lead to byte 1, and Down keeps it: its digits are at columns 19 and 20 of row
    // 23, its character at column 17 of row 24.
    run({"112233", key_home, key_right, key_down, key_enter});
    EXPECT_EQ(screen_attrs(24, 8, 36), std::vector<std::uint8_t>(29, 0x5F));
    EXPECT_EQ(screen_attrs(23, 16, 21), (std::vector<std::uint8_t>{0x4A, 0x4A, 0x4A, 0x5F, 0x5F, 0x4A}));
    EXPECT_EQ(cursor_column(), 17);
    EXPECT_EQ(cursor_row(), 24);
}

TEST_F(PatternFieldTest, DownKeepsThePosition)
{
    run({"11223344", key_left, key_down, key_enter});
    EXPECT_EQ(cursor_column(), 19);  // byte 3, at column 25 on the byte line
    EXPECT_EQ(cursor_row(), 24);
}

TEST_F(PatternFieldTest, DownAndUpKeepThePosition)
{
    run({"11223344", key_left, key_down, key_up, key_enter});
    EXPECT_EQ(cursor_column(), 25);
    EXPECT_EQ(cursor_row(), 23);
}

TEST_F(PatternFieldTest, InsertGivesTheUnderlineCursor)
{
    // The field opens inserting, with the block cursor; one Insert turns to overwriting, which the
    // underline shows.
    run({key_insert, key_enter});
    EXPECT_EQ(console.cursor_shape, cursor_underline);
}

TEST_F(PatternFieldTest, InsertTwiceGivesTheBlockCursorBack)
{
    run({key_insert, key_insert, key_enter});
    EXPECT_EQ(console.cursor_shape, cursor_block);
}

TEST_F(PatternFieldTest, KeysThatChangeNothingDoNotRedraw)
{
    // Until the first redraw the text line shows what the caller left there.
    set_attr(0x4A);
    put_string_at("xxxxxxxxxxxxxxxxxxxxx", 16, 24);
    // On an empty field none of these has anything to move to or remove, so the x's have to
    // survive them.
    run({key_left, key_backspace, key_home, key_end, key_right, key_delete, key_enter});
    EXPECT_EQ(screen_text(24, 16, 36), "xxxxxxxxxxxxxxxxxxxxx");
    // The x's are still there from the run before. Insert redraws even when pressed twice, though
    // the mode ends where it began.
    run({key_insert, key_insert, key_enter});
    EXPECT_EQ(screen_text(24, 16, 36), std::string(21, ' '));
}

TEST_F(PatternFieldTest, ANewByteOpensASlotWhileItsSecondDigitIsAwaited)
{
    // The script stops after a first digit, so the field has to wait for these. waits[0] then
    // holds the screen between the two digits, with 3 shown as 30.
    user.answer({char_key('4'), key_enter});
    user.take_keyboard();
    auto bytes = run({"4142", key_home, "3"});
    EXPECT_EQ(bytes, (Bytes{0x34, 0x41, 0x42}));
    ASSERT_EQ(user.waits.size(), 2u);
    // The provisional byte's glyph in the entry's colour; the shifted cells keep theirs,
    // so the old cursor byte is still lit one column on.
    EXPECT_TRUE(shows({.column = 16,
                       .row = 23,
                       .text = {"30 41 42     ",
                                "0AB  "},
                       .colours = {"",
                                   "LLbb"},
                       .legend = {{'L', 0x5F}, {'b', 0x4A}}},
                      user.waits[0].screen));
    EXPECT_EQ(cursor_column(), 19);
}

TEST_F(PatternFieldTest, ARetypedByteShowsTheNewFirstAndTheOldSecondDigit)
{
    user.answer({char_key('4'), key_enter});
    user.take_keyboard();
    // 7 over 41 shows 71, a q, until the 4 makes it 74; had the old second digit been cleared, the
    // screen would show 70.
    auto bytes = run({"4142", key_home, key_insert, "7"});
    EXPECT_EQ(bytes, (Bytes{0x74, 0x42}));
    ASSERT_FALSE(user.waits.empty());
    EXPECT_TRUE(shows({.column = 16,
                       .row = 23,
                       .text = {"71 42        ",
                                "qB   "}},
                      user.waits[0].screen));
}

// known has one mask a byte: FF for both digits known, F0 for the first alone, 0F for the second
// alone, 00 for neither. The space that ends byte_line checks the cell after the last digit as
// well.
struct MaskFieldCase {
    const char* name;
    std::vector<Keys> script;
    const char* byte_line;  // row 23 from column 16, as the field ends
    const char* text_line;  // row 24 from column 16
    std::vector<std::uint8_t> known;
};

void PrintTo(const MaskFieldCase& c, std::ostream* os) { *os << c.name; }

const MaskFieldCase mask_cases[] = {
    {"any_byte_between", {"DE??BEEF", enter}, "DE ?? BE EF ", "\xDE?\xBE\xEF", {0xFF, 0x00, 0xFF, 0xFF}},
    {"one_digit_known", {"A??a", enter}, "A? ?A ", "??", {0xF0, 0x0F}},
    {"masks_only", {"????", enter}, "?? ?? ", "??", {0x00, 0x00}},
    {"one_digit_and_Enter_after_a_mask", {"?", enter}, "?0 ", "?", {0x0F}},
    {"a_question_mark_on_the_text_line_is_3F", {key_down, "?", key_up, enter}, "3F ", "?", {0xFF}},
    {"overwriting_a_mask_on_the_text_line_makes_it_whole",
     {"41??", key_down, key_left, ins, "x", enter}, "41 78 ", "Ax", {0xFF, 0xFF}},
    {"retyping_a_mask_keeps_its_second_digit_unknown", {"41??", key_left, ins, "6", enter}, "41 6? ", "A?",
     {0xFF, 0xF0}},
    {"Backspace_reopens_a_masked_byte_at_its_second_digit", {"41?A", bs, "?", enter}, "41 ?? ", "A?", {0xFF, 0x00}},
    {"Delete_on_the_text_line_takes_the_mask_with_the_byte", {"41??42", key_down, key_home, key_right, del, enter},
     "41 42 ", "AB", {0xFF, 0xFF}},
    {"inserting_before_a_mask_keeps_it_on_its_byte", {"??41", key_home, "42", enter}, "42 ?? 41 ", "B?A",
     {0xFF, 0x00, 0xFF}},
};

class WhatTheMasksMake : public PatternFieldTest, public ::testing::WithParamInterface<MaskFieldCase> {};

TEST_P(WhatTheMasksMake, MasksAndLines)
{
    const MaskFieldCase& c = GetParam();
    std::vector<Keys> script = c.script;
    for (const Keys& k : script)
        for (KeyWord w : k.words)
            push_key(w);
    std::optional<Pattern> pattern = enter_pattern();
    EXPECT_EQ(keyboard.ran_dry, 0u);
    ASSERT_TRUE(pattern.has_value());
    EXPECT_EQ(std::vector<std::uint8_t>(pattern->known.begin(), pattern->known.begin() + static_cast<long>(pattern->length)),
              c.known);
    // An unknown digit must read 0, not what was typed there before: 41?A reopened and given a
    // second ? ends as 00 under mask 00.
    for (std::size_t j = 0; j < pattern->length; ++j)
        EXPECT_EQ(pattern->bytes[j] & ~pattern->known[j], 0) << "the unknown bits of byte " << j << " are 0";
    std::string byte_line = c.byte_line, text_line = c.text_line;
    EXPECT_EQ(screen_text(23, 16, 15 + static_cast<int>(byte_line.size())), byte_line);
    std::string shown;
    for (std::size_t k = 0; k < text_line.size(); ++k)
        shown += static_cast<char>(cell_at(16 + static_cast<int>(k), 24).code);
    EXPECT_EQ(shown, text_line);
}

INSTANTIATE_TEST_SUITE_P(PatternFieldTest, WhatTheMasksMake, ::testing::ValuesIn(mask_cases), case_name<MaskFieldCase>);

TEST_F(PatternFieldTest, WithoutMasksAQuestionMarkIsNoDigit)
{
    push_key(char_key('?'));
    // The second ? comes while the 4 waits for its other digit; it must neither fill that place
    // nor end the byte, or the 1 would not complete 41.
    type_text("4?1");
    push_key(key_enter);
    std::optional<Pattern> pattern = enter_pattern(false);
    ASSERT_TRUE(pattern.has_value());
    EXPECT_EQ(pattern->length, 1u);
    EXPECT_EQ(pattern->bytes[0], 0x41);
    EXPECT_FALSE(pattern->masked());
}

}  // namespace
}  // namespace qob_test

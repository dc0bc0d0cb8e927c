/*
 * Plays key scripts into the two-line number field on rows 23 and 24 and checks the number it
 * returns, the text of both lines, their colours and the cursor. A script is flattened into single
 * keys and queued in full before enter_number starts, so it has to end with Enter or Esc itself.
 * The results are then read from the screen, console and keyboard state that the field leaves
 * behind. One set of cases uses the narrow lines, another sets a file length of 4 GiB first and
 * gets the wider ones.
 */
#include "entry/number_field.h"

#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/screen.h"
#include "console/text.h"
#include "window/page.h"
#include "support/fixture.h"

namespace qob_test {
namespace {

// A step of a key script: a run of typed characters or one key word.
struct Step {
    // Both constructors are left implicit so that a script can mix text and keys in one braced
    // list, such as {"1F", bs, enter}.
    Step(const char* typed) : text(typed) {}
    Step(KeyWord k) : key(k) {}
    std::string text;
    KeyWord key = key_none;
};

std::vector<KeyWord> script(const std::vector<Step>& steps)
{
    std::vector<KeyWord> keys;
    for (const Step& s : steps) {
        // An empty text is what marks a key step. Such a step adds its one key here and nothing in
        // the loop below, while "1F" adds two keys there.
        if (s.text.empty())
            keys.push_back(s.key);
        for (char c : s.text)
            keys.push_back(char_key(c));
    }
    return keys;
}

// Not zero, so that an empty field which fell back on the page's address would show up in the
// results.
constexpr std::uint32_t shown_base = 0x140;

class NumberFieldTest : public QobTest {
protected:
    void SetUp() override
    {
        QobTest::SetUp();
        page.page_base = shown_base;
        // The caller clears both rows before it opens the field.
        set_attr(0x4A);
        // The tests later look for this colour and these blanks in the cells that the field must
        // leave alone.
        for (int row : {23, 24}) {
            go_to(1, row);
            put_blanks(80);
        }
        set_cursor_shape(cursor_block);
    }

    std::optional<FileOffset> run(const std::vector<Step>& steps)
    {
        // Nothing can be typed once enter_number is running, so the whole script is queued first.
        for (KeyWord key : script(steps))
            push_key(key);
        return enter_number();
    }
};

struct FieldCase {
    const char* name;
    std::vector<Step> keys;
    // Both texts are written without the blanks behind them, which padded adds. The field keeps
    // one column more than its digits, 8 + 1 here and 10 + 1 below, so that the cursor has a place
    // after a full line. The large file cases use columns 8-24 and 8-28 instead.
    std::string hex;  // columns 8-16 of row 23
    std::string dec;  // columns 8-18 of row 24
    int cursor_col;
    int cursor_row;
    std::optional<std::uint64_t> result;  // none: Esc or nothing typed
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

// The text must not be longer than width: the subtraction is unsigned and would wrap to a huge
// count.
std::string padded(const std::string& text, std::size_t width) { return text + std::string(width - text.size(), ' '); }

constexpr KeyWord up = key_up, down = key_down, left = key_left, right = key_right, ins = key_insert;
constexpr KeyWord home = key_home, end = key_end, bs = key_backspace, del = key_delete;
constexpr KeyWord enter = key_enter, esc = key_esc;

// The cursor column is 8 plus the place in the text. In insert_opens_a_place, 18 leaves the cursor
// at 10, Left takes it to 9, and the 2 goes in there, giving 128 with the cursor back at 10. The
// field starts out inserting, and the Insert key switches to overwriting. Ten decimal digits can
// exceed 32 bits: 4294967296 stays as typed while the Hex line and the result hold at FFFFFFFF,
// and only leaving the line rewrites it as 4294967295.
const FieldCase field_cases[] = {
    // No number given: no answer, whatever the page.
    {"enter_on_the_empty_field", {enter}, "", "", 8, 23, std::nullopt},
    {"esc_after_hex_digits", {"1F", esc}, "1F", "31", 10, 23, std::nullopt},
    {"esc_after_decimal_digits", {down, "77", esc}, "4D", "77", 10, 24, std::nullopt},
    {"digits_taken_back_with_backspace", {"1F", bs, bs, enter}, "", "", 8, 23, std::nullopt},
    {"digit_taken_back_with_delete", {down, "5", home, del, enter}, "", "", 8, 24, std::nullopt},
    // Zero is a number, not an empty field.
    {"hex_zero", {"0", enter}, "0", "0", 9, 23, 0},
    {"decimal_zero", {down, "0", enter}, "0", "0", 9, 24, 0},
    // The range: the top value, and decimal values beyond it taken as the top.
    {"hex_top_value", {"FFFFFFFF", enter}, "FFFFFFFF", "4294967295", 16, 23, 4294967295u},
    {"decimal_one_past_the_top", {down, "4294967296", enter}, "FFFFFFFF", "4294967296", 18, 24, 4294967295u},
    {"decimal_far_past_the_top_then_up", {down, "9999999999", up, enter}, "FFFFFFFF", "4294967295", 16, 23,
     4294967295u},
    // Leading zeros stay on the line typed on and go on the other.
    {"decimal_leading_zeros_stay", {down, "007", enter}, "7", "007", 11, 24, 7},
    {"decimal_leading_zeros_go_on_the_way_up", {down, "007", up, enter}, "7", "7", 9, 23, 7},
    {"hex_leading_zeros_go_on_the_way_down", {"00A", down, enter}, "A", "10", 10, 24, 10},
    // Line limits: a ninth hexadecimal or eleventh decimal digit is ignored.
    {"ninth_hex_digit_ignored", {"123456789", enter}, "12345678", "305419896", 16, 23, 0x12345678},
    {"eleventh_decimal_digit_ignored", {down, "12345678901", enter}, "499602D2", "1234567890", 18, 24, 1234567890},
    {"ninth_hex_digit_ignored_in_overwrite", {"12345678", ins, "9", enter}, "12345678", "305419896", 16, 23,
     0x12345678},
    // Overwrite inside the text replaces digits, at the end it appends.
    {"overwrite_replaces_the_first_digit", {"12345678", ins, home, "9", enter}, "92345678", "2452903544", 9, 23,
     0x92345678},
    {"overwrite_replaces_inside_and_appends_at_the_end", {"1234", ins, home, "AB", end, "C", enter}, "AB34C",
     "701260", 13, 23, 0xAB34C},
    // Insert mode opens a place at the cursor.
    {"insert_opens_a_place", {"18", left, "2", enter}, "128", "296", 10, 23, 0x128},
    // Letters: lower case taken as capitals, ignored past F and on the Dec line.
    {"lower_case_letters_as_capitals", {"ab", enter}, "AB", "171", 10, 23, 0xAB},
    {"letters_past_F_ignored", {"1G2", enter}, "12", "18", 10, 23, 0x12},
    {"letters_ignored_on_the_decimal_line", {down, "1a2", enter}, "C", "12", 10, 24, 12},
    // Cursor keys at the edges, Delete and Backspace inside the text.
    {"left_and_backspace_at_the_start", {"ABC", left, left, left, left, bs, right, del, enter}, "AC", "172", 9, 23,
     0xAC},
    {"right_at_the_end_and_left_at_the_start", {"ABC", right, home, left, del, enter}, "BC", "188", 8, 23, 0xBC},
    // Switching lines puts the cursor at the end of the line switched to.
    {"up_from_the_hex_line_goes_to_the_decimal_line", {up, esc}, "", "", 8, 24, std::nullopt},
    {"up_then_enter", {"1F", up, enter}, "1F", "31", 10, 24, 31},
    {"down_twice_comes_back", {"1F", down, down, enter}, "1F", "31", 10, 23, 31},
};

class KeyScript : public NumberFieldTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(KeyScript, ShowsAndGivesTheNumber)
{
    const FieldCase& c = GetParam();
    // This has to come first, since the checks below read what the run left on the screen.
    EXPECT_EQ(run(c.keys), c.result);
    EXPECT_EQ(screen_text(23, 1, 16), " Hex : " + padded(c.hex, 9));
    EXPECT_EQ(screen_text(24, 1, 18), " Dec : " + padded(c.dec, 11));
    EXPECT_EQ(cursor_column(), c.cursor_col);
    EXPECT_EQ(cursor_row(), c.cursor_row);
    EXPECT_EQ(keyboard.ran_dry, 0u);
}

INSTANTIATE_TEST_SUITE_P(NumberFieldTest, KeyScript, ::testing::ValuesIn(field_cases), case_name<FieldCase>);

// A file of 4 GiB or more: 16 hexadecimal and 20 decimal digits, the top value 2^64-1.
const FieldCase large_file_cases[] = {
    {"enter_on_the_empty_field", {enter}, "", "", 8, 23, std::nullopt},
    {"hex_top_value", {"FFFFFFFFFFFFFFFF", enter}, "FFFFFFFFFFFFFFFF", "18446744073709551615", 24, 23, UINT64_MAX},
    {"seventeenth_hex_digit_ignored", {"12345678901234567", enter}, "1234567890123456", "1311768467284833366", 24, 23,
     0x1234567890123456},
    {"four_gib_in_decimal", {down, "4294967296", enter}, "100000000", "4294967296", 18, 24, 4294967296u},
    {"decimal_top_value", {down, "18446744073709551615", enter}, "FFFFFFFFFFFFFFFF", "18446744073709551615", 28, 24,
     UINT64_MAX},
    // A digit that would take the value past 2^64-1 is refused, wherever it goes.
    {"decimal_digit_past_the_top_refused", {down, "18446744073709551616", enter}, "1999999999999999",
     "1844674407370955161", 27, 24, 1844674407370955161u},
    {"twentieth_nine_refused", {down, "99999999999999999999", enter}, "8AC7230489E7FFFF", "9999999999999999999", 27,
     24, 9999999999999999999u},
    {"decimal_digit_inserted_past_the_top_refused", {down, "1844674407370955161", home, "9", enter},
     "1999999999999999", "1844674407370955161", 8, 24, 1844674407370955161u},
    {"decimal_digit_overwritten_past_the_top_refused", {down, "18446744073709551615", ins, home, "2", enter},
     "FFFFFFFFFFFFFFFF", "18446744073709551615", 8, 24, UINT64_MAX},
    {"twenty_first_decimal_digit_ignored", {down, "123456789012345678901", enter}, "AB54A98CEB1F0AD2",
     "12345678901234567890", 28, 24, 12345678901234567890u},
};

// The wide decimal line treats an excess differently from the narrow one: the digit is refused,
// not held at the top value. Of 18446744073709551616 the last 6 is dropped, which leaves
// 1844674407370955161 with the cursor after 19 digits, at column 27. A refused digit doesn't move
// the cursor either, so the cases that type at the start of the line end at column 8.
class LargeFileKeyScript : public NumberFieldTest, public ::testing::WithParamInterface<FieldCase> {
protected:
    void SetUp() override
    {
        NumberFieldTest::SetUp();
        // The one is made a FileOffset before the shift, as shifting a plain int by 32 is
        // undefined. This is also the smallest length that the wider lines are meant for.
        document.file_length = FileOffset{1} << 32;
    }
};

TEST_P(LargeFileKeyScript, ShowsAndGivesTheNumber)
{
    const FieldCase& c = GetParam();
    EXPECT_EQ(run(c.keys), c.result);
    EXPECT_EQ(screen_text(23, 1, 24), " Hex : " + padded(c.hex, 17));
    EXPECT_EQ(screen_text(24, 1, 28), " Dec : " + padded(c.dec, 21));
    EXPECT_EQ(cursor_column(), c.cursor_col);
    EXPECT_EQ(cursor_row(), c.cursor_row);
}

INSTANTIATE_TEST_SUITE_P(NumberFieldTest, LargeFileKeyScript, ::testing::ValuesIn(large_file_cases),
                         case_name<FieldCase>);

TEST_F(NumberFieldTest, AFileOf4GiBOrMoreOpensTheWiderLines)
{
    document.file_length = FileOffset{1} << 32;
    run({key_esc});
    EXPECT_EQ(screen_attrs(23, 1, 24), std::vector<std::uint8_t>(24, 0x5F));
    EXPECT_EQ(screen_attrs(24, 1, 28), std::vector<std::uint8_t>(28, 0x4A));
    EXPECT_EQ(attr_at(25, 23), 0x4A);
}

TEST_F(NumberFieldTest, TheHexLineActiveIsLitAndTheRestOfTheRowsKept)
{
    run({"1F", key_esc});
    EXPECT_EQ(screen_attrs(23, 1, 16), std::vector<std::uint8_t>(16, 0x5F));
    EXPECT_EQ(screen_attrs(24, 1, 18), std::vector<std::uint8_t>(18, 0x4A));
    // The narrow Hex line ends at column 16, so the other 64 cells must still have the colour and
    // blanks from SetUp.
    EXPECT_EQ(screen_attrs(23, 17, 80), std::vector<std::uint8_t>(64, 0x4A));
    EXPECT_EQ(screen_text(23, 17, 80), std::string(64, ' '));
}

TEST_F(NumberFieldTest, TheDecLineActiveIsLit)
{
    run({key_down, key_esc});
    EXPECT_EQ(screen_attrs(23, 1, 16), std::vector<std::uint8_t>(16, 0x4A));
    EXPECT_EQ(screen_attrs(24, 1, 18), std::vector<std::uint8_t>(18, 0x5F));
}

TEST_F(NumberFieldTest, InsertGivesTheUnderlineCursor)
{
    // The underline goes with overwriting, which the first Insert turns on.
    run({key_insert, key_esc});
    EXPECT_EQ(console.cursor_shape, cursor_underline);
}

TEST_F(NumberFieldTest, InsertTwiceGivesTheBlockCursorBack)
{
    run({key_insert, key_insert, key_esc});
    EXPECT_EQ(console.cursor_shape, cursor_block);
}

TEST_F(NumberFieldTest, KeysThatDoNothingDoNotRedraw)
{
    // A redraw always ends by showing the cursor in the mode's shape.
    set_cursor_shape(cursor_hidden);
    // The hidden shape serves as a marker that a redraw would replace. On an empty Hex line there
    // is nowhere to move and nothing to delete, G is no hexadecimal digit and F1 has no use here.
    // Opening the field draws both labels but must leave the shape alone too, or the marker would
    // be lost before the first key.
    run({key_left, key_right, key_backspace, key_delete, "G", key_f1, key_esc});
    EXPECT_EQ(console.cursor_shape, cursor_hidden);
    EXPECT_EQ(screen_text(23, 1, 16), " Hex :          ");
    EXPECT_EQ(screen_text(24, 1, 18), " Dec :            ");
}

struct RedrawCase {
    const char* name;
    KeyWord key;
};

void PrintTo(const RedrawCase& c, std::ostream* os) { *os << c.name; }

class Redraw : public NumberFieldTest, public ::testing::WithParamInterface<RedrawCase> {};

// Home and End count as doing something even on an empty line, where the cursor can't move, unlike
// Left and Right in the test above.
TEST_P(Redraw, KeyThatDoesSomethingRedraws)
{
    set_cursor_shape(cursor_hidden);
    run({GetParam().key, key_esc});
    // Any shape but the hidden one will do, because Insert ends with a different cursor from the
    // other keys.
    EXPECT_NE(console.cursor_shape, cursor_hidden);
}

INSTANTIATE_TEST_SUITE_P(NumberFieldTest, Redraw,
                         ::testing::Values(RedrawCase{"home", key_home}, RedrawCase{"end", key_end},
                                           RedrawCase{"insert", key_insert}, RedrawCase{"up", key_up},
                                           RedrawCase{"down", key_down}),
                         case_name<RedrawCase>);

}  // namespace
}  // namespace qob_test

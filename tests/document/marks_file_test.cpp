// The marks file's lines against the model: what each line reads as, and that a mark
// written reads back as itself.
#include "document/marks_file.h"

#include <gtest/gtest.h>

#include <string>

#include "console/text.h"
#include "support/fixture.h"

namespace qob_test {
namespace {

struct LineCase {
    std::string name;
    std::string line;
    bool is_mark;
    Mark mark{};
};

const LineCase line_cases[] = {
    {"plain", "/data/a.bin\t1A00\t16\ttable", true, {"/data/a.bin", 0x1A00, 16, "table"}},
    {"lower_case_hex", "/a\tff\t1\tx", true, {"/a", 0xFF, 1, "x"}},
    {"leading_zeros", "/a\t00000040\t0004\theader", true, {"/a", 0x40, 4, "header"}},
    {"escapes_in_path_and_name", "/x\\ty\\\\z\t0\t1\tone\\ntwo\\tthree\\\\", true, {"/x\ty\\z", 0, 1, "one\ntwo\tthree\\"}},
    {"blanks_kept_in_name", "/a\t0\t1\t  two words ", true, {"/a", 0, 1, "  two words "}},
    {"empty_name", "/a\t0\t1\t", true, {"/a", 0, 1, ""}},
    {"hand_written_control_byte", "/a\t0\t1\tbad\x1b[2Jname", true, {"/a", 0, 1, "bad\x1b[2Jname"}},
    {"largest_offset", "/a\tFFFFFFFFFFFFFFFF\t1\tlast", true, {"/a", ~FileOffset{0}, 1, "last"}},
    {"name_of_200_bytes", "/a\t0\t1\t" + std::string(200, 'n'), true, {"/a", 0, 1, std::string(200, 'n')}},
    {"name_over_200_bytes", "/a\t0\t1\t" + std::string(201, 'n'), false},
    {"length_zero", "/a\t0\t0\tx", false},
    {"length_not_decimal", "/a\t0\t1A\tx", false},
    {"length_signed", "/a\t0\t+1\tx", false},
    {"offset_not_hex", "/a\t0x10\t1\tx", false},
    {"offset_empty", "/a\t\t1\tx", false},
    {"offset_too_long", "/a\t10000000000000000\t1\tx", false},
    {"range_past_the_last_offset", "/a\tFFFFFFFFFFFFFFFF\t2\tx", false},
    {"three_fields", "/a\t0\t1", false},
    {"five_fields", "/a\t0\t1\tx\ty", false},
    {"empty_path", "\t0\t1\tx", false},
    {"unknown_escape", "/a\t0\t1\tx\\q", false},
    {"backslash_at_the_end", "/a\t0\t1\tx\\", false},
    {"spaces_for_tabs", "/a 0 1 x", false},
};

class MarkLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(MarkLineTest, ReadsAsTheMarkOrAsNone)
{
    const LineCase& c = GetParam();
    std::optional<Mark> mark = parse_mark_line(c.line);
    ASSERT_EQ(mark.has_value(), c.is_mark);
    if (!mark)
        return;
    EXPECT_EQ(mark->path, c.mark.path);
    EXPECT_EQ(mark->offset, c.mark.offset);
    EXPECT_EQ(mark->length, c.mark.length);
    EXPECT_EQ(mark->name, c.mark.name);
    // Written again, the line reads back as the same mark (in one form: uppercase hex,
    // no leading zeros).
    std::optional<Mark> again = parse_mark_line(mark_line(*mark));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->path, mark->path);
    EXPECT_EQ(again->offset, mark->offset);
    EXPECT_EQ(again->length, mark->length);
    EXPECT_EQ(again->name, mark->name);
}

INSTANTIATE_TEST_SUITE_P(Lines, MarkLineTest, ::testing::ValuesIn(line_cases), case_name<LineCase>);

TEST(MarksFile, WritesOneFormEscapingWhatWouldBreakTheLine)
{
    EXPECT_EQ(mark_line({"/d/a b", 0x1a2f, 3, "x"}), "/d/a b\t1A2F\t3\tx");
    EXPECT_EQ(mark_line({"/t\tn\nb\\", 0, 1, "\t\n\\"}), "/t\\tn\\nb\\\\\t0\t1\t\\t\\n\\\\");
}

// Comments, empty lines and bad lines are no marks, and all of them stay in the text a
// change writes, as they were; only the one mark's line changes.
TEST(MarksFile, AChangeKeepsEveryOtherLineAsItWas)
{
    const std::string text = "# my marks\n"
                             "/a\t40\t1\theader\n"
                             "\n"
                             "not a mark at all\n"
                             "/b\t0\t1\tother file\n"
                             "/a\t1a00\t16\ttable\n"
                             "/a\t0\t0\tzero length\n";
    MarksText marks = parse_marks(text);
    EXPECT_EQ(marks.bad_lines(), 2u);
    EXPECT_EQ(format_marks(marks), text) << "read and written unchanged";

    put_mark(marks, {"/a", 0x1A00, 16, "the table"});  // a rename: the line in its place
    put_mark(marks, {"/a", 0x1A00, 8, "half"});         // another range: a new last line
    remove_mark(marks, "/a", 0x40, 1);
    EXPECT_EQ(format_marks(marks), "# my marks\n"
                                   "\n"
                                   "not a mark at all\n"
                                   "/b\t0\t1\tother file\n"
                                   "/a\t1A00\t16\tthe table\n"
                                   "/a\t0\t0\tzero length\n"
                                   "/a\t1A00\t8\thalf\n");
    EXPECT_EQ(marks.bad_lines(), 2u);
}

TEST(MarksFile, ALastLineWithoutItsLineFeedAndARangeWrittenTwiceByHand)
{
    MarksText marks = parse_marks("/a\t10\t2\tfirst\n/a\t10\t2\tsecond\n/a\t5\t1\tno line feed");
    EXPECT_EQ(marks.bad_lines(), 0u);
    std::vector<Mark> listed = marks_of(marks, "/a");
    ASSERT_EQ(listed.size(), 2u) << "one mark a range";
    EXPECT_EQ(listed[0].name, "no line feed");
    EXPECT_EQ(listed[1].name, "first");
    put_mark(marks, {"/a", 0x10, 2, "renamed"});
    EXPECT_EQ(format_marks(marks), "/a\t10\t2\trenamed\n/a\t5\t1\tno line feed\n") << "the second line of the range goes";
}

TEST(MarksFile, MarksOfOneFileSortedByOffsetThenLength)
{
    MarksText marks = parse_marks("/a\t20\t1\tc\n/b\t0\t1\tother\n/a\t10\t8\tb\n/a\t10\t2\ta\n/a/\t0\t1\tnot /a\n");
    std::vector<Mark> listed = marks_of(marks, "/a");
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].name, "a");
    EXPECT_EQ(listed[1].name, "b");
    EXPECT_EQ(listed[2].name, "c");
}

// Where marks overlap, the mark at a byte is the one holding it that starts last, the
// shorter of two that start together.
TEST(MarksFile, TheMarkAtAByteIsTheInnermost)
{
    std::vector<Mark> listed = marks_of(parse_marks("/a\t0\t100\touter\n"
                                                    "/a\tA\t4\tshort\n"
                                                    "/a\tA\t20\tlong\n"
                                                    "/a\tC\t1\tone\n"),
                                        "/a");
    struct At {
        FileOffset offset;
        const char* name;  // nullptr: none
    };
    const At cases[] = {{0, "outer"}, {9, "outer"}, {10, "short"}, {12, "one"}, {13, "short"},
                        {14, "long"}, {29, "long"}, {30, "outer"}, {99, "outer"}, {100, nullptr}};
    for (const At& at : cases) {
        const Mark* mark = mark_holding(listed, at.offset);
        EXPECT_EQ(mark ? mark->name : "(none)", at.name ? at.name : "(none)") << at.offset;
    }
}

TEST(MarksFile, TheFolderFromTheEnvironment)
{
    EXPECT_EQ(marks_folder("/s", "/home/u"), "/s/qob");
    EXPECT_EQ(marks_folder("relative", "/home/u"), "/home/u/.local/state/qob");
    EXPECT_EQ(marks_folder("", "/home/u"), "/home/u/.local/state/qob");
    EXPECT_EQ(marks_folder(nullptr, "/home/u"), "/home/u/.local/state/qob");
    EXPECT_EQ(marks_folder(nullptr, nullptr), "");
}

// A name shows as code page 437 cells: '?' for each control character, byte that is no
// UTF-8, or character the code page lacks; a long one cut with '»'.
TEST(MarksFile, NamesShowWithoutControlCharacters)
{
    EXPECT_EQ(mark_name_cells("plain"), "plain");
    EXPECT_EQ(mark_name_cells("a\x1b[2J\tb\x7f\n"), "a?[2J?b??");
    EXPECT_EQ(mark_name_cells("caf\xC3\xA9 \xC2\x9B" "x \xE2\x82\xAC \xFF"), "caf\x82 ?x ? ?");
    EXPECT_EQ(utf8_from_cells("caf\x82"), "caf\xC3\xA9");
    EXPECT_EQ(cut_cells("abcdef", 6), "abcdef");
    EXPECT_EQ(cut_cells("abcdefg", 6), "abcde\xAF");
    EXPECT_EQ(keep_last_cells("abcdef", 6), "abcdef");
    EXPECT_EQ(keep_last_cells("abcdefg", 6), "\xAE" "cdefg");
}

}  // namespace
}  // namespace qob_test

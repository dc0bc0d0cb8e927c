/*
 * Runs a table of command lines through parse_command_line and checks the request, name, flags,
 * offset and problem text that come back, then checks the layout of the help text. An OptionCase
 * holds the words after the program's name and the result they must give; one test body turns
 * those words into a C-style argv, so a new case is just a new row. The help test takes its
 * expectations from commands() and key_and_twin, so it follows the command table when that
 * changes.
 */
#include "editor/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "editor/commands.h"

namespace qob_test {
namespace {

// The members from read_only on have defaults, so a row for a plain success can stop after name.
// The order matters: a row that sets problem or other must spell out what stands before it.
struct OptionCase {
    const char* label;
    std::vector<std::string> args;  // after the program's name
    Request request;
    std::string name;
    bool read_only = false;
    std::optional<std::uint64_t> seek = std::nullopt;
    // The exact message, empty when the words parse. The rows that expect a problem also expect an
    // empty name, so a refused command line names no file to open.
    std::string problem = "";
    std::string other = "";
};
// GoogleTest finds this by argument-dependent lookup and shows the label in a failure, where it
// would otherwise dump the struct's bytes.
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.label; }

class OptionsTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(OptionsTest, OptionsThenAName)
{
    const OptionCase& c = GetParam();
    std::vector<std::string> words = {"qob"};
    words.insert(words.end(), c.args.begin(), c.args.end());
    // These pointers point into the strings of words, so words must not change or go away before
    // the parse is done.
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    // As in main, a null pointer ends argv and isn't counted: for -r data.bin the count is 3 and
    // argv has 4 elements.
    argv.push_back(nullptr);
    CommandLine line = parse_command_line(static_cast<int>(words.size()), argv.data());
    EXPECT_EQ(line.request, c.request);
    EXPECT_EQ(line.name, c.name);
    EXPECT_EQ(line.read_only, c.read_only);
    EXPECT_EQ(line.seek, c.seek);
    EXPECT_EQ(line.problem, c.problem);
    EXPECT_EQ(line.other_name, c.other);
    // A row has no column for diff: an expected second name stands for it. So the refused -d rows,
    // whose other is empty, also require that diff stays false.
    EXPECT_EQ(line.diff, !c.other.empty());
}

constexpr auto open = Request::open;
constexpr auto bad_option = Request::bad_option;
constexpr auto bad_offset = Request::bad_offset;
// Begins with the quote that closes the refused text, so the rows leave theirs open: 'FFh and this
// tail make 'FFh' and the list of forms.
const std::string offset_forms = "' (decimal, 0x1A2F or 1A2Fh)";

// Several rows sit on either side of a limit. 0xFFFFFFFFFFFFFFFF is the largest 64-bit offset and
// passes, while 18446744073709551616, one more, must be refused and not wrap to 0. 0FFh passes and
// FFh doesn't, since the h form has to start with a decimal digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsTest,
    ::testing::Values(
        OptionCase{"nothing", {}, open, ""},
        OptionCase{"a_name", {"data.bin"}, open, "data.bin"},
        OptionCase{"later_arguments_ignored", {"data.bin", "--help", "-x"}, open, "data.bin"},
        OptionCase{"help", {"--help"}, Request::help, ""},
        OptionCase{"help_short", {"-h", "data.bin"}, Request::help, ""},
        OptionCase{"help_after_other_options", {"-r", "-s", "5", "-h"}, Request::help, ""},
        OptionCase{"version", {"--version"}, Request::version, ""},
        OptionCase{"dashes_then_a_dashed_name", {"--", "-h"}, open, "-h"},
        OptionCase{"dashes_alone", {"--"}, open, ""},
        OptionCase{"options_then_dashes", {"-r", "--", "-s"}, open, "-s", true},
        OptionCase{"a_lone_dash_is_a_name", {"-"}, open, "-"},
        OptionCase{"read_only", {"-r", "data.bin"}, open, "data.bin", true},
        OptionCase{"read_only_long", {"--readonly", "data.bin"}, open, "data.bin", true},
        OptionCase{"seek_decimal", {"-s", "4096", "data.bin"}, open, "data.bin", false, 4096},
        OptionCase{"seek_hex_prefix", {"--seek", "0x1A2F", "data.bin"}, open, "data.bin", false, 0x1A2F},
        OptionCase{"seek_hex_suffix", {"--seek=1A2Fh", "data.bin"}, open, "data.bin", false, 0x1A2F},
        OptionCase{"seek_hex_suffix_leading_zero", {"-s", "0FFh", "-r", "d"}, open, "d", true, 0xFF},
        OptionCase{"seek_largest", {"-s", "0xFFFFFFFFFFFFFFFF", "d"}, open, "d", false, UINT64_MAX},
        OptionCase{"seek_last_one_counts", {"-s", "1", "-s", "2", "d"}, open, "d", false, 2},
        OptionCase{"unknown_short_option", {"-x", "data.bin"}, bad_option, "", false, std::nullopt,
                   "unknown option -x"},
        OptionCase{"help_needs_the_whole_word", {"--helpme"}, bad_option, "", false, std::nullopt,
                   "unknown option --helpme"},
        OptionCase{"seek_without_its_value", {"-r", "--seek"}, bad_option, "", false, std::nullopt,
                   "option --seek needs an offset"},
        OptionCase{"hex_suffix_needs_a_digit_first", {"-s", "FFh", "d"}, bad_offset, "", false, std::nullopt,
                   "not an offset: 'FFh" + offset_forms},
        OptionCase{"no_octal", {"-s", "0o17", "d"}, bad_offset, "", false, std::nullopt,
                   "not an offset: '0o17" + offset_forms},
        OptionCase{"no_expression", {"--seek=len-1", "d"}, bad_offset, "", false, std::nullopt,
                   "not an offset: 'len-1" + offset_forms},
        OptionCase{"empty_offset", {"--seek=", "d"}, bad_offset, "", false, std::nullopt,
                   "not an offset: '" + offset_forms},
        OptionCase{"too_large", {"-s", "18446744073709551616", "d"}, bad_offset, "", false, std::nullopt,
                   "not an offset: '18446744073709551616" + offset_forms},
        OptionCase{"negative", {"-s", "-1", "d"}, bad_offset, "", false, std::nullopt,
                   "not an offset: '-1" + offset_forms},
        // -d takes the word after the name as OTHER; the words after that stay ignored.
        OptionCase{"diff", {"-d", "a", "b", "c"}, open, "a", false, std::nullopt, "", "b"},
        OptionCase{"diff_long_after_others", {"-r", "--diff", "-s", "9", "--", "-a", "-b"}, open, "-a", true, 9, "",
                   "-b"},
        OptionCase{"diff_without_other", {"-d", "a"}, bad_option, "", false, std::nullopt,
                   "option -d needs two names: FILE and OTHER"},
        OptionCase{"diff_without_names", {"--diff"}, bad_option, "", false, std::nullopt,
                   "option -d needs two names: FILE and OTHER"}),
    [](const ::testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.label); });

// --help lists every command on its own line, its words in one column two blanks after
// the longest key.
TEST(HelpSummaryTest, EveryCommandsWordsStandInOneColumn)
{
    std::istringstream text(help_summary());
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    std::size_t widest = 0;
    for (const Command& command : commands())
        widest = std::max(widest, key_and_twin(command).size());
    for (const Command& command : commands()) {
        // The blank at the end makes the match cover the whole key, so a key that is the start of
        // a longer one can't find the longer one's line.
        std::string keys = "  " + key_and_twin(command) + " ";
        auto line = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(keys); });
        // Has to stop the test here, because the checks below dereference the iterator.
        ASSERT_NE(line, lines.end()) << keys;
        // Two blanks of indent, the longest key and two blanks more: with a longest key of 12
        // characters the words start at column 16.
        EXPECT_EQ(line->find(command.summary), 2 + widest + 2) << *line;
        // The search for the summary alone would accept other text before it; this requires that
        // nothing but blanks stands between the key and that column.
        EXPECT_EQ(line->find_first_not_of(' ', keys.size()), 2 + widest + 2) << *line;
    }
}

}  // namespace
}  // namespace qob_test

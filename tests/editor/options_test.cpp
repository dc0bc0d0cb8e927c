#include "editor/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qob_test {
namespace {

struct OptionCase {
    const char* label;
    std::vector<std::string> args;  // after the program's name
    Request request;
    std::string name;
};
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.label; }

class OptionsTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(OptionsTest, FirstArgumentDecides)
{
    const OptionCase& c = GetParam();
    std::vector<std::string> words = {"qob"};
    words.insert(words.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    CommandLine line = parse_command_line(static_cast<int>(words.size()), argv.data());
    EXPECT_EQ(line.request, c.request);
    EXPECT_EQ(line.name, c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsTest,
    ::testing::Values(OptionCase{"nothing", {}, Request::open, ""},
                      OptionCase{"a_name", {"data.bin"}, Request::open, "data.bin"},
                      OptionCase{"later_arguments_ignored", {"data.bin", "--help"}, Request::open, "data.bin"},
                      OptionCase{"help", {"--help"}, Request::help, ""},
                      OptionCase{"help_short", {"-h", "data.bin"}, Request::help, ""},
                      OptionCase{"version", {"--version"}, Request::version, ""},
                      OptionCase{"dashes_then_a_dashed_name", {"--", "-h"}, Request::open, "-h"},
                      OptionCase{"dashes_alone", {"--"}, Request::open, ""},
                      OptionCase{"other_dashed_word_is_a_name", {"-x"}, Request::open, "-x"},
                      OptionCase{"help_needs_the_whole_word", {"--helpme"}, Request::open, "--helpme"}),
    [](const ::testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace qob_test

/*
 * Checks how the colour mode, UTF-8 support and usability of a terminal are worked out from its
 * environment. The colour and codeset tables feed hand-filled TerminalEnvironment values to
 * colour_mode_of and speaks_utf8, so those cases don't depend on the variables of the shell that
 * runs them. The last test goes the whole way: it sets real variables, reads them with
 * read_terminal_environment and passes the result on to speaks_utf8. It changes process-wide
 * state, so SavedVariable objects restore the variables afterwards.
 */
#include "platform/terminal_detect.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

#include "support/fixture.h"

namespace platform {
namespace {

// A null pointer stands for a variable that is not set, which differs from an empty string: an
// empty tmux value still counts as being inside tmux.
struct ColourCase {
    const char* name;
    const char* term;
    const char* colorterm;
    const char* tmux;
    ColourMode mode;
};

// Paired rows show which variable decides: "xterm" alone gives ansi16, but with COLORTERM
// "truecolor" it gives direct; COLORTERM "yes" is passed over, so "xterm-256color" still gives
// indexed256.
const ColourCase colour_cases[] = {
    {"colorterm_truecolor", "xterm", "truecolor", nullptr, ColourMode::direct},
    {"colorterm_24bit", "xterm-256color", "24bit", nullptr, ColourMode::direct},
    {"other_colorterm_leaves_it_to_term", "xterm-256color", "yes", nullptr, ColourMode::indexed256},
    {"inside_tmux", "screen", nullptr, "/tmp/tmux-0/default,1,0", ColourMode::direct},
    {"inside_tmux_with_an_empty_value", "screen", nullptr, "", ColourMode::direct},
    {"term_direct", "xterm-direct", nullptr, nullptr, ColourMode::direct},
    {"term_256color", "screen-256color", nullptr, nullptr, ColourMode::indexed256},
    {"plain_xterm", "xterm", nullptr, nullptr, ColourMode::ansi16},
    {"linux_console", "linux", nullptr, nullptr, ColourMode::ansi16},
    {"no_term", nullptr, nullptr, nullptr, ColourMode::ansi16},
};

void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }

class ColourDetection : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourDetection, FollowsColortermTmuxAndTerm)
{
    const ColourCase& c = GetParam();
    TerminalEnvironment environment;
    environment.term = c.term;
    environment.colorterm = c.colorterm;
    environment.tmux = c.tmux;
    EXPECT_EQ(colour_mode_of(environment), c.mode);
}

INSTANTIATE_TEST_SUITE_P(TerminalDetect, ColourDetection, ::testing::ValuesIn(colour_cases),
                         qob_test::case_name<ColourCase>);

struct CodesetCase {
    const char* name;
    const char* codeset;
    bool utf8;
};

const CodesetCase codeset_cases[] = {
    {"glibc_name", "UTF-8", true},
    {"short_name", "utf8", true},
    {"c_locale", "ANSI_X3.4-1968", false},
    {"latin_1", "ISO-8859-1", false},
    {"locale_not_set", "", false},
};

void PrintTo(const CodesetCase& c, std::ostream* os) { *os << c.name; }

class Utf8Detection : public ::testing::TestWithParam<CodesetCase> {};

TEST_P(Utf8Detection, FollowsTheLocalesCodeset)
{
    TerminalEnvironment environment;
    environment.codeset = GetParam().codeset;
    EXPECT_EQ(speaks_utf8(environment), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(TerminalDetect, Utf8Detection, ::testing::ValuesIn(codeset_cases),
                         qob_test::case_name<CodesetCase>);

// An empty result means the type is accepted; unset and empty TERM share one message.
TEST(TerminalDetect, TermMustNameATypeThatShowsAFullScreen)
{
    EXPECT_EQ(terminal_type_problem(nullptr), "TERM is not set, so the terminal's type is unknown");
    EXPECT_EQ(terminal_type_problem(""), "TERM is not set, so the terminal's type is unknown");
    EXPECT_EQ(terminal_type_problem("dumb"), "the terminal type \"dumb\" can't show a full screen");
    EXPECT_EQ(terminal_type_problem("xterm-256color"), "");
    EXPECT_EQ(terminal_type_problem("linux"), "");
}

// The environment variable as it was, put back when the test ends.
class SavedVariable {
public:
    explicit SavedVariable(const char* name) : name_(name)
    {
        if (const char* value = std::getenv(name))
            value_ = value;
    }
    ~SavedVariable()
    {
        if (value_)
            ::setenv(name_, value_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    // Empty when the variable was not set, so that the destructor unsets it instead of leaving it
    // set to "".
    std::optional<std::string> value_;
};

TEST(TerminalDetect, ReadsTheEnvironmentAndLeavesTheProgramsLocaleAlone)
{
    // Only a probe for the locale; the next call goes back to "C", the state the check after the
    // read expects to find unchanged.
    if (!std::setlocale(LC_CTYPE, "C.UTF-8"))
        GTEST_SKIP() << "no C.UTF-8 locale here";
    std::setlocale(LC_CTYPE, "C");
    // These must come before the first setenv, or they would save the test's own values. LC_ALL is
    // the one to set because it overrides LC_CTYPE and LANG.
    SavedVariable term("TERM"), colorterm("COLORTERM"), tmux("TMUX"), all("LC_ALL");
    ::setenv("TERM", "xterm-256color", 1);
    ::unsetenv("COLORTERM");
    ::unsetenv("TMUX");
    ::setenv("LC_ALL", "C.UTF-8", 1);
    TerminalEnvironment environment = read_terminal_environment();
    EXPECT_STREQ(environment.term, "xterm-256color");
    EXPECT_EQ(environment.colorterm, nullptr);
    EXPECT_EQ(environment.tmux, nullptr);
    EXPECT_TRUE(speaks_utf8(environment)) << environment.codeset;
    // A null locale only queries the current setting.
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
    ::setenv("LC_ALL", "C", 1);
    // A second read must pick up the changed LC_ALL, not repeat the first codeset.
    EXPECT_FALSE(speaks_utf8(read_terminal_environment()));
}

}  // namespace
}  // namespace platform

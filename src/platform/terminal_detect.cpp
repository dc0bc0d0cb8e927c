/*
 * Gathers the terminal's environment variables and the locale's character set into one
 * TerminalEnvironment, from which the colour mode and the use of UTF-8 are then worked out; the
 * check of TERM takes the bare string instead.
 */
#include "platform/terminal_detect.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// A null text, as getenv gives for an unset variable, matches nothing.
bool equals(const char* text, const char* wanted) { return text && std::strcmp(text, wanted) == 0; }
bool contains(const char* text, const char* part) { return text && std::strstr(text, part); }

}  // namespace

TerminalEnvironment read_terminal_environment()
{
    TerminalEnvironment environment;
    environment.term = std::getenv("TERM");
    environment.colorterm = std::getenv("COLORTERM");
    environment.tmux = std::getenv("TMUX");
    // Copied into a string because a later setlocale call may overwrite the text returned here.
    std::string previous = std::setlocale(LC_CTYPE, nullptr);
    // nl_langinfo answers for the locale in force, so it is asked between the switch and the
    // restore.
    if (std::setlocale(LC_CTYPE, ""))
        environment.codeset = ::nl_langinfo(CODESET);
    std::setlocale(LC_CTYPE, previous.c_str());
    return environment;
}

ColourMode colour_mode_of(const TerminalEnvironment& environment)
{
    if (equals(environment.colorterm, "truecolor") || equals(environment.colorterm, "24bit"))
        return ColourMode::direct;
    // Tested before 256color, so TERM=screen-256color with TMUX set gives direct, not indexed256.
    if (environment.tmux || contains(environment.term, "-direct"))
        return ColourMode::direct;
    if (contains(environment.term, "256color"))
        return ColourMode::indexed256;
    return ColourMode::ansi16;
}

bool speaks_utf8(const TerminalEnvironment& environment)
{
    return environment.codeset == "UTF-8" || environment.codeset == "utf8";
}

// An empty result means that the type is usable.
std::string terminal_type_problem(const char* term)
{
    if (!term || !*term)
        return "TERM is not set, so the terminal's type is unknown";
    if (equals(term, "dumb"))
        return "the terminal type \"dumb\" can't show a full screen";
    return {};
}

}  // namespace platform

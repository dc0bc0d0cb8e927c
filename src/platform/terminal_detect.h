// What the terminal can show, read from the strings the environment gives: TERM,
// COLORTERM and TMUX, and the character set of the user's locale. Everything but
// read_terminal_environment is a pure function of those strings.
#pragma once
#include <string>

#include "platform/renderer.h"

namespace platform {

struct TerminalEnvironment {
    const char* term = nullptr;       // TERM; null when unset
    const char* colorterm = nullptr;  // COLORTERM; null when unset
    const char* tmux = nullptr;       // TMUX, set inside tmux; null when unset
    // The character set the user's locale names (nl_langinfo(CODESET)); empty when the
    // locale can't be set.
    std::string codeset;
};

// The environment of this process. The program's own locale stays "C".
TerminalEnvironment read_terminal_environment();
// 24-bit colour when COLORTERM says so, inside tmux, or for a TERM that names -direct;
// else 256 colours for a TERM that names 256color; else the 16 ANSI colours.
ColourMode colour_mode_of(const TerminalEnvironment& environment);
// Whether the locale speaks UTF-8.
bool speaks_utf8(const TerminalEnvironment& environment);
// Why a terminal of this TERM can't show qob's screen, or empty when it can.
std::string terminal_type_problem(const char* term);

}  // namespace platform

#include "editor/options.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "entry/expression.h"

#ifndef QOB_VERSION
#define QOB_VERSION "unknown"
#endif

const char usage_line[] = "Usage : QOB Filename";

const char help_summary[] =
    "\n"
    "  qob [OPTIONS] FILE   view and edit FILE in place\n"
    "  qob -- FILE          the same, for a name that starts with a dash\n"
    "  qob --help, -h       this summary\n"
    "  qob --version        the version\n"
    "\n"
    "Options:\n"
    "  -s, --seek OFFSET    start on the byte at OFFSET: decimal, 0x1A2F or 1A2Fh;\n"
    "                       past the end, the last byte\n"
    "  -r, --readonly       open FILE read-only: editing stays off and nothing is\n"
    "                       written\n"
    "\n"
    "Keys:\n"
    "  Arrows, PgUp, PgDn, Home, End   move through the file\n"
    "  Alt+E   editing on or off       Alt+M   edit the hex or the character pane\n"
    "  Alt+S   save the changes        Alt+A   throw the changes away\n"
    "  Alt+U   undo an edit            Alt+Y   redo it\n"
    "  Alt+F   search bytes or text    Alt+R   continue the search\n"
    "  Alt+N   next match from cursor  Alt+P   previous match\n"
    "  Alt+G   go to an offset         F1      help\n"
    "  Alt+C   calculator, inspector   Alt+B   browse for a file\n"
    "  Esc     leave (asks first when changes are pending)\n"
    "\n"
    "F-keys, for terminals whose Alt doesn't reach qob:\n"
    "  F2 Alt+S   F3 Alt+N   Shift+F3 Alt+P   F4 Alt+U   Shift+F4 Alt+Y   F5 Alt+G\n"
    "  F6 Alt+M   F7 Alt+F   Shift+F7 Alt+R   F8 Alt+E   Shift+F8 Alt+A   F9 Alt+C\n"
    "  Shift+F9 Alt+B   F10 Esc\n"
    "\n"
    "The fields, the questions and the boxes have keys of their own: run man qob,\n"
    "or man ./doc/qob.1 in the source tree.\n";

const char version_line[] = "qob " QOB_VERSION "\n";

namespace {

bool is(const char* word, const char* option) { return std::strcmp(word, option) == 0; }

// An offset as the calculator reads a number, in decimal or hexadecimal only.
std::optional<std::uint64_t> read_offset(std::string_view text)
{
    NumberLiteral number = read_number(text);
    if (number.status != NumberStatus::value || (number.base != 10 && number.base != 16))
        return std::nullopt;
    return number.value;
}

CommandLine refuse(Request request, std::string problem)
{
    CommandLine line;
    line.request = request;
    line.problem = std::move(problem);
    return line;
}

}  // namespace

CommandLine parse_command_line(int argc, char** argv)
{
    CommandLine line;
    int at = 1;
    for (; at < argc; ++at) {
        const char* word = argv[at];
        if (word[0] != '-' || word[1] == '\0')  // a name ("-" included)
            break;
        if (is(word, "--")) {
            ++at;
            break;
        }
        if (is(word, "--help") || is(word, "-h"))
            return refuse(Request::help, "");
        if (is(word, "--version"))
            return refuse(Request::version, "");
        if (is(word, "-r") || is(word, "--readonly")) {
            line.read_only = true;
            continue;
        }
        std::string_view value;
        if (is(word, "-s") || is(word, "--seek")) {
            if (at + 1 >= argc)
                return refuse(Request::bad_option, std::string("option ") + word + " needs an offset");
            value = argv[++at];
        } else if (std::strncmp(word, "--seek=", 7) == 0) {
            value = word + 7;
        } else {
            return refuse(Request::bad_option, std::string("unknown option ") + word);
        }
        line.seek = read_offset(value);
        if (!line.seek)
            return refuse(Request::bad_offset,
                          "not an offset: '" + std::string(value) + "' (decimal, 0x1A2F or 1A2Fh)");
    }
    if (at < argc)
        line.name = argv[at];
    return line;
}

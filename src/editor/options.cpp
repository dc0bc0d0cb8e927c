/*
 * Turns the words of the command line into a CommandLine and builds the texts that --help and
 * --version call for. The parser walks the words once from left to right, and the first bad word,
 * or a request for help or the version, ends the walk with a result of its own. Nothing is printed
 * or opened here: the caller acts on the request and the problem text. The help's key list is made
 * from the command table at each call.
 */
#include "editor/options.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "editor/commands.h"
#include "entry/expression.h"

#ifndef QOB_VERSION
// Has to be a string literal, quotes included, because version_line joins it to its neighbours at
// compile time.
#define QOB_VERSION "unknown"
#endif

const char usage_line[] = "Usage : QOB Filename";

std::string help_summary()
{
    std::string text =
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
        "  --no-mouse           leave the mouse to the terminal: no clicks or wheel in qob\n"
        "\n"
        "Keys (in brackets the F-key twin, for terminals whose Alt doesn't reach qob):\n";
    // A first pass finds the widest key text, so that the summaries line up in the second.
    std::size_t width = 0;
    for (const Command& command : commands())
        width = std::max(width, key_and_twin(command).size());
    for (const Command& command : commands()) {
        std::string keys = key_and_twin(command);
        // width is at least keys.size(), so the unsigned subtraction can't wrap: with a width of
        // 12, keys of 5 characters get 9 blanks.
        text += "  " + keys + std::string(width + 2 - keys.size(), ' ') + command.summary + "\n";
    }
    text +=
        "\n"
        "With editing on, hex digits or characters change the byte under the cursor.\n"
        "\n"
        "The fields, the questions and the boxes have keys of their own: run man qob,\n"
        "or man ./doc/qob.1 in the source tree.\n";
    return text;
}

const char version_line[] = "qob " QOB_VERSION "\n";

namespace {

bool is(const char* word, const char* option) { return std::strcmp(word, option) == 0; }

// An offset as the calculator reads a number, in decimal or hexadecimal only.
std::optional<std::uint64_t> read_offset(std::string_view text)
{
    NumberLiteral number = read_number(text);
    // A number the calculator accepts in another base is refused too.
    if (number.status != NumberStatus::value || (number.base != 10 && number.base != 16))
        return std::nullopt;
    return number.value;
}

// Starts from a fresh CommandLine, so options read before the refusal are dropped.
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
        if (is(word, "--no-mouse")) {
            line.mouse = false;
            continue;
        }
        std::string_view value;
        if (is(word, "-s") || is(word, "--seek")) {
            if (at + 1 >= argc)
                return refuse(Request::bad_option, std::string("option ") + word + " needs an offset");
            // The next word is taken whatever it looks like: in "-s -r", "-r" is read as the
            // offset.
            value = argv[++at];
        } else if (std::strncmp(word, "--seek=", 7) == 0) {
            value = word + 7;
        } else {
            return refuse(Request::bad_option, std::string("unknown option ") + word);
        }
        // A repeated option replaces the earlier offset.
        line.seek = read_offset(value);
        if (!line.seek)
            return refuse(Request::bad_offset,
                          "not an offset: '" + std::string(value) + "' (decimal, 0x1A2F or 1A2Fh)");
    }
    // False when the words run out, also right after "--"; the name then stays "". Otherwise it
    // points into argv, not to a copy.
    if (at < argc)
        line.name = argv[at];
    return line;
}

// The command line: options, then a file name. Pure: it looks at the words only, so
// whether the name can be opened is start-up's question.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

enum class Request {
    open,        // open the named file (the name may still fail the file-name check)
    help,        // --help, -h: the usage line and a summary of the keys
    version,     // --version
    bad_option,  // an option qob doesn't know, or one without its value
    bad_offset,  // -s with a value that is no offset
};

struct CommandLine {
    Request request = Request::open;
    const char* name = "";  // the file name to open; "" when none was given
    bool read_only = false;                // -r, --readonly
    bool mouse = true;                     // false with --no-mouse
    std::optional<std::uint64_t> seek;     // -s, --seek: the offset to start on
    std::string problem;                   // with bad_option or bad_offset: what was wrong
};

// Options come before the name and "--" ends them, so that a name may start with a
// dash; the first word that is no option is the name, and words after it are ignored.
// --help and --version answer at once, whatever follows.
CommandLine parse_command_line(int argc, char** argv);

// The line printed when no usable name was given; --help prints it before the summary.
extern const char usage_line[];
// The options, and the keys from the command table.
std::string help_summary();
extern const char version_line[];

// The command line: a file name, or one of the few options every Linux tool answers.
#pragma once

enum class Request {
    open,     // open the named file (the name may still fail the file-name check)
    help,     // --help, -h: the usage line and a summary of the keys
    version,  // --version
};

struct CommandLine {
    Request request = Request::open;
    const char* name = "";  // the file name to open; "" when none was given
};

// Only the first argument is an option; "--" makes the next one a name even when it
// starts with a dash. Any other argument, dashes and all, is a file name as before.
CommandLine parse_command_line(int argc, char** argv);

// The line printed when no usable name was given; --help prints it before the summary.
extern const char usage_line[];
extern const char help_summary[];
extern const char version_line[];

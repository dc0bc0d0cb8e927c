#include "editor/options.h"

#include <cstring>

#ifndef QOB_VERSION
#define QOB_VERSION "unknown"
#endif

const char usage_line[] = "Usage : QOB Filename";

const char help_summary[] =
    "\n"
    "  qob FILE        view and edit FILE in place\n"
    "  qob -- FILE     the same, for a name that starts with a dash\n"
    "  qob --help, -h  this summary\n"
    "  qob --version   the version\n"
    "\n"
    "Keys:\n"
    "  Arrows, PgUp, PgDn, Home, End   move through the file\n"
    "  Alt+E   editing on or off       Alt+M   edit the hex or the character pane\n"
    "  Alt+S   save the changes        Alt+A   throw the changes away\n"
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
    "The fields, the questions and the boxes have keys of their own: see qob(1).\n";

const char version_line[] = "qob " QOB_VERSION "\n";

CommandLine parse_command_line(int argc, char** argv)
{
    if (argc < 2)
        return {};
    const char* first = argv[1];
    if (std::strcmp(first, "--help") == 0 || std::strcmp(first, "-h") == 0)
        return {Request::help, ""};
    if (std::strcmp(first, "--version") == 0)
        return {Request::version, ""};
    if (std::strcmp(first, "--") == 0)
        return {Request::open, argc > 2 ? argv[2] : ""};
    return {Request::open, first};
}

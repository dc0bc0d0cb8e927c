#include "editor/startup.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "console/attr.h"
#include "console/hex.h"
#include "console/screen.h"
#include "console/text.h"
#include "document/document.h"
#include "document/other_file.h"
#include "editor/file_map.h"
#include "editor/loop.h"
#include "editor/options.h"
#include "editor/side_panel.h"
#include "editor/state.h"
#include "hooks/critical_error.h"
#include "hooks/fade.h"
#include "platform/file.h"
#include "platform/terminal.h"
#include "window/command_bar.h"
#include "window/compare_view.h"
#include "window/file_map_view.h"
#include "window/cursor.h"
#include "window/geometry.h"
#include "window/offset_text.h"
#include "window/render.h"
#include "window/selection.h"

StartupState startup;

NameCheck check_file_name(const char* name)
{
    if (name[0] == '\0')
        return {false, ""};
    platform::PathCheck check = platform::check_path(name);
    switch (check.kind) {
    case platform::PathKind::regular:
    case platform::PathKind::block_device: break;
    case platform::PathKind::directory: return {false, std::strerror(EISDIR)};
    case platform::PathKind::special: return {false, "Not a regular file or block device"};
    case platform::PathKind::missing:
        // A name that leads nowhere gets the usage line; one that can't be looked up
        // for another reason (a directory without search permission, say) goes on to
        // the open, which names the reason.
        if (check.err == ENOENT || check.err == ENOTDIR || check.err == ENAMETOOLONG || check.err == ELOOP)
            return {false, std::strerror(check.err)};
        break;
    }
    startup.file_path = name;
    return {true, ""};
}

void draw_frame()
{
    set_attr(attr_frame);
    clear_screen();
    put_string_at("Offset\r\nHex.  -Dec.", 1, 1);
    go_to(16, 1);
    write_text(" 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\r\n\r\n");
    draw_name_line();
}

void draw_name_line()
{
    set_attr(attr_frame);
    put_string_at("Filename : ", 1, name_row());
    std::string name = compare_view.showing_other ? other_file.path : startup.file_path;
    if (name.size() > 40)
        name = name.substr(name.size() - 40);
    for (char& c : name)
        c = static_cast<char>(upper_case(static_cast<std::uint8_t>(c)));
    // As cells, so that a line feed or a carriage return in the name shows as its glyph
    // instead of moving the cursor (and scrolling the whole frame up a row). Blanks after
    // a shorter name clear what a longer one left there.
    int column = cursor_column();
    put_cells_at(std::string(40, ' '), column, name_row(), attr_frame);
    put_cells_at(name, column, name_row(), attr_frame);
}

void start_with_file(const std::string& path, int fd, FileOffset length)
{
    close_file();
    reset_file_state();
    adopt_file(fd, length);
    startup.file_path = path;
    draw_frame();
    draw_command_bar();
    start_editor();
}

void exit_sequence()
{
    palette_save();
    fade_to(FadeLevel::dark, 10);
    console.wrap_advance = 1;
    set_attr(attr_exit_screen);
    clear_screen();
    go_to(1, bar_upper_row() - 1);
    fade_to(FadeLevel::normal, 10);
    palette_restore();
}

// The name for a message on the user's terminal: a control byte in it would be taken as
// a command by the terminal, so each one shows as '?'.
static std::string printable_name(std::string name)
{
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return name;
}

std::string compare_title(const std::string& path, const std::string& other, std::uint64_t offset,
                          std::int64_t shift)
{
    char at[32];
    std::snprintf(at, sizeof at, " @ %llX", static_cast<unsigned long long>(offset));
    return "qob: " + path + " vs " + other_name(other, shift) + at;
}

std::string window_title(const std::string& path, std::uint64_t length, std::uint64_t offset)
{
    char size[64];
    std::snprintf(size, sizeof size, " (%llu %s) @ %llX", static_cast<unsigned long long>(length),
                  length == 1 ? "byte" : "bytes", static_cast<unsigned long long>(offset));
    return "qob: " + path + size;
}

// OTHER of qob -d: a name that is no file to read says why on standard error.
static bool open_other(const char* name)
{
    platform::PathCheck check = platform::check_path(name);
    int err = 0;
    if (check.kind == platform::PathKind::directory)
        err = EISDIR;
    else if (check.kind == platform::PathKind::missing && check.err != 0)
        err = check.err;
    const char* reason = check.kind == platform::PathKind::special ? "Not a regular file or block device" : nullptr;
    if (reason == nullptr && err == 0)
        err = open_other_file(name);
    if (reason == nullptr && err != 0)
        reason = std::strerror(err);
    if (reason == nullptr)
        return true;
    std::fprintf(stderr, "qob: %s: %s\n", printable_name(name).c_str(), reason);
    return false;
}

// Text for standard output. A write that fails (a full disk, a closed pipe) ends with
// exit code 1 and the reason on standard error, as any tool's output does.
static int print_text(std::initializer_list<const char*> parts)
{
    for (const char* part : parts)
        std::fputs(part, stdout);
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return 0;
    std::fprintf(stderr, "qob: write error: %s\n", std::strerror(errno));
    return 1;
}

int run_program(int argc, char** argv)
{
    install_critical_error_handler();
    console.wrap_advance = 0;
    CommandLine command_line = parse_command_line(argc, argv);
    switch (command_line.request) {
    case Request::help: return print_text({usage_line, "\n", help_summary().c_str()});
    case Request::version: return print_text({version_line});
    case Request::bad_option:
        std::fprintf(stderr, "qob: %s\n%s\n", command_line.problem.c_str(), usage_line);
        return 1;
    case Request::bad_offset:
        std::fprintf(stderr, "qob: %s\n", command_line.problem.c_str());
        return 1;
    case Request::open: break;
    }
    NameCheck name = check_file_name(command_line.name);
    if (!name.usable) {
        if (!name.reason.empty())
            std::fprintf(stderr, "qob: %s: %s\n", printable_name(command_line.name).c_str(), name.reason.c_str());
        return print_text({usage_line, "\n"});
    }
    startup.read_only = command_line.read_only;
    int err = open_file(startup.file_path.c_str());
    if (err != 0) {
        std::fprintf(stderr, "qob: %s: %s\n", printable_name(startup.file_path).c_str(), std::strerror(err));
        return 1;
    }
    if (command_line.diff && !open_other(command_line.other_name)) {
        close_file();
        return 1;
    }
    std::string problem;
    platform::terminal_use_mouse(command_line.mouse);
    if (!platform::terminal_start(problem)) {
        close_other_file();
        close_file();
        std::fprintf(stderr, "qob: %s\n", problem.c_str());
        return 1;
    }
    platform::terminal_set_title_source([] {
        return (comparing() ? compare_title(startup.file_path, other_file.path, cursor_file_offset(), other_file.shift)
                            : window_title(startup.file_path, document.file_length, cursor_file_offset())) +
               selected_count_text();
    });
    platform::terminal_set_panel_source(side_panel_lines);
    platform::terminal_set_strip_source(file_map_strip);
    platform::terminal_set_panel_looks_source(panel_line_looks);
    platform::terminal_set_frame_hook(after_frame_start_map);
    // While the terminal is too small, the terminal lets only Esc through to the loop.
    platform::terminal_set_too_small_advice("Keys are ignored until it is larger,\n"
                                            "but Esc leaves. With unsaved changes\n"
                                            "it asks first, once the screen shows.");
    fade.passes_visible = platform::terminal_exact_colours();
    draw_frame();
    draw_command_bar();
    command_loop(command_line.seek);
    reset_file_map();
    exit_sequence();
    platform::terminal_stop();
    return 0;
}

// Taking the controlling terminal and giving it back: raw mode (so Ctrl+C, Ctrl+Z, Ctrl+S
// and Ctrl+Q are keys), the alternate screen, autowrap off, and the pump and the
// presenter hooked into the console. Every way out (Esc, exit(), an uncaught exception, a
// fatal signal, a hang-up) gives the terminal back as it was, and the mode of a file a
// save is writing.
#include "platform/terminal.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "console/keyboard.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/new_file.h"
#include "platform/terminal_detect.h"
#include "platform/terminal_state.h"

namespace platform {

TerminalState terminal;

namespace {

// Saved once per hold, before the modes change them: metaSendsEscape (XTSAVE) and the
// window title (pushed), to be put back on the way out. A take while qob still holds the
// terminal (continued after a SIGSTOP) saves nothing again: one push, one pop.
constexpr char save_sequence[] = "\x1b[?1036s\x1b[22;0t";
// Alternate screen; Alt sends ESC (xterm's metaSendsEscape); autowrap off. Sent at
// every take, since a shell may have changed them while qob was stopped.
constexpr char modes_sequence[] = "\x1b[?1049h\x1b[?1036h\x1b[?7l";
// Bracketed paste, so that a paste arrives marked as one and nothing in it runs as a
// key; and the mouse: reports of presses, releases and motion with a button held
// (1002), in the SGR form (1006), which has no limit on the coordinates. Both go on at
// every take and off at every give-back, a suspend included, so that the shell never
// gets a report or a marked paste.
constexpr char paste_on_sequence[] = "\x1b[?2004h";
constexpr char paste_off_sequence[] = "\x1b[?2004l";
constexpr char mouse_on_sequence[] = "\x1b[?1002h\x1b[?1006h";
constexpr char mouse_off_sequence[] = "\x1b[?1006l\x1b[?1002l";
// The way back: default colours, default cursor shape, cursor shown, autowrap on, normal
// cursor keys, numeric keypad; then metaSendsEscape as it was (XTRESTORE) and the title
// as it was, when they were saved; then the main screen.
constexpr char restore_modes_sequence[] = "\x1b[0m\x1b[0 q\x1b[?25h\x1b[?7h\x1b[?1l\x1b>";
constexpr char put_back_saved_sequence[] = "\x1b[?1036r\x1b[23;0t";
constexpr char main_screen_sequence[] = "\x1b[?1049l";
// Synchronized output: the query (DECRQM of mode 2026), and the reset that closes a
// frame a way out may have cut short.
constexpr char synchronized_query[] = "\x1b[?2026$p";
constexpr char synchronized_off[] = "\x1b[?2026l";

void send(const char* sequence, std::size_t size) { write_all(terminal.out_fd, sequence, size, false); }

bool check_terminal(std::string& problem)
{
    if (!::isatty(terminal.in_fd) || !::isatty(terminal.out_fd)) {
        problem = "standard input and output must be a terminal";
        return false;
    }
    problem = terminal_type_problem(std::getenv("TERM"));
    if (!problem.empty())
        return false;
    if (::tcgetattr(terminal.in_fd, &terminal.saved) != 0) {
        problem = std::string("can't read the terminal's settings: ") + std::strerror(errno);
        return false;
    }
    return true;
}

struct termios raw_mode(const struct termios& cooked)
{
    struct termios raw = cooked;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

}  // namespace

// From the background (qob stopped and sent on with bg, say) the write and the
// tcsetattr would raise SIGTTOU and stop qob on its way out, for good; with SIGTTOU
// blocked they go through. A take cut short before it marked the terminal held may
// already have set the raw mode (only in the foreground can it have): that comes back.
void give_back_terminal()
{
    bool held = terminal.active;
    if (!held && !(terminal.taking && in_foreground()))
        return;
    terminal.active = 0;
    sigset_t stop_on_output, before;
    sigemptyset(&stop_on_output);
    sigaddset(&stop_on_output, SIGTTOU);
    ::sigprocmask(SIG_BLOCK, &stop_on_output, &before);
    if (held) {
        if (terminal.synchronized)
            send(synchronized_off, sizeof synchronized_off - 1);
        if (terminal.mouse)
            send(mouse_off_sequence, sizeof mouse_off_sequence - 1);
        send(paste_off_sequence, sizeof paste_off_sequence - 1);
        send(restore_modes_sequence, sizeof restore_modes_sequence - 1);
        if (terminal.saved_on_terminal)
            send(put_back_saved_sequence, sizeof put_back_saved_sequence - 1);
        send(main_screen_sequence, sizeof main_screen_sequence - 1);
    }
    terminal.saved_on_terminal = 0;
    ::tcsetattr(terminal.in_fd, TCSANOW, &terminal.saved);
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

// The terminal is marked held as soon as the raw mode is in, before a byte goes out, so
// that every way out from then on (a fatal signal while a stalled terminal holds back
// the first bytes, say) gives all of it back.
void take_terminal()
{
    terminal.taking = 1;
    bool first = !terminal.active;
    ::tcsetattr(terminal.in_fd, TCSANOW, &terminal.raw);
    terminal.active = 1;
    if (first) {
        send(save_sequence, sizeof save_sequence - 1);
        terminal.saved_on_terminal = 1;
    }
    send(modes_sequence, sizeof modes_sequence - 1);
    send(paste_on_sequence, sizeof paste_on_sequence - 1);
    if (terminal.mouse)
        send(mouse_on_sequence, sizeof mouse_on_sequence - 1);
    terminal.title_shown = 0;
    terminal.taking = 0;
}

bool in_foreground() { return ::tcgetpgrp(terminal.in_fd) == ::getpgrp(); }

void give_back_everything()
{
    put_back_mode_now();
    remove_partial_file_now();
    give_back_terminal();
}

bool terminal_start(std::string& problem)
{
    if (terminal.active)
        return true;
    if (!check_terminal(problem))
        return false;
    if (::pipe2(terminal.wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        problem = std::string("can't make a pipe: ") + std::strerror(errno);
        return false;
    }
    TerminalEnvironment environment = read_terminal_environment();
    terminal.options.colours = colour_mode_of(environment);
    terminal.options.utf8 = speaks_utf8(environment);
    terminal.raw = raw_mode(terminal.saved);
    terminal.shadow = Shadow{};
    terminal.shows_screen = false;
    terminal.message_width = terminal.message_height = 0;
    terminal.decoder = KeyDecoder{};
    terminal.decoder.utf8 = terminal.options.utf8;
    terminal.take_later = 0;
    read_size();
    start_at_terminal_height();
    install_handlers();
    take_terminal();
    // Asked before the first frame, which is not held back for the answer.
    terminal.synchronized = 0;
    terminal.synchronized_settled = false;
    terminal.synchronized_asked_at = monotonic_ms();
    send(synchronized_query, sizeof synchronized_query - 1);
    keyboard.pump = pump;
    keyboard.present = present_now;
    return true;
}

void terminal_stop()
{
    keyboard.pump = nullptr;
    keyboard.present = nullptr;
    if (terminal.wake[0] < 0)
        return;
    give_back_terminal();
    terminal.title.clear();
    terminal.title_source = nullptr;
    terminal.panel_source = nullptr;
    terminal.strip_source = nullptr;
    terminal.panel_looks_source = nullptr;
    terminal.frame_hook = nullptr;
    remove_handlers();
    ::close(terminal.wake[0]);
    ::close(terminal.wake[1]);
    terminal.wake[0] = terminal.wake[1] = -1;
}

void terminal_reset()
{
    terminal_stop();
    // The exit hook can't be taken back: it stays registered, and known to be.
    bool exit_hook_set = terminal.exit_hook_set;
    terminal = {};
    terminal.exit_hook_set = exit_hook_set;
}

void terminal_use_mouse(bool on)
{
    if (!terminal.active)
        terminal.mouse = on ? 1 : 0;
}

void terminal_send_clipboard(const std::string& text) { terminal.clipboard = clipboard_sequence(text); }

const std::string& terminal_pending_clipboard() { return terminal.clipboard; }

void terminal_set_title(const std::string& title)
{
    if (title == terminal.title)
        return;
    terminal.title = title;
    terminal.title_shown = 0;
}

void terminal_set_too_small_advice(const std::string& advice)
{
    terminal.too_small_advice = advice;
    terminal.message_width = terminal.message_height = 0;
}

void terminal_set_title_source(std::function<std::string()> source) { terminal.title_source = std::move(source); }

void terminal_set_panel_source(std::function<std::vector<std::string>(int rows, int room)> source)
{
    terminal.panel_source = std::move(source);
}

void terminal_set_strip_source(std::function<std::vector<PanelCell>(int width)> source)
{
    terminal.strip_source = std::move(source);
}

void terminal_set_panel_looks_source(std::function<std::vector<std::string>(const std::vector<std::string>& lines)> source)
{
    terminal.panel_looks_source = std::move(source);
}

void terminal_set_frame_hook(std::function<void()> hook) { terminal.frame_hook = std::move(hook); }

void terminal_wake()
{
    if (terminal.wake[1] < 0)
        return;
    char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(terminal.wake[1], &byte, 1);
}

void settle_synchronized(std::uint64_t now)
{
    for (ModeReport report : terminal.decoder.mode_reports) {
        if (report.mode != 2026 || terminal.synchronized_settled)
            continue;
        terminal.synchronized_settled = true;
        bool in_time = now - terminal.synchronized_asked_at <= synchronized_answer_ms;
        if (in_time && (report.value == 1 || report.value == 2))
            terminal.synchronized = 1;
    }
    terminal.decoder.mode_reports.clear();
    if (now - terminal.synchronized_asked_at > synchronized_answer_ms)
        terminal.synchronized_settled = true;
}

bool terminal_synchronized() { return terminal.synchronized != 0; }

bool terminal_exact_colours() { return terminal.active && terminal.options.colours == ColourMode::direct; }

}  // namespace platform

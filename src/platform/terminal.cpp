// The controlling terminal as qob uses it: raw mode (so Ctrl+C, Ctrl+Z, Ctrl+S and
// Ctrl+Q are keys), the alternate screen, autowrap off; the in-memory screen presented
// through the renderer in one write a frame; key bytes decoded into the keyboard
// buffer. Every way out (Esc, exit(), an uncaught exception, a fatal signal, a hang-up)
// gives the terminal back as it was, and the mode of a file a save is writing: the
// handlers only write(), tcsetattr(), fstat() and fchmod(), all safe there.
#include "platform/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/screen.h"
#include "console/vga.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/key_decoder.h"
#include "platform/renderer.h"

namespace platform {

namespace {

// Alternate screen; Alt sends ESC (xterm's metaSendsEscape, whose setting is saved first
// with XTSAVE); autowrap off; the window title pushed, to be popped on the way out.
constexpr char enter_sequence[] = "\x1b[?1049h\x1b[?1036s\x1b[?1036h\x1b[?7l\x1b[22;0t";
// Default colours, default cursor shape, cursor shown, autowrap on, normal cursor keys,
// numeric keypad, metaSendsEscape as it was (XTRESTORE), the title as it was, main screen.
constexpr char restore_sequence[] = "\x1b[0m\x1b[0 q\x1b[?25h\x1b[?7h\x1b[?1l\x1b>\x1b[?1036r\x1b[23;0t\x1b[?1049l";

// The screen is presented at most this often while keys keep coming.
constexpr std::uint64_t present_interval_ms = 30;

// Every signal whose default action ends the process, but for the real-time ones, which
// are all of SIGRTMIN to SIGRTMAX. Each gives the terminal and the file's mode back first.
constexpr int fatal_signals[] = {SIGTERM, SIGHUP,  SIGINT,  SIGQUIT,   SIGSEGV, SIGBUS,    SIGFPE,
                                 SIGILL,  SIGABRT, SIGTRAP, SIGSYS,    SIGUSR1, SIGUSR2,   SIGALRM,
                                 SIGXCPU, SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR,  SIGSTKFLT};
// Ignored, so that the call that met them fails with its errno instead: EPIPE, and
// EFBIG for a write past the file size limit, which a save reports with the list kept.
constexpr int ignored_signals[] = {SIGPIPE, SIGXFSZ};

struct TerminalState {
    volatile std::sig_atomic_t active = 0;
    volatile std::sig_atomic_t resized = 0;
    volatile std::sig_atomic_t redraw = 0;
    int in_fd = 0;
    int out_fd = 1;
    int wake[2] = {-1, -1};  // self-pipe: the signal handlers wake the input poll
    struct termios saved {};
    struct termios raw {};
    std::terminate_handler previous_terminate = nullptr;
    bool exit_hook_set = false;
    RenderOptions options;
    Shadow shadow;
    KeyDecoder decoder;
    std::vector<KeyWord> keys;
    int width = screen_columns;
    int height = screen_rows;
    int message_width = 0;  // the size the too-small message names; 0: not shown
    int message_height = 0;
    bool shows_screen = false;  // the last frame went out whole and nothing hid it since
    std::string title;          // the window title qob sets; empty: none
    volatile std::sig_atomic_t title_shown = 0;  // 0 after each take of the terminal
    std::uint64_t last_present = 0;
};

TerminalState terminal;

bool read_input();

// Waits until the terminal takes output again: a descriptor that another program set
// non-blocking, with a reader that has stopped reading, gives EAGAIN. With read_keys the
// keys that arrive meanwhile are decoded, to be delivered once the frame is out.
void wait_writable(int fd, bool read_keys)
{
    struct pollfd fds[2] = {{fd, POLLOUT, 0}, {terminal.in_fd, POLLIN, 0}};
    if (::poll(fds, read_keys ? 2 : 1, -1) <= 0)
        return;
    if (read_keys && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)))
        read_input();
}

// Writes every byte or fails; never gives up on a terminal that is only slow, so that
// a frame is never half on the screen while the shadow holds all of it. Safe inside a
// signal handler with read_keys false.
bool write_all(int fd, const char* data, std::size_t size, bool read_keys)
{
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n > 0) {
            data += n;
            size -= static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            wait_writable(fd, read_keys);
        } else if (n == 0 || errno != EINTR) {
            return false;
        }
    }
    return true;
}

// Safe inside a signal handler.
void give_back_terminal()
{
    if (!terminal.active)
        return;
    terminal.active = 0;
    write_all(terminal.out_fd, restore_sequence, sizeof restore_sequence - 1, false);
    ::tcsetattr(terminal.in_fd, TCSANOW, &terminal.saved);
}

// Safe inside a signal handler.
void take_terminal()
{
    ::tcsetattr(terminal.in_fd, TCSANOW, &terminal.raw);
    write_all(terminal.out_fd, enter_sequence, sizeof enter_sequence - 1, false);
    terminal.title_shown = 0;
    terminal.active = 1;
}

void wake_poll()
{
    int saved_errno = errno;
    char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(terminal.wake[1], &byte, 1);
    errno = saved_errno;
}

// Every way out of the process: the terminal and the mode of a file a save is writing
// come back. Safe inside a signal handler.
void give_back_everything()
{
    put_back_mode_now();
    give_back_terminal();
}

void on_fatal_signal(int sig)
{
    give_back_everything();
    ::raise(sig);  // SA_RESETHAND: the default action now ends the process
}

// Suspending, by Ctrl+Z or a SIGTSTP from outside: give the terminal back, stop, and
// on SIGCONT take it again.
void on_suspend(int)
{
    bool was_active = terminal.active;
    give_back_terminal();
    ::signal(SIGTSTP, SIG_DFL);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    ::raise(SIGTSTP);
    // Continued. SIGCONT's handler ran while we were still in here.
    struct sigaction action {};
    action.sa_handler = on_suspend;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTSTP, &action, nullptr);
    if (was_active && !terminal.active) {
        take_terminal();
        terminal.redraw = 1;
    }
}

void on_continue(int)
{
    take_terminal();
    terminal.redraw = 1;
    wake_poll();
}

void on_resize(int)
{
    terminal.resized = 1;
    wake_poll();
}

void on_terminate()
{
    give_back_everything();
    if (terminal.previous_terminate)
        terminal.previous_terminate();
    std::abort();
}

void on_exit() { give_back_everything(); }

void set_handler(int sig, void (*handler)(int), int flags)
{
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    ::sigaction(sig, &action, nullptr);
}

void install_handlers()
{
    for (int sig : fatal_signals)
        set_handler(sig, on_fatal_signal, SA_RESETHAND);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
        set_handler(sig, on_fatal_signal, SA_RESETHAND);
    for (int sig : ignored_signals)
        ::signal(sig, SIG_IGN);
    set_handler(SIGTSTP, on_suspend, 0);
    set_handler(SIGCONT, on_continue, SA_RESTART);
    set_handler(SIGWINCH, on_resize, SA_RESTART);
    terminal.previous_terminate = std::set_terminate(on_terminate);
    if (!terminal.exit_hook_set)
        terminal.exit_hook_set = std::atexit(on_exit) == 0;
}

void remove_handlers()
{
    for (int sig : fatal_signals)
        ::signal(sig, SIG_DFL);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
        ::signal(sig, SIG_DFL);
    for (int sig : ignored_signals)
        ::signal(sig, SIG_DFL);
    for (int sig : {SIGTSTP, SIGCONT, SIGWINCH})
        ::signal(sig, SIG_DFL);
    std::set_terminate(terminal.previous_terminate);
}

void read_size()
{
    struct winsize size {};
    if (::ioctl(terminal.out_fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        terminal.width = size.ws_col;
        terminal.height = size.ws_row;
    }
}

// Picks up what the signal handlers noted: a resize or a continue redraws everything.
void settle_signals()
{
    if (terminal.resized) {
        terminal.resized = 0;
        read_size();
        terminal.shadow.valid = false;
    }
    if (terminal.redraw) {
        terminal.redraw = 0;
        terminal.shadow.valid = false;
    }
}

void present_now()
{
    if (!terminal.active)
        return;
    settle_signals();
    std::string frame;
    bool fits = screen_fits(terminal.width, terminal.height);
    if (!fits) {
        terminal.shows_screen = false;
        if (terminal.message_width != terminal.width || terminal.message_height != terminal.height) {
            frame = render_too_small(terminal.width, terminal.height, terminal.shadow);
            terminal.message_width = terminal.width;
            terminal.message_height = terminal.height;
        }
    } else {
        terminal.options.rows = std::min(terminal.height, screen_rows);
        frame = render_frame(console, vga, terminal.shadow, terminal.options);
        terminal.message_width = terminal.message_height = 0;
    }
    if (!terminal.title_shown && !terminal.title.empty()) {
        frame += title_sequence(terminal.title, terminal.options.utf8);
        terminal.title_shown = 1;
    }
    if (write_all(terminal.out_fd, frame.data(), frame.size(), true)) {
        terminal.shows_screen = fits;
    } else {
        // The terminal did not take the frame: draw it whole next time, title and all.
        terminal.shadow.valid = false;
        terminal.title_shown = 0;
        terminal.shows_screen = false;
        terminal.message_width = terminal.message_height = 0;
    }
    terminal.last_present = monotonic_ms();
}

// Whether the user can see the screen: the terminal is big enough for it and shows it,
// not the too-small notice. A resize between two sizes that fit, or a resume, keeps it
// seen: the screen the user saw last is the one in memory, drawn again at once.
bool screen_seen()
{
    settle_signals();
    return terminal.shows_screen && screen_fits(terminal.width, terminal.height);
}

// Ctrl+Z suspends qob as it would any program in a cooked terminal; the resume redraws.
constexpr KeyWord key_ctrl_z = 0x2C1A;

// Keys typed while the screen can't be seen are dropped, so that none moves the page,
// edits or saves unseen; only Esc goes through, to leave. Esc changes no byte anywhere:
// it cancels a dialog, and the way-out question it raises with changes pending waits,
// like every other dialog, for a screen that can be seen before it takes an answer.
void deliver_keys()
{
    std::vector<KeyWord> keys;
    keys.swap(terminal.keys);
    for (KeyWord key : keys) {
        if (key == key_ctrl_z)
            ::raise(SIGTSTP);
        else if (key == key_esc || screen_seen())
            push_key(key);
    }
}

// The terminal hung up: nothing more will come. End as a hang-up does.
[[noreturn]] void hang_up()
{
    give_back_everything();
    ::signal(SIGHUP, SIG_DFL);
    ::raise(SIGHUP);
    std::_Exit(1);
}

// Reads what has arrived on the terminal; false when nothing was there.
bool read_input()
{
    std::uint8_t buffer[4096];
    ssize_t n = ::read(terminal.in_fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return false;
    if (n <= 0)
        hang_up();
    feed_keys(terminal.decoder, buffer, static_cast<std::size_t>(n), monotonic_ms(), terminal.keys);
    return true;
}

void drain_wake_pipe()
{
    char buffer[64];
    while (::read(terminal.wake[0], buffer, sizeof buffer) > 0) {
    }
}

// Waits for the terminal or a signal; timeout_ms -1 waits for ever.
void wait_for_input(int timeout_ms)
{
    struct pollfd fds[2] = {{terminal.in_fd, POLLIN, 0}, {terminal.wake[0], POLLIN, 0}};
    int ready = ::poll(fds, 2, timeout_ms);
    if (ready <= 0)
        return;
    if (fds[1].revents & POLLIN) {
        drain_wake_pipe();
        present_now();
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR))
        read_input();
}

// Takes every byte already waiting, without blocking.
void take_waiting_input()
{
    for (;;) {
        struct pollfd fd = {terminal.in_fd, POLLIN, 0};
        if (::poll(&fd, 1, 0) <= 0 || !(fd.revents & (POLLIN | POLLHUP | POLLERR)))
            return;
        if (!read_input())
            return;
    }
}

void pump(bool wait)
{
    if (wait || !screen_seen() || !terminal.shadow.valid ||
        monotonic_ms() - terminal.last_present >= present_interval_ms)
        present_now();
    take_waiting_input();
    expire_keys(terminal.decoder, monotonic_ms(), terminal.keys);
    deliver_keys();
    while (wait && keyboard.buffer.empty()) {
        if (!screen_seen() || !terminal.shadow.valid)
            present_now();
        wait_for_input(key_wait_ms(terminal.decoder, monotonic_ms()));
        expire_keys(terminal.decoder, monotonic_ms(), terminal.keys);
        deliver_keys();
    }
}

ColourMode colour_mode()
{
    const char* colorterm = std::getenv("COLORTERM");
    const char* term = std::getenv("TERM");
    if (colorterm && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0))
        return ColourMode::direct;
    if (std::getenv("TMUX") || std::strstr(term, "-direct"))
        return ColourMode::direct;
    if (std::strstr(term, "256color"))
        return ColourMode::indexed256;
    return ColourMode::ansi16;
}

// Whether the user's locale speaks UTF-8; the program's own locale stays "C".
bool locale_is_utf8()
{
    std::string previous = std::setlocale(LC_CTYPE, nullptr);
    bool utf8 = false;
    if (std::setlocale(LC_CTYPE, "")) {
        const char* codeset = ::nl_langinfo(CODESET);
        utf8 = std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0;
    }
    std::setlocale(LC_CTYPE, previous.c_str());
    return utf8;
}

bool check_terminal(std::string& problem)
{
    if (!::isatty(terminal.in_fd) || !::isatty(terminal.out_fd)) {
        problem = "standard input and output must be a terminal";
        return false;
    }
    const char* term = std::getenv("TERM");
    if (!term || !*term) {
        problem = "TERM is not set, so the terminal's type is unknown";
        return false;
    }
    if (std::strcmp(term, "dumb") == 0) {
        problem = "the terminal type \"dumb\" can't show a full screen";
        return false;
    }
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
    terminal.options.colours = colour_mode();
    terminal.options.utf8 = locale_is_utf8();
    terminal.raw = raw_mode(terminal.saved);
    terminal.shadow = Shadow{};
    terminal.shows_screen = false;
    terminal.message_width = terminal.message_height = 0;
    terminal.decoder = KeyDecoder{};
    read_size();
    install_handlers();
    take_terminal();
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
    remove_handlers();
    ::close(terminal.wake[0]);
    ::close(terminal.wake[1]);
    terminal.wake[0] = terminal.wake[1] = -1;
}

void terminal_show_bytes_in(int left, int top, int right, int bottom)
{
    terminal.options.byte_cells = {left, top, right, bottom};
    terminal.shadow.valid = false;
}

void terminal_set_title(const std::string& title)
{
    terminal.title = title;
    terminal.title_shown = 0;
}

bool terminal_exact_colours() { return terminal.active && terminal.options.colours == ColourMode::direct; }

}  // namespace platform

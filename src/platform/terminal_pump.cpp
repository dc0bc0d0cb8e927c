// The poll and pump loop: the screen presented at most every 30 ms while keys keep
// coming, and at once before a wait; the bytes the terminal sends decoded into key
// words; a wait on the terminal and on the pipe by which the signal handlers wake it.
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "console/keyboard.h"
#include "console/screen.h"
#include "console/vga.h"
#include "platform/clock.h"
#include "platform/key_decoder.h"
#include "platform/renderer.h"
#include "platform/terminal.h"
#include "platform/terminal_state.h"

namespace platform {

namespace {

// The screen is presented at most this often while keys keep coming.
constexpr std::uint64_t present_interval_ms = 30;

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

// Picks up what the signal handlers noted: a resize or a continue redraws everything; a
// continue in the background left the terminal to be taken here, which stops qob
// (SIGTTOU) until it is in the foreground again, as any full-screen program.
void settle_signals()
{
    if (terminal.take_later) {
        terminal.take_later = 0;
        take_terminal();
        terminal.redraw = 1;
    }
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

// The screen takes the terminal's height whenever the terminal can show it. Only keys
// are read here, so whatever is open is waiting on one and can draw itself again.
void follow_terminal_height()
{
    settle_signals();
    if (screen_fits(terminal.width, terminal.height))
        resize_screen(terminal.height);
}

// Whether the user can see the screen: the terminal is big enough for it and shows it,
// not the too-small notice. A resize between two sizes that fit, or a resume, keeps it
// seen: the screen the user saw last is the one in memory, drawn again at once.
bool screen_seen()
{
    settle_signals();
    return terminal.shows_screen && screen_fits(terminal.width, terminal.height);
}

// Keys typed while the screen can't be seen are dropped, so that none moves the page,
// edits or saves unseen; only Esc goes through, to leave. Esc changes no byte anywhere:
// it cancels a dialog, and the way-out question it raises with changes pending waits,
// like every other dialog, for a screen that can be seen before it takes an answer.
// A paste and a mouse report go with their bytes and event, or are dropped with them.
void deliver_keys()
{
    std::vector<KeyWord> keys;
    keys.swap(terminal.keys);
    KeyDecoder& decoder = terminal.decoder;
    for (KeyWord key : keys) {
        // Ctrl+Z suspends qob as it would any program in a cooked terminal; the resume
        // redraws.
        if (key == key_ctrl_z) {
            ::raise(SIGTSTP);
        } else if (key == key_paste) {
            std::string bytes = std::move(decoder.pastes.front());
            decoder.pastes.pop_front();
            if (screen_seen())
                push_paste(std::move(bytes));
        } else if (key == key_mouse) {
            MouseEvent event = decoder.mouse_events.front();
            decoder.mouse_events.pop_front();
            if (screen_seen())
                push_mouse(event);
        } else if (key == key_esc || screen_seen()) {
            push_key(key);
        }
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
    std::uint64_t now = monotonic_ms();
    feed_keys(terminal.decoder, buffer, static_cast<std::size_t>(n), now, terminal.keys);
    settle_synchronized(now);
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
        follow_terminal_height();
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

}  // namespace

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

void read_size()
{
    struct winsize size {};
    if (::ioctl(terminal.out_fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        terminal.width = size.ws_col;
        terminal.height = size.ws_row;
    }
}

void present_now()
{
    settle_signals();
    if (!terminal.active)
        return;
    std::string frame;
    bool fits = screen_fits(terminal.width, terminal.height);
    if (!fits) {
        terminal.shows_screen = false;
        if (terminal.message_width != terminal.width || terminal.message_height != terminal.height) {
            frame = render_too_small(terminal.width, terminal.height, terminal.too_small_advice, terminal.shadow);
            terminal.message_width = terminal.width;
            terminal.message_height = terminal.height;
        }
    } else {
        terminal.options.rows = std::min(terminal.height, screen_rows());
        SidePanel panel;
        panel.width = terminal.width;
        if (terminal.width >= side_panel_least_width) {
            if (terminal.strip_source)
                panel.strip = terminal.strip_source(terminal.width);
            // With the strip, the column before it stays blank.
            int room = side_panel_room(terminal.width) - (panel.strip.empty() ? 0 : 2);
            if (terminal.panel_source)
                panel.lines = terminal.panel_source(terminal.options.rows, room);
            if (terminal.panel_looks_source)
                panel.looks = terminal.panel_looks_source(panel.lines);
        }
        frame = render_frame(console, vga, terminal.shadow, terminal.options, panel);
        terminal.message_width = terminal.message_height = 0;
    }
    if (terminal.title_source)
        terminal_set_title(terminal.title_source());
    if (!terminal.title_shown && !terminal.title.empty()) {
        frame += title_sequence(terminal.title, terminal.options.utf8);
        terminal.title_shown = 1;
    }
    std::size_t clipboard_from = frame.size();
    frame += terminal.clipboard;
    // A synchronized frame: the terminal shows it whole once its reset arrives.
    if (terminal.synchronized && !frame.empty()) {
        frame = "\x1b[?2026h" + frame + "\x1b[?2026l";
        clipboard_from += 8;
    }
    bool taken = terminal.frames_to_fail > 0 ? (--terminal.frames_to_fail, false)
                                             : write_all(terminal.out_fd, frame.data(), frame.size(), true);
    if (taken) {
        terminal.shows_screen = fits;
        if (clipboard_from < frame.size())
            terminal.clipboard.clear();
    } else {
        // The terminal did not take the frame: draw it whole next time, title and all.
        terminal.shadow.valid = false;
        terminal.title_shown = 0;
        terminal.shows_screen = false;
        terminal.message_width = terminal.message_height = 0;
    }
    terminal.last_present = monotonic_ms();
    if (taken && terminal.frame_hook)
        terminal.frame_hook();
}

void start_at_terminal_height()
{
    if (screen_fits(terminal.width, terminal.height))
        resize_screen(terminal.height);
}

void fail_next_frames(int count) { terminal.frames_to_fail = count; }

void pump(bool wait)
{
    follow_terminal_height();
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

}  // namespace platform

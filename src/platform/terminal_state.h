// What the terminal's files share: the state of the terminal qob has taken, and the calls
// they make of each other. terminal.cpp takes the terminal and gives it back,
// terminal_signals.cpp handles the signals that stop, resume, resize or end qob, and
// terminal_pump.cpp presents the screen and turns what the terminal sends into keys.
#pragma once
#include <termios.h>

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "console/keys.h"
#include "console/screen.h"
#include "platform/key_decoder.h"
#include "platform/renderer.h"

namespace platform {

struct TerminalState {
    volatile std::sig_atomic_t active = 0;  // held: raw mode in, the screen may be changed
    volatile std::sig_atomic_t saved_on_terminal = 0;  // the title pushed, metaSendsEscape saved
    volatile std::sig_atomic_t resized = 0;
    volatile std::sig_atomic_t redraw = 0;
    volatile std::sig_atomic_t taking = 0;      // a take of the terminal is under way
    volatile std::sig_atomic_t take_later = 0;  // continued in the background: the loop takes it
    volatile std::sig_atomic_t mouse = 1;       // mouse reports on while qob holds the terminal
    // Synchronized output (mode 2026): asked once at the start; on when the terminal
    // answered within synchronized_answer_ms that it has the mode, each frame then
    // bracketed by its set and reset, and the reset sent on every way out.
    volatile std::sig_atomic_t synchronized = 0;
    bool synchronized_settled = false;  // answered, or too late for an answer to count
    std::uint64_t synchronized_asked_at = 0;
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
    int height = least_screen_rows;
    int message_width = 0;  // the size the too-small message names; 0: not shown
    int message_height = 0;
    bool shows_screen = false;  // the last frame went out whole and nothing hid it since
    std::string title;          // the window title qob sets; empty: none
    std::string too_small_advice;  // the program's words in the too-small notice
    std::function<std::string()> title_source;  // asked for the title before each frame
    std::function<std::vector<std::string>(int rows, int room)> panel_source;  // and the side panel
    std::function<std::vector<PanelCell>(int width)> strip_source;  // its strip in the last column
    std::function<std::vector<std::string>(const std::vector<std::string>&)> panel_looks_source;
    std::function<void()> frame_hook;  // called after each frame that went out
    std::string clipboard;  // a clipboard sequence for the next frame; empty: none
    volatile std::sig_atomic_t title_shown = 0;  // 0 after each take of the terminal
    std::uint64_t last_present = 0;
    int frames_to_fail = 0;  // test seam
};

extern TerminalState terminal;

// Raw mode and the alternate screen, and back to how the terminal was. Both are safe
// inside a signal handler. In the background the take stops qob (SIGTTOU) until it is
// in the foreground again; the give-back goes through.
void take_terminal();
void give_back_terminal();
// Whether qob's process group has the terminal.
bool in_foreground();
// Every way out of the process: the terminal and the mode of a file a save is writing
// come back, and a copy's partial file goes. Safe inside a signal handler.
void give_back_everything();

// How long after its query an answer may turn synchronized frames on.
inline constexpr std::uint64_t synchronized_answer_ms = 1000;
// Takes the terminal's answers to the mode query out of the decoder.
void settle_synchronized(std::uint64_t now);

// The handlers of the signals qob answers, and the defaults back.
void install_handlers();
void remove_handlers();

// Writes every byte or fails; never gives up on a terminal that is only slow. Safe
// inside a signal handler with read_keys false.
bool write_all(int fd, const char* data, std::size_t size, bool read_keys);
// The terminal's size, when it can be read.
void read_size();
// The screen as tall as the terminal, before anything is drawn on it.
void start_at_terminal_height();
// The screen onto the terminal now.
void present_now();
// The keyboard's pump: see InputPump.
void pump(bool wait);

}  // namespace platform

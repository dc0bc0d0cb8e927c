// The signals qob answers. A fatal one gives the terminal and the file's mode back and
// then ends the process as it would have, in the foreground or the background; Ctrl+Z
// or SIGTSTP gives the terminal back before stopping and takes it again on SIGCONT in
// the foreground (continued in the background, the loop takes it and stops there until
// fg); a resize or a resume has the next frame drawn whole. The handlers only write(),
// tcsetattr(), tcgetpgrp(), fstat() and fchmod().
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>

#include "platform/terminal_state.h"

namespace platform {

namespace {

// Every signal whose default action ends the process, but for the real-time ones, which
// are all of SIGRTMIN to SIGRTMAX. Each gives the terminal and the file's mode back first.
constexpr int fatal_signals[] = {SIGTERM, SIGHUP,  SIGINT,  SIGQUIT,   SIGSEGV, SIGBUS,    SIGFPE,
                                 SIGILL,  SIGABRT, SIGTRAP, SIGSYS,    SIGUSR1, SIGUSR2,   SIGALRM,
                                 SIGXCPU, SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR,  SIGSTKFLT};
// Ignored, so that the call that met them fails with its errno instead: EPIPE, and
// EFBIG for a write past the file size limit, which a save reports with the list kept.
constexpr int ignored_signals[] = {SIGPIPE, SIGXFSZ};

void wake_poll()
{
    int saved_errno = errno;
    char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(terminal.wake[1], &byte, 1);
    errno = saved_errno;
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
    if (was_active && !terminal.active && in_foreground()) {
        take_terminal();
        terminal.redraw = 1;
    }
}

// A take inside a handler, from the background, would stop qob there, where no fatal
// signal can end it: a kill (TERM, then CONT) would leave it stopped for good. So the
// terminal is taken here only in the foreground, and otherwise by the loop. A take that
// a stop interrupted goes on by itself.
void on_continue(int)
{
    int saved_errno = errno;
    if (!terminal.taking) {
        if (in_foreground())
            take_terminal();
        else
            terminal.take_later = 1;
    }
    terminal.redraw = 1;
    errno = saved_errno;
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

}  // namespace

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

}  // namespace platform

// The pump on a real pseudo-terminal, in this process: keys typed while the user can't
// see the screen are dropped, so that none moves the cursor unseen.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

#include "console/keyboard.h"
#include "console/screen.h"
#include "platform/terminal.h"
#include "platform/terminal_state.h"
#include "support/fixture.h"

namespace qob_test {
namespace {

class TerminalPumpTest : public QobTest {
protected:
    void SetUp() override
    {
        QobTest::SetUp();
        // The terminal's handlers replace this process's (a sanitizer's, say) until
        // the test ends.
        for (int sig = 1; sig < NSIG; ++sig)
            ::sigaction(sig, nullptr, &saved_actions[sig]);
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(master, 0);
        ASSERT_EQ(::grantpt(master), 0);
        ASSERT_EQ(::unlockpt(master), 0);
        slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(slave, 0);
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
        resize(80, 25);
        if (const char* term = ::getenv("TERM"))
            saved_term = term;
        ::setenv("TERM", "xterm-256color", 1);
        platform::terminal.in_fd = platform::terminal.out_fd = slave;
        std::string problem;
        ASSERT_TRUE(platform::terminal_start(problem)) << problem;
        pump();
    }
    void TearDown() override
    {
        platform::fail_next_frames(0);
        platform::terminal_stop();
        platform::terminal.in_fd = 0;
        platform::terminal.out_fd = 1;
        if (saved_term.empty())
            ::unsetenv("TERM");
        else
            ::setenv("TERM", saved_term.c_str(), 1);
        ::close(slave);
        ::close(master);
        for (int sig = 1; sig < NSIG; ++sig)
            if (sig != SIGKILL && sig != SIGSTOP)
                ::sigaction(sig, &saved_actions[sig], nullptr);
        QobTest::TearDown();
    }

    // The terminal takes the size, and qob hears of it as from the terminal itself.
    void resize(int columns, int rows)
    {
        struct winsize size {};
        size.ws_col = static_cast<unsigned short>(columns);
        size.ws_row = static_cast<unsigned short>(rows);
        ::ioctl(master, TIOCSWINSZ, &size);
        if (platform::terminal.active)
            ::raise(SIGWINCH);
    }
    void type(const std::string& bytes) { ASSERT_EQ(::write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
    // One pass of the pump without waiting; then what qob wrote is read away.
    void pump()
    {
        platform::pump(false);
        char buffer[65536];
        while (::read(master, buffer, sizeof buffer) > 0) {
        }
    }

    // A Right typed now is dropped; once the next frame is out, a Right counts again.
    void expect_a_key_dropped_then_the_next_taken()
    {
        const std::string right = "\x1b[C";
        type(right);
        pump();
        EXPECT_TRUE(keyboard.buffer.empty());
        type(right);
        pump();
        EXPECT_EQ(keyboard.buffer, std::deque<KeyWord>{key_right});
    }

    // Presents a frame now and reads back what qob wrote.
    std::string present()
    {
        platform::present_now();
        std::string written;
        char buffer[65536];
        for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
            written.append(buffer, static_cast<std::size_t>(n));
        return written;
    }

    int master = -1;
    int slave = -1;
    std::string saved_term;
    struct sigaction saved_actions[NSIG] {};
};

TEST_F(TerminalPumpTest, AKeyAfterAFrameTheTerminalDidNotTakeIsDropped)
{
    platform::fail_next_frames(1);
    ::raise(SIGWINCH);  // a frame is due
    expect_a_key_dropped_then_the_next_taken();
}

TEST_F(TerminalPumpTest, AKeyAfterTheTerminalGrewBackButBeforeTheScreenWasDrawnIsDropped)
{
    resize(60, 20);
    pump();  // the too-small notice
    resize(80, 25);
    platform::fail_next_frames(1);  // the grown screen is not drawn yet
    expect_a_key_dropped_then_the_next_taken();
}

// A copy's clipboard sequence goes out with the first frame the terminal takes, and only
// then: sent again with later frames, it would put the copy back on the user's
// clipboard at every key, over whatever they copied since.
TEST_F(TerminalPumpTest, TheClipboardGoesOutOnceWithTheFirstFrameTaken)
{
    const std::string osc52 = "\x1b]52;c;";
    platform::terminal_send_clipboard("copied");
    platform::fail_next_frames(1);
    EXPECT_EQ(present().find(osc52), std::string::npos);
    EXPECT_FALSE(platform::terminal_pending_clipboard().empty()) << "kept for the next frame";
    std::string taken = present();
    ASSERT_NE(taken.find(osc52), std::string::npos);
    EXPECT_EQ(taken.find(osc52, taken.find(osc52) + 1), std::string::npos);
    EXPECT_TRUE(platform::terminal_pending_clipboard().empty());
    console.cells[0].code = 'x';  // a frame with something in it
    std::string next = present();
    EXPECT_NE(next.find('x'), std::string::npos);
    EXPECT_EQ(next.find(osc52), std::string::npos);
}

}  // namespace
}  // namespace qob_test

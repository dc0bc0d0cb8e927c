// The real binary on a pseudo-terminal whose other end this test reads into libvterm.
// When the test stops reading, qob's output stalls as on a terminal whose reader has
// stopped (a suspended terminal program, a paused remote link); with the descriptor set
// non-blocking, as another program on the same terminal may leave it, every write then
// fails with EAGAIN. No frame may be lost meanwhile: once the reader goes on, the
// terminal shows the page qob is on, and the restore at the end arrives whole. Also the
// take of the terminal: a fatal signal while the first bytes are held back, and a stop
// and continue in the foreground, each leave the terminal as it was.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/terminal.h"
#include "platform/terminal_state.h"
#include "support/emulator.h"
#include "support/fixture.h"

namespace qob_test {
namespace {

using Clock = std::chrono::steady_clock;

// qob running on the slave side of a pseudo-terminal, of 80x25 unless another size is
// given.
class PtyProgram {
public:
    PtyProgram() = default;
    PtyProgram(int rows, int columns) : term(rows, columns), rows_(rows), columns_(columns) {}
    PtyProgram(const PtyProgram&) = delete;
    PtyProgram& operator=(const PtyProgram&) = delete;
    ~PtyProgram()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0)
            ::close(master_);
    }

    bool start(const char* binary, const std::string& file, bool nonblocking)
    {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
            return false;
        slave_name_ = ::ptsname(master_);
        struct winsize size {};
        size.ws_row = static_cast<unsigned short>(rows_);
        size.ws_col = static_cast<unsigned short>(columns_);
        ::ioctl(master_, TIOCSWINSZ, &size);
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
        pid_ = ::fork();
        if (pid_ < 0)
            return false;
        if (pid_ == 0)
            run_child(binary, file, nonblocking);
        return true;
    }

    // Sends bytes as typed keys, waiting while the terminal's input queue is full.
    void type(const std::string& bytes)
    {
        std::size_t done = 0;
        auto until = Clock::now() + std::chrono::seconds(10);
        while (done < bytes.size() && Clock::now() < until) {
            ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
                continue;
            }
            struct pollfd fd = {master_, POLLOUT, 0};
            ::poll(&fd, 1, 50);
        }
    }

    // Reads what qob writes into the emulator until done() holds or the time is up.
    bool read_until(const std::function<bool()>& done, int timeout_ms = 10000)
    {
        auto until = Clock::now() + std::chrono::milliseconds(timeout_ms);
        while (!done()) {
            if (Clock::now() >= until)
                return false;
            read_some(50);
        }
        return true;
    }
    // Reads until qob has written nothing for quiet_ms.
    void read_until_quiet(int quiet_ms = 300)
    {
        while (read_some(quiet_ms)) {
        }
    }
    bool shows(int row, const std::string& text) const { return term.text(row, 1, 80).find(text) != std::string::npos; }

    // The exit status once qob has ended, reading its output meanwhile; -1 on a timeout.
    int wait_exit(int timeout_ms = 10000)
    {
        auto until = Clock::now() + std::chrono::milliseconds(timeout_ms);
        int status = 0;
        while (Clock::now() < until) {
            read_some(20);
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                read_until_quiet(100);
                return status;
            }
        }
        return -1;
    }
    void signal(int sig) const { ::kill(pid_, sig); }
    // Closes the terminal's other end: the terminal hangs up.
    void hang_up()
    {
        ::close(master_);
        master_ = -1;
    }
    const std::string& slave_name() const { return slave_name_; }

    Emulator term{25, 80};
    std::string output;  // every byte qob wrote
    bool output_stopped = false;  // qob starts on a terminal whose output is held back (tcflow)

private:
    [[noreturn]] void run_child(const char* binary, const std::string& file, bool nonblocking)
    {
        ::setsid();
        int slave = ::open(slave_name_.c_str(), O_RDWR);
        if (slave < 0)
            ::_exit(126);
        ::ioctl(slave, TIOCSCTTY, 0);
        for (int fd = 0; fd < 3; ++fd)
            ::dup2(slave, fd);
        if (slave > 2)
            ::close(slave);
        if (nonblocking)
            ::fcntl(0, F_SETFL, ::fcntl(0, F_GETFL) | O_NONBLOCK);
        if (output_stopped)
            ::tcflow(0, TCOOFF);
        ::setenv("TERM", "xterm-256color", 1);
        ::setenv("COLORTERM", "truecolor", 1);
        ::setenv("LANG", "C.UTF-8", 1);
        ::setenv("LC_ALL", "C.UTF-8", 1);
        ::unsetenv("TMUX");
        ::execl(binary, "qob", file.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }

    // true when something was read within timeout_ms.
    bool read_some(int timeout_ms)
    {
        struct pollfd fd = {master_, POLLIN, 0};
        if (::poll(&fd, 1, timeout_ms) <= 0)
            return false;
        char buffer[8192];
        ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        std::string bytes(buffer, static_cast<std::size_t>(n));
        output += bytes;
        term.feed(bytes);
        return true;
    }

    int rows_ = 25;
    int columns_ = 80;
    int master_ = -1;
    pid_t pid_ = -1;
    std::string slave_name_;
};

// Whether the 20 lines of the hexadecimal pane show the file's bytes at the offsets
// they name, from base on.
::testing::AssertionResult shows_page(const Emulator& term, const std::vector<std::uint8_t>& bytes, std::uint32_t base)
{
    for (int line = 0; line < 20; ++line) {
        std::uint32_t offset = base + 16u * static_cast<std::uint32_t>(line);
        char want[80];
        int at = std::snprintf(want, sizeof want, "%06X-%08u", offset, offset);
        for (std::uint32_t i = 0; i < 16; ++i)
            at += std::snprintf(want + at, sizeof want - static_cast<std::size_t>(at), "%c%02X", i == 8 ? '-' : ' ',
                                bytes[offset + i]);
        std::string got = term.text(3 + line, 1, 63);
        if (got != want)
            return ::testing::AssertionFailure() << "line " << line << " shows '" << got << "', not '" << want << "'";
    }
    return ::testing::AssertionSuccess();
}

const std::string page_down = "\x1b[6~";
// What qob's way out ends with: mode 1036 as it was, the main screen.
const std::string restore_tail = "\x1b[?1036r\x1b[23;0t\x1b[?1049l";

struct StallCase {
    const char* name;
    bool nonblocking;
    int leave_by;  // 0: Esc; else the signal
};

void PrintTo(const StallCase& c, std::ostream* os) { *os << c.name; }

class StalledTerminalTest : public QobTest, public ::testing::WithParamInterface<StallCase> {};

TEST_P(StalledTerminalTest, NoFrameIsLostAndTheRestoreArrivesWhole)
{
    const char* binary = std::getenv("QOB_BINARY");
    if (!binary)
        GTEST_SKIP() << "QOB_BINARY not set";
    const StallCase& c = GetParam();
    auto bytes = pattern_bytes(200000, 3);
    auto file = make_file(bytes);
    PtyProgram qob;
    ASSERT_TRUE(qob.start(binary, file.string(), c.nonblocking));
    ASSERT_TRUE(qob.read_until([&] { return qob.shows(25, "Filename : "); }));
    ASSERT_TRUE(shows_page(qob.term, bytes, 0));

    // The reader stops while 300 pages go by, one at a time so that each is a frame of
    // its own: far more output than the terminal buffers.
    for (int i = 0; i < 300; ++i) {
        qob.type(page_down);
        ::usleep(2000);
    }
    ::usleep(500 * 1000);
    // Once the reader goes on, the screen comes to show the page qob is on (a slow build
    // on a loaded machine may take a while to work through the keys).
    if (!qob.read_until([&] { return shows_page(qob.term, bytes, 300 * 320); })) {
        // Keep what qob wrote, to see where the screen went wrong.
        std::string kept = "/tmp/qob-stalled-" + std::to_string(::getpid()) + ".out";
        write_file(kept, std::vector<std::uint8_t>(qob.output.begin(), qob.output.end()));
        ADD_FAILURE() << shows_page(qob.term, bytes, 300 * 320).message() << "; qob's output is in " << kept;
    }

    // Stalled again, then told to leave: the way out waits for the terminal too.
    for (int i = 0; i < 300; ++i) {
        qob.type(page_down);
        ::usleep(2000);
    }
    if (c.leave_by == 0)
        qob.type("\x1b");
    else
        qob.signal(c.leave_by);
    ::usleep(500 * 1000);
    int status = qob.wait_exit();
    ASSERT_NE(status, -1) << "qob did not end";
    if (c.leave_by == 0)
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    else
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.leave_by) << status;
    ASSERT_GE(qob.output.size(), restore_tail.size());
    EXPECT_EQ(qob.output.substr(qob.output.size() - restore_tail.size()), restore_tail);
    EXPECT_FALSE(qob.term.alt_screen);
    EXPECT_TRUE(qob.term.cursor_visible);

    // The terminal is back in cooked mode.
    int slave = ::open(qob.slave_name().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    struct termios modes {};
    EXPECT_EQ(::tcgetattr(slave, &modes), 0);
    EXPECT_TRUE(modes.c_lflag & ICANON);
    EXPECT_TRUE(modes.c_lflag & ECHO);
    ::close(slave);
}

// A terminal that hangs up while qob waits for it to take a frame ends qob; nothing
// waits for ever on a terminal that is gone.
class HungUpTerminalTest : public QobTest {};

TEST_F(HungUpTerminalTest, WhileStalledQobEnds)
{
    const char* binary = std::getenv("QOB_BINARY");
    if (!binary)
        GTEST_SKIP() << "QOB_BINARY not set";
    auto bytes = pattern_bytes(200000, 5);
    auto file = make_file(bytes);
    PtyProgram qob;
    ASSERT_TRUE(qob.start(binary, file.string(), true));
    ASSERT_TRUE(qob.read_until([&] { return qob.shows(25, "Filename : "); }));
    for (int i = 0; i < 300; ++i) {
        qob.type(page_down);
        ::usleep(2000);
    }
    qob.hang_up();
    EXPECT_NE(qob.wait_exit(5000), -1) << "qob did not end";
}

// Whether the terminal on the slave side is in cooked mode.
bool cooked(const std::string& slave_name)
{
    int slave = ::open(slave_name.c_str(), O_RDWR | O_NOCTTY);
    struct termios modes {};
    bool read = slave >= 0 && ::tcgetattr(slave, &modes) == 0;
    if (slave >= 0)
        ::close(slave);
    return read && (modes.c_lflag & ICANON) && (modes.c_lflag & ECHO);
}

std::size_t count_of(const std::string& text, const std::string& what)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

const std::string title_push = "\x1b[22;0t";
const std::string title_pop = "\x1b[23;0t";

class TakeTerminalTest : public QobTest {};

// The raw mode is in, and the terminal holds back the first bytes qob sends: a fatal
// signal then still gives the terminal back, raw mode and all, once it takes output.
TEST_F(TakeTerminalTest, AFatalSignalWhileTheTerminalHoldsBackTheFirstBytesGivesItBack)
{
    const char* binary = std::getenv("QOB_BINARY");
    if (!binary)
        GTEST_SKIP() << "QOB_BINARY not set";
    auto file = make_file(pattern_bytes(4096, 1));
    PtyProgram qob;
    qob.output_stopped = true;
    ASSERT_TRUE(qob.start(binary, file.string(), false));
    auto until = Clock::now() + std::chrono::seconds(10);
    while (cooked(qob.slave_name()) && Clock::now() < until)
        ::usleep(10 * 1000);
    ASSERT_FALSE(cooked(qob.slave_name())) << "qob never set the raw mode";
    ::usleep(200 * 1000);  // qob waits in its first write
    qob.signal(SIGTERM);
    ::usleep(200 * 1000);
    int slave = ::open(qob.slave_name().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    ::tcflow(slave, TCOON);
    ::close(slave);
    int status = qob.wait_exit();
    ASSERT_NE(status, -1) << "qob did not end";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_TRUE(cooked(qob.slave_name()));
    EXPECT_FALSE(qob.term.alt_screen);
    EXPECT_EQ(count_of(qob.output, title_push), count_of(qob.output, title_pop)) << "the title stack is unbalanced";
}

// The moment between the raw mode going in and the take marking the terminal held,
// which no real signal can be aimed at: a child with the terminal as its own takes it,
// gives it back, and then stands where a take would be after its tcsetattr. A way out
// from there (what a fatal signal's handler calls) puts the cooked mode back.
TEST_F(TakeTerminalTest, AWayOutBeforeTheTakeMarksTheTerminalHeldGivesTheRawModeBack)
{
    int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    std::string slave_name = ::ptsname(master);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setsid();
        int slave = ::open(slave_name.c_str(), O_RDWR);
        ::ioctl(slave, TIOCSCTTY, 0);
        ::setenv("TERM", "xterm-256color", 1);
        platform::terminal.in_fd = platform::terminal.out_fd = slave;
        std::string problem;
        if (!platform::terminal_start(problem))
            ::_exit(2);
        platform::give_back_terminal();
        platform::terminal.taking = 1;
        ::tcsetattr(slave, TCSANOW, &platform::terminal.raw);
        platform::give_back_everything();
        ::_exit(0);
    }
    int status = 0;
    for (auto until = Clock::now() + std::chrono::seconds(10); Clock::now() < until;) {
        char buffer[4096];
        struct pollfd fd = {master, POLLIN, 0};
        if (::poll(&fd, 1, 20) > 0 && ::read(master, buffer, sizeof buffer) > 0)
            continue;
        if (::waitpid(child, &status, WNOHANG) == child)
            break;
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(cooked(slave_name));
    ::close(master);
}

// Stopped and continued in the foreground, by a SIGSTOP that qob never sees or by a
// SIGTSTP that gives the terminal back first: qob takes the terminal again and draws the
// screen, and at the end the window title has been pushed as often as popped, and
// metaSendsEscape saved as often as put back.
class ContinueTest : public QobTest, public ::testing::WithParamInterface<int> {};

TEST_P(ContinueTest, TheTitleIsPushedAsOftenAsPopped)
{
    const char* binary = std::getenv("QOB_BINARY");
    if (!binary)
        GTEST_SKIP() << "QOB_BINARY not set";
    auto file = make_file(pattern_bytes(4096, 2));
    PtyProgram qob;
    ASSERT_TRUE(qob.start(binary, file.string(), false));
    ASSERT_TRUE(qob.read_until([&] { return qob.shows(25, "Filename : "); }));
    qob.read_until_quiet(100);
    qob.term.feed("\x1b[2J");
    qob.signal(GetParam());
    ::usleep(100 * 1000);
    qob.signal(SIGCONT);
    EXPECT_TRUE(qob.read_until([&] { return qob.shows(25, "Filename : "); })) << "no screen after the continue";
    qob.read_until_quiet(100);
    qob.type("\x1b");
    int status = qob.wait_exit();
    ASSERT_NE(status, -1) << "qob did not end";
    EXPECT_TRUE(cooked(qob.slave_name()));
    EXPECT_GE(count_of(qob.output, title_push), 1u);
    EXPECT_EQ(count_of(qob.output, title_push), count_of(qob.output, title_pop));
    EXPECT_EQ(count_of(qob.output, "\x1b[?1036s"), count_of(qob.output, "\x1b[?1036r"));
}

INSTANTIATE_TEST_SUITE_P(Signals, ContinueTest, ::testing::Values(SIGSTOP, SIGTSTP),
                         [](const auto& info) { return std::string(info.param == SIGSTOP ? "Stop" : "Tstp"); });

INSTANTIATE_TEST_SUITE_P(Ways, StalledTerminalTest,
                         ::testing::Values(StallCase{"NonBlockingEsc", true, 0}, StallCase{"NonBlockingTerm", true, SIGTERM},
                                           StallCase{"BlockingEsc", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// On a terminal of 120x30 the side panel and the window title follow the cursor and the
// edits, frame by frame, as a terminal emulator gets them; the name line is the last row.
TEST_F(TakeTerminalTest, SidePanelAndTitleFollowTheCursorOnAWideTerminal)
{
    const char* binary = std::getenv("QOB_BINARY");
    if (!binary)
        GTEST_SKIP() << "QOB_BINARY not set";
    auto file = make_file(std::vector<std::uint8_t>(0x2000, 0x41));
    PtyProgram qob(30, 120);
    ASSERT_TRUE(qob.start(binary, file.string(), false));
    std::string title = "qob: " + file.string() + " (8192 bytes) @ ";
    auto panel = [&](int row) { return qob.term.text(row, 82, 120); };
    ASSERT_TRUE(qob.read_until([&] { return qob.shows(30, "Filename : ") && qob.term.title == title + "0"; }));
    EXPECT_EQ(panel(1).substr(0, 9), "Offset 0h");
    qob.type("\x1b[B\x1b[C");  // Down, Right
    EXPECT_TRUE(qob.read_until([&] { return qob.term.title == title + "11"; })) << qob.term.title;
    EXPECT_TRUE(qob.read_until([&] { return panel(1).substr(0, 10) == "Offset 11h"; })) << panel(1);
    qob.type("\x1b" "e" "42");  // Alt+E, then 42 over the byte
    EXPECT_TRUE(qob.read_until([&] { return panel(8).substr(0, 14) == "Changes 1/1000"; })) << panel(8);
    EXPECT_EQ(qob.term.title, title + "12");
    EXPECT_EQ(qob.term.text(4, 17, 24), "41 42 41") << "the screen's own columns as at 80";
    qob.type("\x1b" "a\x1b");  // Alt+A, Esc
    EXPECT_NE(qob.wait_exit(), -1);
}

// The page and the bar as a terminal emulator shows them at each size: on 24 rows the
// page keeps its 20 lines and the name line is left out; from 25 rows on, the page has a
// line for every row between the header and the bar, and PgDn moves by its bytes.
struct SizeCase {
    int rows;
    int columns;
};

class TerminalSizeTest : public QobTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(TerminalSizeTest, ThePageFillsTheRowsBetweenTheHeaderAndTheBar)
{
    const char* binary = std::getenv("QOB_BINARY");
    if (!binary)
        GTEST_SKIP() << "QOB_BINARY not set";
    const auto [rows, columns] = GetParam();
    auto file = make_file(pattern_bytes(0x8000));
    PtyProgram qob(rows, columns);
    ASSERT_TRUE(qob.start(binary, file.string(), false));
    int bar_row = rows == 24 ? 23 : rows - 2;
    int lines = rows == 24 ? 20 : rows - 5;
    ASSERT_TRUE(qob.read_until([&] { return qob.shows(bar_row + 1, "F1=Help"); })) << qob.term.text(bar_row + 1);
    EXPECT_TRUE(qob.shows(bar_row, "Alt+ \u2502 (G)oto File Offset"));
    if (rows >= 25) {
        EXPECT_TRUE(qob.shows(rows, "Filename : "));
    }
    char offset[16];
    std::snprintf(offset, sizeof offset, "%06X", 16 * (lines - 1));
    EXPECT_EQ(qob.term.text(2 + lines, 1, 6), offset) << "the page's last line";
    EXPECT_EQ(qob.term.text(3 + lines, 1, 6), "Alt+ \u2502") << "the bar right below it";
    qob.type("\x1b[6~");  // PgDn
    std::snprintf(offset, sizeof offset, "%06X", 16 * lines);
    EXPECT_TRUE(qob.read_until([&] { return qob.term.text(3, 1, 6) == offset; })) << qob.term.text(3);
    qob.type("\x1b");
    EXPECT_NE(qob.wait_exit(), -1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TerminalSizeTest,
                         ::testing::Values(SizeCase{25, 80}, SizeCase{24, 80}, SizeCase{26, 80}, SizeCase{40, 80},
                                           SizeCase{50, 120}),
                         [](const auto& info) {
                             return std::to_string(info.param.columns) + "x" + std::to_string(info.param.rows);
                         });

}  // namespace
}  // namespace qob_test

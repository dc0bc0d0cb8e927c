/*
 * Tests that a sleep lasts its full time through interruptions and fails on other errors. Two
 * tests put a scripted sleep function behind the clock seam; it logs each request in one global
 * record and answers by position from a list, so the record is reset before each sleep. The last
 * test raises real timer signals and measures with the monotonic clock.
 */
#include "platform/clock.h"

#include <signal.h>
#include <sys/time.h>
#include <time.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include "support/fixture.h"

namespace qob_test {
namespace {

class ClockTest : public QobTest {};

// The sleeps asked of the seam, in milliseconds, and the errors it answers them with.
struct SleepLog {
    std::vector<long> asked_ms;
    std::vector<int> answers;
};
SleepLog sleep_log;

// The error comes back as the return value, as with clock_nanosleep, and errno is left alone.
int scripted_nanosleep(const struct timespec* request, struct timespec* left)
{
    long ms = static_cast<long>(request->tv_sec) * 1000 + request->tv_nsec / 1000000;
    std::size_t call = sleep_log.asked_ms.size();
    sleep_log.asked_ms.push_back(ms);
    // Past the end of the list a call succeeds, so a caller that keeps retrying still ends.
    int answer = call < sleep_log.answers.size() ? sleep_log.answers[call] : 0;
    if (answer == EINTR) {
        // A signal after 400 ms of the sleep.
        long rest = ms - 400;
        left->tv_sec = rest / 1000;
        left->tv_nsec = rest % 1000 * 1000000;
    }
    return answer;
}

TEST_F(ClockTest, SignalsShortenTheSleepToTheTimeLeft)
{
    sleep_log = {{}, {EINTR, EINTR, 0}};
    platform::set_clock_seam({nullptr, nullptr, scripted_nanosleep});
    EXPECT_TRUE(platform::sleep_ms(1500));
    // 1500 - 400 = 1100, then 1100 - 400 = 700; restarting with the full time would log 1500
    // again.
    EXPECT_EQ(sleep_log.asked_ms, (std::vector<long>{1500, 1100, 700}));
}

TEST_F(ClockTest, AnotherErrorEndsTheSleepAtOnce)
{
    for (int err : {EINVAL, EFAULT, ENOTSUP}) {
        sleep_log = {{}, {err, err, err}};
        platform::set_clock_seam({nullptr, nullptr, scripted_nanosleep});
        EXPECT_FALSE(platform::sleep_ms(10)) << err;
        EXPECT_EQ(sleep_log.asked_ms.size(), 1u) << err;
    }
}

void ignore_alarm(int) {}

TEST_F(ClockTest, ARealSignalDoesNotCutTheSleepShort)
{
    struct sigaction action {};
    action.sa_handler = ignore_alarm;  // no SA_RESTART: the sleep returns EINTR
    struct sigaction previous {};
    ASSERT_EQ(::sigaction(SIGALRM, &action, &previous), 0);
    struct itimerval every_10_ms {{0, 10000}, {0, 10000}};
    // Stops the timer before the old action is put back: under the default action a late SIGALRM
    // ends the process.
    struct itimerval off {};
    ASSERT_EQ(::setitimer(ITIMER_REAL, &every_10_ms, nullptr), 0);
    std::uint64_t start = platform::monotonic_ms();
    bool slept = platform::sleep_ms(80);
    std::uint64_t took = platform::monotonic_ms() - start;
    ::setitimer(ITIMER_REAL, &off, nullptr);
    ::sigaction(SIGALRM, &previous, nullptr);
    EXPECT_TRUE(slept);
    EXPECT_GE(took, 80u);
}

}  // namespace
}  // namespace qob_test

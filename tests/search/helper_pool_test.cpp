#include "search/helper_pool.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>

namespace {

std::size_t threads_in_this_process()
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

// Jobs that wait until all of them run at once, or until a few seconds have gone.
struct Gathering {
    std::mutex mutex;
    std::condition_variable all_here;
    std::size_t expected = 0;
    std::size_t arrived = 0;

    bool meet()
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (++arrived == expected)
            all_here.notify_all();
        return all_here.wait_for(lock, std::chrono::seconds(5), [&] { return arrived == expected; });
    }
};

// Launches count jobs that must all run at once and joins them: how many met the rest.
int gather_on_helpers(int count)
{
    HelperCrew crew;
    Gathering gathering;
    gathering.expected = static_cast<std::size_t>(count);
    std::atomic<int> met{0};
    for (int i = 0; i < count; ++i)
        launch_helper(crew, [&] { met += gathering.meet() ? 1 : 0; });
    join_helpers(crew);
    EXPECT_EQ(crew.running, 0u);
    return met;
}

TEST(HelperPoolTest, WaitingThreadsTakeTheJobsAndStayForTheNextOnes)
{
    start_helper_threads(4);
    std::size_t before = threads_in_this_process();
    for (int round = 0; round < 3; ++round)
        EXPECT_EQ(gather_on_helpers(4), 4) << "round " << round;
    EXPECT_EQ(threads_in_this_process(), before);
}

TEST(HelperPoolTest, MoreJobsThanWaitingThreadsAllRunAtOnce)
{
    // Each job waits for every other: a job left queued behind a busy thread would keep
    // the rest waiting until their time runs out.
    start_helper_threads(2);
    EXPECT_EQ(gather_on_helpers(24), 24);
}

TEST(HelperPoolTest, AJoinWaitsForItsOwnCrewAloneAndSignalsStayWithTheMainThread)
{
    HelperCrew slow, quick;
    std::mutex mutex;
    std::condition_variable released_cv;
    bool released = false;
    std::atomic<bool> quick_done{false}, slow_done{false}, signals_blocked{false};
    launch_helper(slow, [&] {
        std::unique_lock<std::mutex> lock(mutex);
        released_cv.wait(lock, [&] { return released; });
        slow_done = true;
    });
    launch_helper(quick, [&] {
        sigset_t blocked;
        ::pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
        signals_blocked = sigismember(&blocked, SIGINT) == 1 && sigismember(&blocked, SIGWINCH) == 1 &&
                          sigismember(&blocked, SIGTERM) == 1;
        quick_done = true;
    });
    join_helpers(quick);
    EXPECT_TRUE(quick_done);
    EXPECT_TRUE(signals_blocked);
    EXPECT_FALSE(slow_done);
    {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
    }
    released_cv.notify_all();
    join_helpers(slow);
    EXPECT_TRUE(slow_done);
}

}  // namespace

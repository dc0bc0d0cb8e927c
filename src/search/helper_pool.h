// The threads the scans read on, made once and kept waiting between jobs. Starting eight
// threads takes from half a millisecond to several while other threads of the program
// fault memory in, as long as a scan of a cached gigabyte can take; a waiting thread
// starts a job in microseconds. A job runs on a waiting thread, or on a new one when none
// waits, so that every job launched runs at once.
#pragma once
#include <cstddef>
#include <functional>

// The jobs one caller launched and has not yet seen end.
struct HelperCrew {
    std::size_t running = 0;
};

// Makes threads until count of them wait for jobs (as many as the scans use, at startup).
void start_helper_threads(std::size_t count);
// Runs job on a pool thread with every signal blocked, counted in crew until it returns.
// Throws std::system_error when no thread is waiting and none can be made.
void launch_helper(HelperCrew& crew, std::function<void()> job);
// Waits until every job launched in crew has returned.
void join_helpers(HelperCrew& crew);

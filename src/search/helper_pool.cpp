#include "search/helper_pool.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/thread_signals.h"

namespace {

struct QueuedJob {
    HelperCrew* crew;
    std::function<void()> run;
};

struct Pool {
    std::mutex mutex;
    std::condition_variable work;   // a job was queued
    std::condition_variable ended;  // a job returned
    std::deque<QueuedJob> queue;
    std::size_t idle = 0;  // threads not running a job: waiting, or about to
    std::vector<std::thread> threads;
};

// Never destroyed: a reader stopped while the program ends (the map's, as its owner goes)
// still joins its helpers here, and the threads, waiting, end with the program.
Pool& pool()
{
    static Pool& the_pool = *new Pool;
    return the_pool;
}

void serve(Pool& p)
{
    platform::block_signals_in_this_thread();
    std::unique_lock<std::mutex> lock(p.mutex);
    for (;;) {
        if (p.queue.empty()) {
            p.work.wait(lock);
            continue;
        }
        QueuedJob job = std::move(p.queue.front());
        p.queue.pop_front();
        --p.idle;
        lock.unlock();
        job.run();
        job.run = nullptr;  // whatever the job holds goes before its caller hears it ended
        lock.lock();
        ++p.idle;
        // Under the lock: once the caller sees its count at 0 it may go, crew and all.
        if (--job.crew->running == 0)
            p.ended.notify_all();
    }
}

void make_thread(Pool& p)
{
    p.threads.emplace_back(serve, std::ref(p));
    ++p.idle;
}

}  // namespace

void start_helper_threads(std::size_t count)
{
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    try {
        while (p.threads.size() < count)
            make_thread(p);
    } catch (const std::system_error&) {
        // Fewer threads now; a scan makes its own when it needs them.
    }
}

void launch_helper(HelperCrew& crew, std::function<void()> job)
{
    Pool& p = pool();
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        // A thread more, unless an idle one will take the job.
        if (p.idle <= p.queue.size())
            make_thread(p);
        p.queue.push_back({&crew, std::move(job)});
        ++crew.running;
    }
    p.work.notify_one();
}

void join_helpers(HelperCrew& crew)
{
    Pool& p = pool();
    std::unique_lock<std::mutex> lock(p.mutex);
    p.ended.wait(lock, [&] { return crew.running == 0; });
}

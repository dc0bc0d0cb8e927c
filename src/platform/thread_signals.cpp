/*
 * Keeps signals off one helper thread.
 */
#include "platform/thread_signals.h"

#include <csignal>
#include <pthread.h>

namespace platform {

void block_signals_in_this_thread()
{
    sigset_t all;
    sigfillset(&all);
    // The previous mask is not saved.
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
}

}  // namespace platform

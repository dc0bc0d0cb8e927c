// Threads that help the main one (the search's read-ahead) take no signals: the
// terminal's handlers and the job-control stops stay with the main thread.
#pragma once

namespace platform {

// Blocks every signal that can be blocked, for the calling thread only.
void block_signals_in_this_thread();

}  // namespace platform

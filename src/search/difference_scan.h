// The scan of a compare: the run starts of the difference between the document (its
// changes laid over) and the compared file, forward or backward between two offsets,
// reading both files in large blocks on the search's threads (through BlockReader). It
// owns no screen and no keyboard: it tells the one who asked how far it got and asks it
// between blocks whether to stop. The runs end with FILE: a tail of FILE past OTHER's end
// is one run, a tail of OTHER past FILE's end none.
#pragma once
#include <cstdint>

class DifferenceReport {
public:
    // Every start between the first one asked for and position has been looked at.
    virtual void progress(std::uint64_t position) = 0;
    // Asked right after each progress: true stops the scan there.
    virtual bool stop() = 0;

protected:
    ~DifferenceReport() = default;
};

enum class RunOutcome { found, none, stopped };
struct RunFound {
    RunOutcome outcome = RunOutcome::none;
    std::uint64_t start = 0;
};

// The first run start in [from, to], looking forward.
RunFound find_run_forward(std::uint64_t from, std::uint64_t to, DifferenceReport& report);
// The last run start in [down_to, from], looking backward from from.
RunFound find_run_backward(std::uint64_t from, std::uint64_t down_to, DifferenceReport& report);

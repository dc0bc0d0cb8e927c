// The scan of a search: tests every start from a given one to the end of the file for a
// pattern, reading the file in large blocks with the change list laid over them. It owns
// no screen and no keyboard: it reports to the one who asked (how far it got, each match
// with the question whether to go on) and asks it between blocks whether to stop.
#pragma once
#include <cstddef>
#include <cstdint>

#include "search/matcher.h"

// The starts a block of the scan holds; its reads are this long and aligned to it.
inline constexpr std::size_t scan_block_starts = 256 * 1024;
// The end of the file while the scan has not met it yet.
inline constexpr std::uint64_t unknown_end = UINT64_MAX;

struct ScanSettings {
    // The threads a scan reads and matches on; 0: as many as help, up to 8, never more
    // than the cores.
    std::size_t threads = 0;
};

extern ScanSettings scan_settings;

// The threads a scan reads on, as the settings say.
std::size_t scan_threads();
// The threads that read ahead beside the loop's own, which hands the blocks on and
// answers Esc: one fewer than scan_threads() when they are set or the cores are few; with
// a core to spare, scan_threads() of them, so that as many threads read all the time.
std::size_t scan_helpers();

enum class ScanResult { finished, stopped };

enum class MatchAnswer {
    go_on,       // test the starts after this one
    stop,        // the scan ends here, stopped
    look_again,  // the bytes seem to have changed since they were read: read them again
};

// What the scan tells the one who started it. end is one past the file's last byte once
// the scan has met it (the read that came up short), else unknown_end.
class ScanReport {
public:
    // Every start below position is tested; called between blocks and once at the end.
    virtual void progress(std::uint64_t position, std::uint64_t end) = 0;
    // Asked right after each progress: true stops the scan there.
    virtual bool stop() = 0;
    // A match at start. After look_again the scan reads the block again and tests its
    // starts from this one on.
    virtual MatchAnswer match(std::uint64_t start, std::uint64_t end) = 0;
    // The starts the one who asked cares about, at most (the rest stop the scan as its
    // end would): blocks beyond them are read only when the scan gets there.
    virtual std::uint64_t last_start_wanted() const { return UINT64_MAX - 1; }
    virtual std::uint64_t first_start_wanted() const { return 0; }

protected:
    ~ScanReport() = default;
};

// Looks for matcher's pattern in the open file from the start from on. stopped when
// the report stopped it, finished past the last start.
ScanResult scan_file(const PatternMatcher& matcher, std::uint64_t from, ScanReport& report);
// The same toward the start of the file: every start below below, the nearest first.
// Between blocks position is the lowest start tested so far; the end is the file's end
// when a block met it.
ScanResult scan_file_backward(const PatternMatcher& matcher, std::uint64_t below, ScanReport& report);

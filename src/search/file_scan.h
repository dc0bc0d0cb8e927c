// The scan of a search run: tests every start from the one that search_window_offset and
// search_index name to the end of the file, reading the file in large blocks with the
// change list laid over them. Each match is shown as the window walk would show it (the
// window that tests its start becomes the page, the cursor on its first byte); the
// keyboard is polled every few milliseconds and the progress bar follows the window
// under scan.
#pragma once
#include <cstddef>
#include <cstdint>


// The starts a block of the scan holds; its reads are this long and aligned to it.
inline constexpr std::size_t scan_block_starts = 256 * 1024;

enum ScanResult : int { scan_finished = 0, scan_stopped = 1 };

// scan_stopped when Esc stopped it (during the scan or at a match), with the search state
// naming the first start not yet tested; scan_finished at the end of the file.
int scan_file();

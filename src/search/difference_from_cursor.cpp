#include "search/difference_from_cursor.h"

#include <algorithm>

#include "console/screen.h"
#include "document/document.h"
#include "search/difference_scan.h"
#include "search/progress.h"
#include "window/command_bar.h"
#include "window/geometry.h"
#include "window/page.h"

namespace {

// The bar counts the bytes of both legs together: the first from the cursor to the end
// (down to the start, backward), the second the rest.
class CompareReport final : public DifferenceReport {
public:
    CompareReport(bool backward, std::uint64_t total) : bar_(backward, total) {}

    void begin_leg(std::uint64_t from, std::uint64_t done_before) { bar_.begin_leg(from, done_before); }
    void progress(std::uint64_t position) override { bar_.show(position); }
    bool stop() override { return bar_.esc_typed(); }
    bool bar_shown() const { return bar_.shown(); }

private:
    LegProgress bar_;
};

CompareResult result_of(RunFound found, CompareOutcome when_found, std::uint64_t end)
{
    switch (found.outcome) {
    case RunOutcome::found: return {when_found, found.start, end};
    case RunOutcome::stopped: return {CompareOutcome::stopped, 0, end};
    case RunOutcome::none: break;
    }
    return {CompareOutcome::none, 0, end};
}

CompareResult find(bool backward, std::uint64_t cursor, std::uint64_t end, CompareReport& report)
{
    // Forward: the runs that start after the cursor, then those from the start to the
    // cursor; backward: those that start before the cursor, then from the end down to it.
    if (!backward) {
        report.begin_leg(cursor + 1, 0);
        RunFound first = find_run_forward(cursor + 1, end - 1, report);
        if (first.outcome != RunOutcome::none)
            return result_of(first, CompareOutcome::found, end);
        report.begin_leg(0, end - cursor - 1);
        return result_of(find_run_forward(0, cursor, report), CompareOutcome::wrapped, end);
    }
    if (cursor > 0) {
        report.begin_leg(cursor - 1, 0);
        RunFound first = find_run_backward(cursor - 1, 0, report);
        if (first.outcome != RunOutcome::none)
            return result_of(first, CompareOutcome::found, end);
    }
    report.begin_leg(end - 1, cursor);
    return result_of(find_run_backward(end - 1, cursor, report), CompareOutcome::wrapped, end);
}

}  // namespace

CompareResult find_difference_from_cursor(SearchDirection direction)
{
    int column = cursor_column();
    int row = cursor_row();
    std::uint64_t cursor = cursor_file_offset();
    std::uint64_t file_end = bytes_end();
    std::uint64_t end = std::max(file_end, cursor + 1);
    bool backward = direction == SearchDirection::backward;
    CompareReport report(backward, end);
    CompareResult result = find(backward, cursor, end, report);
    result.file_end = file_end;
    if (report.bar_shown()) {
        draw_command_bar();
        go_to(column, row);
    }
    return result;
}

#include "search/find_from_cursor.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "console/screen.h"
#include "search/file_scan.h"
#include "search/matcher.h"
#include "search/pattern_prompt.h"
#include "search/progress.h"
#include "search/search.h"
#include "window/command_bar.h"
#include "document/document.h"
#include "window/cursor.h"
#include "window/geometry.h"
#include "window/page.h"

namespace {

// One leg of the search: the starts from..to (to included) in the scan's direction. A
// match outside stops the scan as the end of the leg, as does a block past it.
struct Leg {
    std::uint64_t from = 0;
    std::uint64_t to = 0;
    std::uint64_t done_before = 0;  // bytes the legs before this one covered
};

class CursorReport final : public ScanReport {
public:
    CursorReport(SearchDirection direction, std::uint64_t total)
        : backward_(direction == SearchDirection::backward), bar_(backward_, total)
    {
    }

    void begin_leg(const Leg& leg)
    {
        leg_ = leg;
        leg_over_ = false;
        bar_.begin_leg(leg.from, leg.done_before);
    }

    void progress(std::uint64_t position, std::uint64_t) override
    {
        leg_over_ = backward_ ? position <= leg_.to : position > leg_.to;
        bar_.show(position);
    }

    bool stop() override
    {
        if (leg_over_)
            return true;
        stopped_ = bar_.esc_typed();
        return stopped_;
    }

    MatchAnswer match(std::uint64_t start, std::uint64_t) override
    {
        if (backward_ ? start >= leg_.to : start <= leg_.to) {
            found_ = true;
            found_at_ = start;
        }
        return MatchAnswer::stop;
    }

    std::uint64_t last_start_wanted() const override { return backward_ ? leg_.from : leg_.to; }
    std::uint64_t first_start_wanted() const override { return backward_ ? leg_.to : leg_.from; }

    bool found() const { return found_; }
    std::uint64_t found_at() const { return found_at_; }
    bool stopped() const { return stopped_; }
    bool bar_shown() const { return bar_.shown(); }

private:
    bool backward_;
    LegProgress bar_;
    Leg leg_;
    bool leg_over_ = false;
    bool stopped_ = false;
    bool found_ = false;
    std::uint64_t found_at_ = 0;
};

// Runs one leg; true when it settled the search (a match, or Esc).
bool run_leg(const PatternMatcher& matcher, CursorReport& report, const Leg& leg, bool backward)
{
    report.begin_leg(leg);
    if (backward)
        scan_file_backward(matcher, leg.from + 1, report);
    else
        scan_file(matcher, leg.from, report);
    return report.found() || report.stopped();
}

}  // namespace

FindResult find_from_cursor(SearchDirection direction)
{
    bool asked = search.last_pattern.length == 0;
    if (asked) {
        std::optional<Pattern> pattern = ask_pattern();
        if (!pattern)
            return {FindOutcome::stopped, 0};
        search.last_pattern = *pattern;
    }
    PatternMatcher matcher = make_matcher(search.last_pattern);
    CursorPlace place = cursor_place();
    std::uint64_t cursor = cursor_file_offset();
    std::uint64_t end = std::max(bytes_end(), cursor + 1);
    bool backward = direction == SearchDirection::backward;
    CursorReport report(direction, end);
    // Forward: after the cursor to the end, then from the start to the cursor itself;
    // backward: before the cursor down to the start, then from the end down to the cursor.
    Leg first = backward ? Leg{cursor - 1, 0, 0} : Leg{cursor + 1, end - 1, 0};
    Leg second = backward ? Leg{end - 1, cursor, cursor} : Leg{0, cursor, end - cursor - 1};
    FindResult result{FindOutcome::not_found, 0};
    if ((cursor > 0 || !backward) && run_leg(matcher, report, first, backward) && report.found())
        result = {FindOutcome::found, report.found_at()};
    else if (!report.stopped() && run_leg(matcher, report, second, backward) && report.found())
        result = {FindOutcome::wrapped, report.found_at()};
    if (report.stopped())
        result = {FindOutcome::stopped, 0};
    if (asked || report.bar_shown()) {
        draw_command_bar();
        put_cursor_back(place);
    }
    return result;
}

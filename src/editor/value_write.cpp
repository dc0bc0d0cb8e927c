#include "editor/value_write.h"

#include <span>

#include "editor/paste.h"
#include "editor/run_edit.h"
#include "entry/calculator.h"
#include "window/command_bar.h"
#include "window/compare_view.h"

namespace {

bool value_may_go_in() { return !refused_while_other_shows() && editing_on_or_say_so(); }

// Why the run refused the value, on the bar.
void show_value_refused(const RunResult& result)
{
    if (result.outcome == RunOutcome::list_full)
        show_bar_note(list_full_note(result, "The value").c_str());
    else
        show_bar_note(" The value runs past the end of the file.");
}

bool write_value(FileOffset offset, std::span<const std::uint8_t> bytes)
{
    RunResult result = write_bytes_shown(offset, bytes);
    if (result.outcome == RunOutcome::done)
        return true;
    show_value_refused(result);
    return false;
}

}  // namespace

void open_calculator()
{
    show_calculator(ValueWriter{value_may_go_in, write_value});
}

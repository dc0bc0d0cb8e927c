#include "editor/fill.h"

#include <optional>

#include "editor/paste.h"
#include "editor/run_edit.h"
#include "search/pattern_prompt.h"
#include "window/command_bar.h"
#include "window/selection.h"

void fill_selection()
{
    if (!editing_on_or_say_so())
        return;
    std::optional<ByteRange> range = selection_range();
    if (!range) {
        show_bar_note(" Nothing selected: Alt+K starts a selection.");
        return;
    }
    // A fill too large for the pending runs is refused before its pattern is asked.
    if (say_if_refused(run_fits(range->length()), "The fill"))
        return;
    std::optional<Pattern> pattern = ask_pattern({.title = "Fill", .case_question = false, .masks_taken = false});
    draw_command_bar();
    if (!pattern)
        return;
    auto source = [&](FileOffset at, std::span<std::uint8_t> out) {
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = pattern->bytes[(at + i) % pattern->length];
    };
    say_if_refused(write_run_shown(range->first, range->length(), source), "The fill");
}

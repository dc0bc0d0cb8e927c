#include "editor/fill.h"

#include <algorithm>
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
    // One pattern from its phase at the block's first byte, then the bytes written so far
    // copied after themselves, doubling each time: a 64 MiB fill at the speed of memcpy.
    auto source = [&](FileOffset at, std::span<std::uint8_t> out) {
        std::size_t seed = std::min<std::size_t>(out.size(), pattern->length);
        for (std::size_t i = 0; i < seed; ++i)
            out[i] = pattern->bytes[(at + i) % pattern->length];
        for (std::size_t done = seed; done < out.size();) {
            std::size_t copy = std::min(done / pattern->length * pattern->length, out.size() - done);
            std::copy_n(out.begin(), copy, out.begin() + static_cast<std::ptrdiff_t>(done));
            done += copy;
        }
    };
    say_if_refused(write_run_shown(range->first, range->length(), source), "The fill");
}

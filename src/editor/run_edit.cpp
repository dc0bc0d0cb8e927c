/*
 * Hands runs to the document's write functions and redraws the page only when the outcome is done.
 * Any other result goes back as it came, and the caller can pass it to say_if_refused, which puts
 * the wording on the command bar. Nothing is kept here between calls.
 */
#include "editor/run_edit.h"

#include <cinttypes>
#include <cstdio>

#include "window/command_bar.h"
#include "window/cursor.h"
#include "window/page.h"
#include "window/render.h"

namespace {

RunResult shown(RunResult result)
{
    if (result.outcome != RunOutcome::done)
        return result;
    // The base is passed back unchanged, so the page shows the new bytes without scrolling.
    show_page(page.page_base);
    refresh_cursor();
    return result;
}

}  // namespace

RunResult write_run_shown(FileOffset offset, FileOffset length, const RunSource& source)
{
    return shown(write_run(offset, length, source));
}

RunResult write_bytes_shown(FileOffset offset, std::span<const std::uint8_t> bytes)
{
    return shown(write_bytes(offset, bytes));
}

std::string run_refused_note(const RunResult& result, const char* what)
{
    // snprintf cuts a longer note to 159 characters and its ending zero.
    char text[160];
    switch (result.outcome) {
    case RunOutcome::done: return "";
    case RunOutcome::too_large:
        std::snprintf(text, sizeof text,
                      " That would make %" PRIu64 " MiB of pending runs; qob holds %" PRIu64 " MiB: save first.",
                      result.mebibytes_needed, run_bytes_limit / mebibyte);
        return text;
    case RunOutcome::past_end: std::snprintf(text, sizeof text, " %s runs past the end of the file.", what); return text;
    }
    return "";
}

bool say_if_refused(const RunResult& result, const char* what)
{
    if (result.outcome == RunOutcome::done)
        return false;
    show_bar_note(run_refused_note(result, what).c_str());
    return true;
}

#include "editor/run_edit.h"

#include <cinttypes>
#include <cstdio>

#include "window/cursor.h"
#include "window/page.h"
#include "window/render.h"

namespace {

RunResult shown(RunResult result)
{
    if (result.outcome != RunOutcome::done)
        return result;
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

std::string list_full_note(const RunResult& result, const char* what)
{
    char text[160];
    std::snprintf(text, sizeof text, " %s needs %" PRIu64 " entries; the change list has room for %" PRIu32 ".", what,
                  result.entries_needed, result.room);
    return text;
}

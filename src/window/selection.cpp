/*
 * Keeps the selection as file offsets, so it outlasts a change of page, and works out its range on
 * demand from the anchor and either the cursor or the fixed end. What the panes show is recorded
 * apart from it: render_page has note_selection_drawn store the part on the page, and
 * refresh_selection renders again only when the part there now differs.
 */
#include "window/selection.h"

#include <algorithm>
#include <string>

#include "window/cursor.h"
#include "window/page.h"
#include "window/render.h"

SelectionState selection;

namespace {

// The selected bytes that lie on the page, as the panes show them.
struct PageSpan {
    bool any = false;
    FileOffset first = 0;
    FileOffset last = 0;
};

PageSpan selected_on_page()
{
    std::optional<ByteRange> range = selection_range();
    // An empty page has no last byte, so page_last below could not be formed.
    if (!range || page.page_length == 0)
        return {};
    FileOffset page_last = page.page_base + static_cast<FileOffset>(page.page_length) - 1;
    if (range->last < page.page_base || range->first > page_last)
        return {};
    // A selection of 10 to 500 on a page of 320 to 639 gives 320 to 500.
    return {true, std::max(range->first, page.page_base), std::min(range->last, page_last)};
}

}  // namespace

void start_selection(FileOffset anchor)
{
    selection.active = true;
    selection.anchor = anchor;
    // end_selection leaves this flag as it was, so without the reset a new selection could take
    // the old fixed end.
    selection.fixed = false;
}

void fix_selection()
{
    if (!selection.active)
        return;
    selection.fixed = true;
    selection.fixed_end = cursor_file_offset();
}

void end_selection() { selection.active = false; }

bool selection_active() { return selection.active; }

bool selection_grows() { return selection.active && !selection.fixed; }

std::optional<ByteRange> selection_range()
{
    if (!selection.active)
        return std::nullopt;
    FileOffset end = selection.fixed ? selection.fixed_end : cursor_file_offset();
    // The cursor may stand before the anchor: anchor 40 and cursor 25 give 25 to 40, 16 bytes.
    return ByteRange{std::min(selection.anchor, end), std::max(selection.anchor, end)};
}

bool is_selected(FileOffset offset)
{
    std::optional<ByteRange> range = selection_range();
    return range && offset >= range->first && offset <= range->last;
}

std::string selected_count_text()
{
    std::optional<ByteRange> range = selection_range();
    if (!range)
        return {};
    FileOffset count = range->length();
    return ", " + std::to_string(count) + (count == 1 ? " byte selected" : " bytes selected");
}

void note_selection_drawn()
{
    PageSpan span = selected_on_page();
    selection.drawn = span.any;
    selection.drawn_first = span.first;
    selection.drawn_last = span.last;
}

void refresh_selection()
{
    PageSpan span = selected_on_page();
    if (span.any == selection.drawn &&
        (!span.any || (span.first == selection.drawn_first && span.last == selection.drawn_last)))
        return;
    // The render also records the new span, so the next call finds nothing to do. The highlight is
    // forgotten before refresh_cursor, which then draws the new one without removing the old.
    render_page();
    forget_highlight();
    refresh_cursor();
}

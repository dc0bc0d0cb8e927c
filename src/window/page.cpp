#include "window/page.h"

#include <algorithm>

#include "window/compare_view.h"

PageState page;

int page_lines()
{
    return compare_view.stacked ? (single_view_lines() - 1) / 2 : single_view_lines();
}

int context_lines() { return compare_view.stacked ? (page_lines() - 1) / 2 : 10; }

std::size_t read_at_cursor(std::uint8_t* bytes, std::size_t count)
{
    FileOffset offset = cursor_file_offset();
    return document.file_length > offset ? read_span(offset, bytes, count) : 0;
}

void load_page(FileOffset offset)
{
    // One read takes the page, the read-ahead byte that tells whether the file goes on,
    // and the few bytes a search compares beyond the page; the compared file's page is
    // read in the same pass.
    auto bytes = static_cast<std::size_t>(page_bytes());
    page.buffer.resize(bytes + page_lookahead);
    std::size_t n = read_span(offset, page.buffer.data(), page.buffer.size());
    page.page_base = offset;
    page.page_length = static_cast<int>(std::min(n, bytes));
    page.lookahead_length = static_cast<int>(n > bytes ? n - bytes : 0);
    page.at_eof = n <= bytes;
    load_other_page(offset);
}

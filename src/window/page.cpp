#include "window/page.h"

PageState page;

void load_page(FileOffset offset)
{
    // One read takes the page, the read-ahead byte that tells whether the file goes on,
    // and the few bytes a search compares beyond the page.
    std::size_t n = read_span(offset, page.buffer.data(), page.buffer.size());
    page.page_base = offset;
    page.page_length = static_cast<std::int16_t>(n < page_bytes ? n : page_bytes);
    page.lookahead_length = static_cast<std::int16_t>(n > page_bytes ? n - page_bytes : 0);
    page.at_eof = n <= page_bytes ? 1 : 0;
}

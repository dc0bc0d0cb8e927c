#include "window/compare_view.h"

#include "document/marks.h"
#include "document/other_file.h"
#include "window/selection.h"

CompareViewState compare_view;

void load_other_page(FileOffset base)
{
    if (!comparing()) {
        compare_view.other_length = 0;
        return;
    }
    compare_view.other_bytes.resize(static_cast<std::size_t>(page_bytes()));
    std::size_t n = read_other(base, compare_view.other_bytes.data(), compare_view.other_bytes.size());
    compare_view.other_length = static_cast<int>(n);
}

bool differs_at(int index, std::uint8_t value)
{
    if (!comparing() || index >= page.page_length)
        return false;
    return index >= compare_view.other_length || compare_view.other_bytes[index] != value;
}

TextAttr page_byte_look(int index, std::uint8_t value, bool changed)
{
    FileOffset offset = page.page_base + static_cast<FileOffset>(index);
    TextAttr look = byte_look(offset, changed);
    if ((look == attr_byte || look == attr_changed) && differs_at(index, value))
        return changed ? attr_changed_differs : attr_differs;
    // Every other look wins over a mark's: only a byte that would look unchanged shows it.
    return look == attr_byte && is_marked(offset) ? attr_marked : look;
}

TextAttr page_byte_look(int index)
{
    bool changed = change_at(page.page_base + static_cast<FileOffset>(index)) != nullptr;
    return page_byte_look(index, page.buffer[index], changed);
}

ShownByte shown_byte(int index)
{
    if (index >= page.page_length)
        return {true, 0};
    if (!compare_view.showing_other)
        return {false, page.buffer[index]};
    if (index >= compare_view.other_length)
        return {true, ' '};
    return {false, compare_view.other_bytes[index]};
}

#include "window/compare_view.h"

#include "document/other_file.h"
#include "window/selection.h"

CompareViewState compare_view;

void load_other_page(FileOffset base)
{
    compare_view.other_from = 0;
    if (!comparing()) {
        compare_view.other_length = 0;
        return;
    }
    compare_view.other_bytes.resize(static_cast<std::size_t>(page_bytes()));
    OtherMet met = read_other_met(base, compare_view.other_bytes.data(), compare_view.other_bytes.size());
    compare_view.other_from = static_cast<int>(met.from);
    compare_view.other_length = static_cast<int>(met.to);
}

bool differs_at(int index, std::uint8_t value)
{
    if (!comparing() || index >= page.page_length)
        return false;
    return !other_has(index) || compare_view.other_bytes[index] != value;
}

TextAttr page_byte_look(int index, std::uint8_t value, bool changed)
{
    TextAttr look = byte_look(page.page_base + static_cast<FileOffset>(index), changed);
    if ((look != attr_byte && look != attr_changed) || !differs_at(index, value))
        return look;  // selected, or the same as OTHER's
    return changed ? attr_changed_differs : attr_differs;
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
    if (!other_has(index))
        return {true, ' '};
    return {false, compare_view.other_bytes[index]};
}

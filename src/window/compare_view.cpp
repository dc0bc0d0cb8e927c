/*
 * Keeps the compared file's part of the current page and answers what each cell shows and how it
 * looks. load_other_page fills the shared state for one page base, and the other functions read it
 * together with the page, so both must be of the same base. The states of a byte are gathered as
 * bits first, and byte_look then turns them into a single look.
 */
#include "window/compare_view.h"

#include "document/marks.h"
#include "document/other_file.h"
#include "window/byte_classes.h"
#include "window/command_bar.h"
#include "window/selection.h"

CompareViewState compare_view;

void load_other_page(FileOffset base)
{
    // Without a comparison both ends become 0, an empty range, so other_has is false for every
    // index and the old bytes are not read.
    compare_view.other_from = 0;
    if (!comparing()) {
        compare_view.other_length = 0;
        return;
    }
    take_other_length();
    compare_view.other_bytes.resize(static_cast<std::size_t>(page_bytes()));
    OtherMet met = read_other_met(base, compare_view.other_bytes.data(), compare_view.other_bytes.size());
    compare_view.other_from = static_cast<int>(met.from);
    compare_view.other_length = static_cast<int>(met.to);
}

FileOffset shown_file_length() { return compare_view.showing_other ? other_file.length : document.file_length; }

bool differs_at(int index, std::uint8_t value)
{
    if (!comparing() || index >= page.page_length)
        return false;
    // The range is tested first, so a byte that OTHER lacks differs whatever its value: with OTHER
    // on indexes 16 to 199, index 5 and index 200 both differ.
    return !other_has(index) || compare_view.other_bytes[index] != value;
}

ByteStates page_byte_states(int index, std::uint8_t value, bool changed)
{
    if (index >= page.page_length)
        return state_none;
    ByteStates states = state_none;
    if (changed)
        states |= state_changed;
    // Independent of the change above: a changed byte that also differs carries both bits and gets
    // the look for the pair.
    if (differs_at(index, value))
        states |= state_differs;
    FileOffset offset = page.page_base + static_cast<FileOffset>(index);
    if (is_selected(offset))
        states |= state_selected;
    if (is_marked(offset))
        states |= state_marked;
    // The class follows the byte on view, not the value passed in: while OTHER shows, its byte
    // picks the class, though the bits above still speak of the document's byte. A blank cell gets
    // no class.
    if (byte_classes.on) {
        ShownByte shown = shown_byte(index);
        if (!shown.blank)
            states |= byte_class_state(shown.value);
    }
    return states;
}

ByteStates page_byte_states(int index)
{
    if (index >= page.page_length)
        return state_none;
    bool changed = byte_pending(page.page_base + static_cast<FileOffset>(index));
    return page_byte_states(index, page.buffer[index], changed);
}

TextAttr page_byte_look(int index, std::uint8_t value, bool changed)
{
    return byte_look(page_byte_states(index, value, changed));
}

TextAttr page_byte_look(int index) { return byte_look(page_byte_states(index)); }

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

bool refused_while_other_shows()
{
    if (!compare_view.showing_other)
        return false;
    show_bar_note(" Showing OTHER (Tab): editing is off.");
    return true;
}

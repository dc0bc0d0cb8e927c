// The change list and its offset index, and the edits that go through them.
#include "document/byte_setting.h"

namespace {

ChangeList& list() { return document.changes; }

Change* entry_of(FileOffset offset)
{
    auto at = first_change_from(offset);
    if (at == list().by_offset.end() || list().in_order[*at].offset != offset)
        return nullptr;
    return &list().in_order[*at];
}

Change& make_entry(FileOffset offset, std::uint8_t old_value)
{
    list().by_offset.insert(first_change_from(offset), static_cast<std::uint32_t>(list().in_order.size()));
    return list().in_order.emplace_back(Change{offset, old_value, old_value});
}

// Takes the entry out of the list order and the index; the entries after it move up.
void free_entry(const Change& entry)
{
    auto place = static_cast<std::uint32_t>(&entry - list().in_order.data());
    std::erase(list().by_offset, place);
    for (std::uint32_t& later : list().by_offset)
        if (later > place)
            --later;
    list().in_order.erase(list().in_order.begin() + place);
}

}  // namespace

std::vector<std::uint32_t>::const_iterator first_change_from(FileOffset offset)
{
    const ChangeList& changes = list();
    return std::lower_bound(changes.by_offset.begin(), changes.by_offset.end(), offset,
                            [&](std::uint32_t place, FileOffset at) { return changes.in_order[place].offset < at; });
}

void lay_changes_over(FileOffset offset, std::uint8_t* buffer, std::size_t count)
{
    for_each_change_in(offset, count, [&](const Change& change) { buffer[change.offset - offset] = change.new_value; });
}

const Change* change_at(FileOffset offset) { return entry_of(offset); }

std::span<const Change> changes_in_order() { return list().in_order; }

std::uint32_t change_count() { return static_cast<std::uint32_t>(list().in_order.size()); }

bool can_change(FileOffset offset) { return change_count() < change_limit || entry_of(offset) != nullptr; }

Change* set_byte(FileOffset offset, std::uint8_t shown, std::uint8_t value, bool free_when_old)
{
    Change* entry = entry_of(offset);
    if (entry == nullptr && value == shown && free_when_old)
        return nullptr;
    if (entry == nullptr)
        entry = &make_entry(offset, shown);
    entry->new_value = value;
    if (free_when_old && entry->new_value == entry->old_value) {
        free_entry(*entry);
        return nullptr;
    }
    return entry;
}

void free_if_unchanged(FileOffset offset)
{
    const Change* entry = entry_of(offset);
    if (entry != nullptr && entry->new_value == entry->old_value)
        free_entry(*entry);
}

EditResult apply_edit(FileOffset offset, std::uint8_t shown, std::uint8_t value)
{
    if (!can_change(offset))
        return {};
    EditEffect effect = entry_of(offset) == nullptr ? EditEffect::made_entry : EditEffect::updated_entry;
    // The entry stays until finish_step judges the byte: a high digit alone keeps it.
    Change entry = *set_byte(offset, shown, value, false);
    log_edit(offset, shown, value);
    return {effect, entry};
}

void changes_saved()
{
    list() = {};
    ++document.saves;
}

void discard_all_changes()
{
    if (change_count() == 0)
        return;
    start_step();
    for (const Change& change : list().in_order)
        log_edit(change.offset, change.new_value, change.old_value, record_whole_list);
    list() = {};
}

// The change list and its offset index, and the edits that go through them.
#include "document/byte_setting.h"
#include "platform/file.h"

namespace {

ChangeList& list() { return document.changes; }

// The search gives the first entry at or after offset, so the offset must still be compared. The
// pointer holds only until an entry is made or freed, as both can move the vector's elements.
Change* entry_of(FileOffset offset)
{
    auto at = first_change_from(offset);
    if (at == list().by_offset.end() || list().in_order[*at].offset != offset)
        return nullptr;
    return &list().in_order[*at];
}

Change& make_entry(FileOffset offset, std::uint8_t old_value)
{
    // The index goes first: the list's size before the append is the place the new entry will get.
    list().by_offset.insert(first_change_from(offset), static_cast<std::uint32_t>(list().in_order.size()));
    return list().in_order.emplace_back(Change{offset, old_value, old_value});
}

// Takes the entry out of the list order and the index; the entries after it move up.
void free_entry(const Change& entry)
{
    auto place = static_cast<std::uint32_t>(&entry - list().in_order.data());
    std::erase(list().by_offset, place);
    // The index stores places, so those behind the gap must follow the shift: freeing place 0
    // turns {2, 0, 1} into {1, 0}. The offset order is unaffected.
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
    // No entry lies inside a run, so the order of the two doesn't matter.
    lay_runs_over(offset, buffer, count);
    for_each_change_in(offset, count, [&](const Change& change) { buffer[change.offset - offset] = change.new_value; });
}

const Change* change_at(FileOffset offset) { return entry_of(offset); }

std::span<const Change> changes_in_order() { return list().in_order; }

std::uint32_t change_count() { return static_cast<std::uint32_t>(list().in_order.size()); }

bool needs_entry(FileOffset offset) { return entry_of(offset) == nullptr && newest_run_at(offset) == nullptr; }

bool can_change(FileOffset offset) { return change_count() < change_limit || !needs_entry(offset); }

std::vector<Change> take_entries_in(FileOffset offset, FileOffset end)
{
    // In list order, so that giving them back keeps their order among themselves.
    std::vector<Change> taken;
    for (const Change& change : list().in_order)
        if (change.offset >= offset && change.offset < end)
            taken.push_back(change);
    for (const Change& change : taken)
        free_entry(*entry_of(change.offset));
    return taken;
}

void give_back_entries(const std::vector<Change>& entries)
{
    for (const Change& change : entries)
        set_byte(change.offset, change.old_value, change.new_value, false);
}

// The value shown becomes the old value only when an entry is made; an existing entry keeps its
// own. A byte of 41 set to 42 gets an entry, and setting it to 41 again frees that entry if
// free_when_old is set.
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
    if (Run* run = newest_run_at(offset)) {
        set_run_byte(*run, offset, value);
        log_edit(offset, shown, value);
        return {EditEffect::in_run, *pending_change_at(offset)};
    }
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
    forget_runs();
    ++document.saves;
}

namespace {

void discard_entries()
{
    for (const Change& change : list().in_order)
        log_edit(change.offset, change.new_value, change.old_value, record_whole_list);
    list() = {};
}

// The file's own bytes under a run, as a discard leaves them.
std::shared_ptr<RunBytes> file_bytes_under(const Run& run)
{
    auto bytes = std::make_shared<RunBytes>(*run.covered);
    platform::Result<std::size_t> read = platform::read_at(document.file_handle, run.offset, bytes->data(), bytes->size());
    (void)read;  // bytes the file no longer gives keep the values the run covered
    return bytes;
}

}  // namespace

void discard_all_changes()
{
    if (!changes_pending())
        return;
    start_step();
    // The entries first, then the runs, newest first, each giving back the entries it
    // took over, and those last: taking the step back makes the runs again oldest first
    // over the entries they had taken.
    discard_entries();
    while (run_count() != 0) {
        const Run& run = document.runs.in_order.back();
        log_run_step(RunStep{run.offset, run.bytes, file_bytes_under(run), run.id, false}, record_whole_list);
        remove_run(run.id);
    }
    discard_entries();
}

// The change list and its offset index, and the edits that go through them.
#include "document/document.h"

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

void log_edit(FileOffset offset, std::uint8_t before, std::uint8_t after)
{
    EditLog& log = document.log;
    // The low digit of a byte whose high digit opened the step completes the same record.
    if (!log.step_pending && log.done != 0) {
        LogRecord& last = log.records[log.done - 1];
        if ((last.offset_and_start & ~step_start_bit) == offset) {
            last.after = after;
            return;
        }
    }
    std::uint64_t start = log.step_pending ? step_start_bit : 0;
    log.records.push_back(LogRecord{offset | start, before, after});
    ++log.done;
    log.step_pending = false;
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

void start_step()
{
    EditLog& log = document.log;
    // A new edit drops what could have been redone.
    log.records.resize(log.done);
    log.step_pending = true;
}

EditResult apply_edit(FileOffset offset, std::uint8_t shown, std::uint8_t value)
{
    Change* entry = entry_of(offset);
    EditEffect effect = EditEffect::updated_entry;
    if (entry == nullptr) {
        if (change_count() >= change_limit)
            return {};
        entry = &make_entry(offset, shown);
        effect = EditEffect::made_entry;
    }
    entry->new_value = value;
    log_edit(offset, shown, value);
    return {effect, *entry};
}

void changes_saved() { list() = {}; }

void discard_all_changes() { list() = {}; }

// Steps of the edit log: recording them, judging a finished one, taking them back and
// doing them again.
#include <algorithm>

#include "document/byte_setting.h"

namespace {

EditLog& log() { return document.log; }

bool starts_step(const LogRecord& record) { return (record.flags & record_starts_step) != 0; }

// The oldest steps go until the log has room for a record. Done only before a step
// starts, so that no step is ever dropped while it grows; the log runs past its limit by
// at most the records of one step.
void drop_oldest_steps()
{
    std::deque<LogRecord>& records = log().records;
    while (records.size() >= log().record_limit && !records.empty()) {
        do {
            records.pop_front();
            --log().done;
        } while (!records.empty() && !starts_step(records.front()));
        log().oldest_dropped = true;
    }
}

// The records [first, end) of a step.
struct StepSpan {
    std::size_t first = 0;
    std::size_t end = 0;
};

StepSpan newest_done_step()
{
    StepSpan step{log().done, log().done};
    while (step.first > 0 && !starts_step(log().records[--step.first])) {
    }
    return step;
}

StepSpan oldest_undone_step()
{
    StepSpan step{log().done, log().done};
    while (step.end < log().records.size() && (step.end == step.first || !starts_step(log().records[step.end])))
        ++step.end;
    return step;
}

// The value the byte at offset shows now: its entry's, or the file's as it is now, which
// another program may have written since the step was logged; the logged value when
// the file has no byte there.
std::uint8_t shown_now(FileOffset offset, std::uint8_t logged)
{
    if (const Change* entry = change_at(offset))
        return entry->new_value;
    std::uint8_t byte = 0;
    return read_span(offset, &byte, 1) == 1 ? byte : logged;
}

// The entries the step needs that the list doesn't hold yet: bytes that go to a value
// other than the one they show and have no entry.
std::uint32_t entries_needed(StepSpan step, bool backward)
{
    std::uint32_t needed = 0;
    for (std::size_t i = step.first; i < step.end; ++i) {
        const LogRecord& record = log().records[i];
        std::uint8_t target = backward ? record.before : record.after;
        if (change_at(record.offset) == nullptr && target != shown_now(record.offset, backward ? record.after : record.before))
            ++needed;
    }
    return needed;
}

// Puts each byte of the step to its value before it (backward) or after it. The bytes
// go in the order they were logged, so a discard taken back lists its entries again in
// their old order.
StepResult replay(StepSpan step, bool backward)
{
    if (step.first == step.end)
        return {};
    if (change_count() + entries_needed(step, backward) > change_limit)
        return {StepOutcome::list_full};
    for (std::size_t i = step.first; i < step.end; ++i) {
        const LogRecord& record = log().records[i];
        std::uint8_t target = backward ? record.before : record.after;
        set_byte(record.offset, shown_now(record.offset, backward ? record.after : record.before), target, true);
    }
    log().done = backward ? step.first : step.end;
    const LogRecord& first = log().records[step.first];
    return {StepOutcome::done, first.offset, (first.flags & record_whole_list) != 0};
}

}  // namespace

void log_edit(FileOffset offset, std::uint8_t before, std::uint8_t after, std::uint8_t flags)
{
    std::deque<LogRecord>& records = log().records;
    if (!log().step_pending && log().done != 0 && records[log().done - 1].offset == offset) {
        records[log().done - 1].after = after;
        return;
    }
    if (log().step_pending)
        flags |= record_starts_step;
    records.push_back(LogRecord{offset, before, after, flags});
    log().done = records.size();
    log().step_pending = false;
}

void start_step()
{
    log().records.resize(log().done);
    drop_oldest_steps();
    log().step_pending = true;
}

void finish_step()
{
    if (log().step_pending)
        return;
    StepSpan step = newest_done_step();
    std::deque<LogRecord>& records = log().records;
    for (std::size_t i = step.first; i < step.end; ++i)
        free_if_unchanged(records[i].offset);
    std::uint8_t start_flags = records[step.first].flags;
    auto kept = std::remove_if(records.begin() + static_cast<std::ptrdiff_t>(step.first), records.end(),
                               [](const LogRecord& record) { return record.before == record.after; });
    records.erase(kept, records.end());
    log().done = records.size();
    if (records.size() > step.first)
        records[step.first].flags = start_flags;
    else
        log().step_pending = true;  // nothing left of it: a later byte starts it again
}

StepResult undo_step() { return replay(newest_done_step(), true); }

StepResult redo_step() { return replay(oldest_undone_step(), false); }

bool tell_oldest_dropped()
{
    if (!log().oldest_dropped || log().drop_told)
        return false;
    log().drop_told = true;
    return true;
}

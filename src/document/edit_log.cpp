// Steps of the edit log: recording them, judging a finished one, taking them back and
// doing them again.
#include <algorithm>
#include <vector>

#include "document/byte_setting.h"

namespace {

EditLog& log() { return document.log; }

bool starts_step(const LogRecord& record) { return (record.flags & record_starts_step) != 0; }

bool is_run(const LogRecord& record) { return (record.flags & record_run) != 0; }

// The run step a record names. The record is packed, so its number is copied out first.
RunStep& step_of(const LogRecord& record)
{
    std::uint64_t number = record.offset;
    return log().run_steps.at(number);
}

std::uint64_t step_bytes(const RunStep& step) { return step.before->size() + step.after->size(); }

// A record leaves the log: a run step's goes with it.
void forget(const LogRecord& record)
{
    if (!is_run(record))
        return;
    std::uint64_t number = record.offset;
    auto step = log().run_steps.find(number);
    log().run_step_bytes -= step_bytes(step->second);
    log().run_steps.erase(step);
}

bool log_full()
{
    return log().records.size() >= log().record_limit || log().run_step_bytes > run_step_byte_limit;
}

// The oldest steps go until the log has room for a record and its run steps hold no
// more than their limit. Done only before a step starts, so that no step is ever dropped
// while it grows; the log runs past its limit by at most one step.
void drop_oldest_steps()
{
    std::deque<LogRecord>& records = log().records;
    while (log_full() && !records.empty()) {
        do {
            forget(records.front());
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
        if (is_run(record) || !needs_entry(record.offset))
            continue;
        std::uint8_t target = backward ? record.before : record.after;
        if (target != shown_now(record.offset, backward ? record.after : record.before))
            ++needed;
    }
    return needed;
}

// Whether going toward a side removes the run the step made last: it is still pending
// and shows the other side. Otherwise the step makes a run of the side it goes to.
bool removes_its_run(const RunStep& step, bool toward_after)
{
    if (step.made_run == 0 || step.made_after == toward_after)
        return false;
    auto pending = runs_in_order();
    return std::any_of(pending.begin(), pending.end(), [&](const Run& run) { return run.id == step.made_run; });
}

// The bytes the step's runs would add to the pending runs.
std::uint64_t run_bytes_made(StepSpan step, bool backward)
{
    std::uint64_t made = 0;
    for (std::size_t i = step.first; i < step.end; ++i) {
        const LogRecord& record = log().records[i];
        if (!is_run(record))
            continue;
        const RunStep& run = step_of(record);
        if (!removes_its_run(run, !backward))
            made += run.after->size();
    }
    return made;
}

void replay_run(RunStep& step, bool toward_after)
{
    if (removes_its_run(step, toward_after)) {
        remove_run(step.made_run);
        step.made_run = 0;
        return;
    }
    step.made_run = toward_after ? add_run(step.offset, step.after, step.before) : add_run(step.offset, step.before, step.after);
    step.made_after = toward_after;
}

// A byte inside a pending run changes the run's byte; any other gets or leaves an entry.
void replay_byte(const LogRecord& record, bool backward)
{
    std::uint8_t target = backward ? record.before : record.after;
    if (Run* run = newest_run_at(record.offset)) {
        set_run_byte(*run, record.offset, target);
        return;
    }
    set_byte(record.offset, shown_now(record.offset, backward ? record.after : record.before), target, true);
}

void replay_record(std::size_t i, bool backward)
{
    const LogRecord& record = log().records[i];
    if (is_run(record))
        replay_run(step_of(record), !backward);
    else
        replay_byte(record, backward);
}

// Puts each byte of the step to its value before it (backward) or after it. The step's
// records fall in stretches of bytes and stretches of runs, which a step taken back goes
// through from the last to the first, as it undoes what was done in order; the bytes of a
// stretch go in the order they were logged, so a discard taken back lists its entries
// again in their old order.
StepResult replay(StepSpan step, bool backward)
{
    if (step.first == step.end)
        return {};
    if (change_count() + entries_needed(step, backward) > change_limit)
        return {StepOutcome::list_full};
    std::uint64_t made = run_bytes_made(step, backward);
    if (made > run_bytes_limit - std::min(run_bytes(), run_bytes_limit))
        return {StepOutcome::too_large, 0, false, run_mebibytes_with(made)};
    std::vector<StepSpan> stretches;
    for (std::size_t i = step.first; i < step.end; ++i) {
        if (stretches.empty() || is_run(log().records[i]) != is_run(log().records[stretches.back().first]))
            stretches.push_back({i, i});
        stretches.back().end = i + 1;
    }
    if (backward)
        std::reverse(stretches.begin(), stretches.end());
    for (StepSpan stretch : stretches) {
        bool runs_backward = backward && is_run(log().records[stretch.first]);
        for (std::size_t n = 0; n < stretch.end - stretch.first; ++n)
            replay_record(runs_backward ? stretch.end - 1 - n : stretch.first + n, backward);
    }
    log().done = backward ? step.first : step.end;
    const LogRecord& first = log().records[step.first];
    FileOffset offset = is_run(first) ? step_of(first).offset : first.offset;
    return {StepOutcome::done, offset, (first.flags & record_whole_list) != 0};
}

}  // namespace

void log_edit(FileOffset offset, std::uint8_t before, std::uint8_t after, std::uint8_t flags)
{
    std::deque<LogRecord>& records = log().records;
    if (!log().step_pending && log().done != 0 && !is_run(records[log().done - 1]) &&
        records[log().done - 1].offset == offset) {
        records[log().done - 1].after = after;
        return;
    }
    if (log().step_pending)
        flags |= record_starts_step;
    records.push_back(LogRecord{offset, before, after, flags});
    log().done = records.size();
    log().step_pending = false;
}

void log_run_step(RunStep step, std::uint8_t flags)
{
    std::uint64_t number = log().next_run_step++;
    log().run_step_bytes += step_bytes(step);
    log().run_steps.emplace(number, std::move(step));
    if (log().step_pending)
        flags |= record_starts_step;
    log().records.push_back(LogRecord{number, 0, 0, static_cast<std::uint8_t>(flags | record_run)});
    log().done = log().records.size();
    log().step_pending = false;
}

void start_step()
{
    for (std::size_t i = log().done; i < log().records.size(); ++i)
        forget(log().records[i]);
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
        if (!is_run(records[i]))
            free_if_unchanged(records[i].offset);
    std::uint8_t start_flags = records[step.first].flags;
    auto kept = std::remove_if(records.begin() + static_cast<std::ptrdiff_t>(step.first), records.end(),
                               [](const LogRecord& record) { return !is_run(record) && record.before == record.after; });
    records.erase(kept, records.end());
    log().done = records.size();
    if (records.size() > step.first)
        records[step.first].flags |= static_cast<std::uint8_t>(start_flags & ~record_run);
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

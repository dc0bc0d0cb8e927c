// The pending runs: laid over every read, looked up byte by byte for the look and the
// status, made and removed by the steps of the edit log.
#include <algorithm>

#include "document/byte_setting.h"

namespace {

RunList& runs() { return document.runs; }

// The part of the run that lies in [offset, offset + count), as indexes into the run.
struct Overlap {
    // Both stay 0 when nothing overlaps, so a loop or copy from one to the other does nothing.
    FileOffset from = 0;
    FileOffset to = 0;
};

Overlap overlap(const Run& run, FileOffset offset, FileOffset count)
{
    FileOffset from = std::max(run.offset, offset);
    FileOffset to = std::min(run.end(), offset + count);
    if (from >= to)
        return {};
    // A run over 100 to 149, asked for 20 bytes from 140, gives the indexes 40 to 50.
    return {from - run.offset, to - run.offset};
}

// The places in in_order of the runs that lie over any of the count bytes from offset,
// oldest first.
std::vector<std::uint32_t> runs_over(FileOffset offset, FileOffset count)
{
    const RunList& list = runs();
    // Cut at the largest offset, as a sum that wrapped round would end the search at once.
    FileOffset end = count > UINT64_MAX - offset ? UINT64_MAX : offset + count;
    // The runs' own ends are in no order, but the furthest end so far never falls, so it can be
    // searched by halves. Runs over [0, 100), [10, 20) and [50, 60) have 100, 100, 100 here; for
    // offset 55 the search begins at the first, which does hold it.
    auto first = std::partition_point(list.end_so_far.begin(), list.end_so_far.end(),
                                      [&](FileOffset run_end) { return run_end <= offset; });
    std::vector<std::uint32_t> found;
    for (auto at = static_cast<std::size_t>(first - list.end_so_far.begin()); at < list.by_offset.size(); ++at) {
        const Run& run = list.in_order[list.by_offset[at]];
        // The runs come by rising start, so none after this one can reach into the range.
        if (run.offset >= end)
            break;
        // Still needed after the search: the furthest end may belong to an earlier run, as with
        // [10, 20) in the case above, which ends before 55.
        if (run.end() > offset)
            found.push_back(list.by_offset[at]);
    }
    // Found by start, but wanted by age: a place in in_order is lower the earlier the run was
    // added, so sorting the places puts the newest last.
    std::sort(found.begin(), found.end());
    return found;
}

// Must follow every run added to or taken from in_order. by_offset holds places in that vector,
// and an erased run moves all later places down by one.
void index_runs()
{
    RunList& list = runs();
    list.by_offset.resize(list.in_order.size());
    for (std::uint32_t i = 0; i < list.by_offset.size(); ++i)
        list.by_offset[i] = i;
    std::stable_sort(list.by_offset.begin(), list.by_offset.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return list.in_order[a].offset < list.in_order[b].offset; });
    list.end_so_far.clear();
    FileOffset furthest = 0;
    for (std::uint32_t place : list.by_offset) {
        furthest = std::max(furthest, list.in_order[place].end());
        list.end_so_far.push_back(furthest);
    }
}

}  // namespace

// The pointer leads into in_order, so adding or removing a run can leave it dangling.
Run* newest_run_at(FileOffset offset)
{
    std::vector<std::uint32_t> over = runs_over(offset, 1);
    return over.empty() ? nullptr : &runs().in_order[over.back()];
}

void forget_runs()
{
    // The single changes the runs had taken go with them and are not given back. next_id runs on,
    // so the id of a forgotten run is not handed out again.
    runs().in_order.clear();
    runs().total = 0;
    index_runs();
}

std::uint64_t add_run(FileOffset offset, std::shared_ptr<RunBytes> bytes,
                      std::shared_ptr<const RunBytes> covered)
{
    Run run{runs().next_id++, offset, std::move(bytes), std::move(covered), {}};
    // The single changes under the new run leave the change list and are kept in the run for
    // remove_run. Left there they would hide the run, as pending_change_at asks the change list
    // first.
    run.taken = take_entries_in(run.offset, run.end());
    runs().total += run.length();
    runs().in_order.push_back(std::move(run));
    index_runs();
    return runs().in_order.back().id;
}

bool remove_run(std::uint64_t id)
{
    auto& list = runs().in_order;
    auto run = std::find_if(list.begin(), list.end(), [&](const Run& r) { return r.id == id; });
    if (run == list.end())
        return false;
    // Moved out before the erase, which destroys the run; its length is taken from the total
    // before that for the same reason.
    std::vector<Change> taken = std::move(run->taken);
    runs().total -= run->length();
    list.erase(run);
    index_runs();
    // Given back last, when the run is out of the list and the index and no lookup finds it any
    // more.
    give_back_entries(taken);
    return true;
}

// The offset must lie in the run, as the index is not checked. The run keeps its place and length,
// so neither the index nor the total needs renewing.
void set_run_byte(Run& run, FileOffset offset, std::uint8_t value)
{
    // The bytes stay shared with the log's step until the first typed byte: the step
    // keeps the run's bytes as the command gave them.
    if (run.bytes.use_count() > 1)
        run.bytes = std::make_shared<RunBytes>(*run.bytes);
    (*run.bytes)[offset - run.offset] = value;
}

void lay_runs_over(FileOffset offset, std::uint8_t* buffer, std::size_t count)
{
    // Oldest first, so that where runs overlap the newer bytes are copied over the older. With a
    // run over [0, 10) and a newer one over [5, 8), bytes 5 to 7 end as the newer one's.
    for (std::uint32_t place : runs_over(offset, count)) {
        const Run& run = runs().in_order[place];
        Overlap part = overlap(run, offset, count);
        std::copy(run.bytes->begin() + static_cast<std::ptrdiff_t>(part.from),
                  run.bytes->begin() + static_cast<std::ptrdiff_t>(part.to), buffer + (run.offset + part.from - offset));
    }
}

std::span<const Run> runs_in_order() { return runs().in_order; }

std::uint32_t run_count() { return static_cast<std::uint32_t>(runs().in_order.size()); }

FileOffset run_bytes() { return runs().total; }

bool changes_pending() { return change_count() != 0 || run_count() != 0; }

bool byte_pending(FileOffset offset) { return change_at(offset) != nullptr || newest_run_at(offset) != nullptr; }

std::optional<Change> pending_change_at(FileOffset offset)
{
    if (const Change* entry = change_at(offset))
        return *entry;
    const Run* run = newest_run_at(offset);
    if (run == nullptr)
        return std::nullopt;
    std::size_t at = static_cast<std::size_t>(offset - run->offset);
    // The covered bytes are indexed like the run's own, so they must be as many: offset 105 in a
    // run from 100 reads index 5 of both.
    return Change{offset, (*run->covered)[at], (*run->bytes)[at]};
}

// Entry i of marks stands for offset + i, and its size sets the range. Entries are only set, never
// cleared, so the caller's earlier ones stay.
void mark_pending(FileOffset offset, std::vector<bool>& marks)
{
    for_each_change_in(offset, marks.size(), [&](const Change& change) { marks[change.offset - offset] = true; });
    for (std::uint32_t place : runs_over(offset, marks.size())) {
        const Run& run = runs().in_order[place];
        Overlap part = overlap(run, offset, marks.size());
        for (FileOffset i = part.from; i < part.to; ++i)
            marks[run.offset + i - offset] = true;
    }
}

FileOffset next_pending_from(FileOffset offset)
{
    auto at = first_change_from(offset);
    FileOffset next = at == document.changes.by_offset.end() ? UINT64_MAX : document.changes.in_order[*at].offset;
    for (const Run& run : runs().in_order) {
        if (run.end() <= offset)
            continue;
        // A run that began earlier but reaches past offset counts from offset itself: from 50, a
        // run over [40, 60) gives 50 and one over [70, 80) gives 70. UINT64_MAX is left when
        // nothing is pending from there on.
        next = std::min(next, std::max(run.offset, offset));
    }
    return next;
}

std::uint64_t run_mebibytes_with(FileOffset bytes)
{
    FileOffset total = bytes > UINT64_MAX - run_bytes() ? UINT64_MAX : run_bytes() + bytes;
    // Rounds up without adding to the total first, which could overflow: one byte over 1 MiB gives
    // 2, and 0 stays 0.
    return total / mebibyte + (total % mebibyte != 0 ? 1 : 0);
}

std::vector<OffsetSpan> run_coverage()
{
    std::vector<OffsetSpan> spans;
    for (const Run& run : runs().in_order)
        spans.push_back({run.offset, run.end()});
    std::sort(spans.begin(), spans.end(), [](const OffsetSpan& a, const OffsetSpan& b) { return a.from < b.from; });
    std::vector<OffsetSpan> merged;
    for (const OffsetSpan& span : spans) {
        // Spans that only touch are joined too, so [0, 10) and [10, 20) become [0, 20). The larger
        // end is kept because a span may lie wholly inside the one before: [20, 30) must not
        // shorten [0, 100).
        if (!merged.empty() && span.from <= merged.back().to)
            merged.back().to = std::max(merged.back().to, span.to);
        else
            merged.push_back(span);
    }
    return merged;
}

// Gives the run's own memory in place of a copy, so it holds only while the run keeps that buffer;
// set_run_byte may move the run to another. Single changes are not looked at here.
const std::uint8_t* sole_run_bytes(FileOffset offset, std::size_t count)
{
    std::vector<std::uint32_t> over = runs_over(offset, count);
    // Two runs over the range give nullptr even when the newer covers it all, since only the
    // number of runs is looked at.
    if (over.size() != 1)
        return nullptr;
    const Run& run = runs().in_order[over[0]];
    if (run.offset > offset || run.end() < offset + count)
        return nullptr;
    return run.bytes->data() + (offset - run.offset);
}

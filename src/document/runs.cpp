// The pending runs: laid over every read, looked up byte by byte for the look and the
// status, made and removed by the steps of the edit log.
#include <algorithm>

#include "document/byte_setting.h"

namespace {

RunList& runs() { return document.runs; }

// The part of the run that lies in [offset, offset + count), as indexes into the run.
struct Overlap {
    FileOffset from = 0;
    FileOffset to = 0;
};

Overlap overlap(const Run& run, FileOffset offset, FileOffset count)
{
    FileOffset from = std::max(run.offset, offset);
    FileOffset to = std::min(run.end(), offset + count);
    if (from >= to)
        return {};
    return {from - run.offset, to - run.offset};
}

}  // namespace

Run* newest_run_at(FileOffset offset)
{
    for (auto run = runs().in_order.rbegin(); run != runs().in_order.rend(); ++run)
        if (offset >= run->offset && offset - run->offset < run->length())
            return &*run;
    return nullptr;
}

std::uint64_t add_run(FileOffset offset, std::shared_ptr<std::vector<std::uint8_t>> bytes,
                      std::shared_ptr<const std::vector<std::uint8_t>> covered)
{
    Run run{runs().next_id++, offset, std::move(bytes), std::move(covered), {}};
    run.taken = take_entries_in(run.offset, run.end());
    runs().total += run.length();
    runs().in_order.push_back(std::move(run));
    return runs().in_order.back().id;
}

bool remove_run(std::uint64_t id)
{
    auto& list = runs().in_order;
    auto run = std::find_if(list.begin(), list.end(), [&](const Run& r) { return r.id == id; });
    if (run == list.end())
        return false;
    std::vector<Change> taken = std::move(run->taken);
    runs().total -= run->length();
    list.erase(run);
    give_back_entries(taken);
    return true;
}

void set_run_byte(Run& run, FileOffset offset, std::uint8_t value)
{
    // The bytes stay shared with the log's step until the first typed byte: the step
    // keeps the run's bytes as the command gave them.
    if (run.bytes.use_count() > 1)
        run.bytes = std::make_shared<std::vector<std::uint8_t>>(*run.bytes);
    (*run.bytes)[offset - run.offset] = value;
}

void lay_runs_over(FileOffset offset, std::uint8_t* buffer, std::size_t count)
{
    for (const Run& run : runs().in_order) {
        Overlap part = overlap(run, offset, count);
        if (part.from == part.to)
            continue;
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
    return Change{offset, (*run->covered)[at], (*run->bytes)[at]};
}

void mark_pending(FileOffset offset, std::vector<bool>& marks)
{
    for_each_change_in(offset, marks.size(), [&](const Change& change) { marks[change.offset - offset] = true; });
    for (const Run& run : runs().in_order) {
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
        next = std::min(next, std::max(run.offset, offset));
    }
    return next;
}

std::uint64_t run_mebibytes_with(FileOffset bytes)
{
    FileOffset total = bytes > UINT64_MAX - run_bytes() ? UINT64_MAX : run_bytes() + bytes;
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
        if (!merged.empty() && span.from <= merged.back().to)
            merged.back().to = std::max(merged.back().to, span.to);
        else
            merged.push_back(span);
    }
    return merged;
}

#include "editor/compare.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/other_file.h"
#include "editor/edit.h"
#include "editor/paste.h"
#include "editor/run_edit.h"
#include "editor/startup.h"
#include "entry/goto.h"
#include "search/difference_from_cursor.h"
#include "search/progress.h"
#include "window/command_bar.h"
#include "window/compare_view.h"
#include "window/cursor.h"
#include "window/offset_text.h"
#include "window/edit_state.h"
#include "window/page.h"
#include "window/render.h"
#include "window/selection.h"

namespace {

constexpr char nothing_to_compare[] = " Nothing to compare: qob -d FILE OTHER compares FILE with OTHER.";
constexpr char other_ends_note[] = " OTHER ends before the cursor: nothing to take.";
constexpr char other_starts_note[] = " OTHER starts after the cursor: nothing to take.";
constexpr char none_selected_note[] = " OTHER has no bytes at the selection: nothing to take.";

// Whether FILE's byte at offset meets a byte OTHER gives, under the shift; OTHER's
// length may be no count of its bytes.
bool other_has_byte(FileOffset offset)
{
    std::uint8_t byte = 0;
    OtherMet met = read_other_met(offset, &byte, 1);
    return met.from < met.to;
}

void move_to_difference(SearchDirection direction)
{
    if (!compared_or_say_so())
        return;
    take_other_length_shown();
    CompareResult result = find_difference_from_cursor(direction);
    if (result.outcome == CompareOutcome::found || result.outcome == CompareOutcome::wrapped)
        show_file_offset(result.offset);
    if (result.outcome == CompareOutcome::wrapped)
        show_bar_note(direction == SearchDirection::forward ? " Compare wrapped round to the start."
                                                            : " Compare wrapped round to the end.");
    if (result.outcome != CompareOutcome::none)
        return;
    // OTHER's bytes that no byte of FILE meets under the shift.
    FileOffset unmet = other_file.length - other_bytes_met(result.file_end);
    if (unmet == 0) {
        show_bar_note(" No differences.");
        return;
    }
    char note[96];
    std::snprintf(note, sizeof note, " No differences; OTHER is %" PRIu64 " %s longer.", unmet,
                  unmet == 1 ? "byte" : "bytes");
    show_bar_note(note);
}

// Both files' bytes of a stretch, FILE's with the changes laid over, and OTHER's that
// they meet, other[other_from, other_to).
struct Stretch {
    std::vector<std::uint8_t> file;
    std::vector<std::uint8_t> other;
    std::size_t file_count = 0;
    OtherMet met;
    bool differs(std::size_t i) const
    {
        return i < file_count && (i < met.from || i >= met.to || file[i] != other[i]);
    }
};

constexpr std::size_t stretch_bytes = 64 * 1024;

Stretch read_stretch(FileOffset offset, std::size_t count)
{
    Stretch s{std::vector<std::uint8_t>(count), std::vector<std::uint8_t>(count), 0, {}};
    s.file_count = read_span(offset, s.file.data(), count);
    s.met = read_other_met(offset, s.other.data(), count);
    return s;
}

struct Span {
    FileOffset from = 0;
    FileOffset to = 0;  // one past the last byte
};

// The part of a span whose bytes meet OTHER's under the shift, empty when none does.
Span met_part(Span span)
{
    // FILE's offsets that meet OTHER's: from -S up to OTHER's length - S.
    std::int64_t shift = other_file.shift;
    FileOffset first = shift < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(shift) : 0;
    std::int64_t end = 0;
    FileOffset last_end = 0;
    if (__builtin_sub_overflow(static_cast<std::int64_t>(other_file.length), shift, &end))
        last_end = INT64_MAX;
    else if (end > 0)
        last_end = static_cast<FileOffset>(end);
    Span part{std::max(span.from, first), std::min(span.to, last_end)};
    if (part.from >= part.to)
        return {span.from, span.from};
    return part;
}

// The run of difference at the cursor as its scan found it: whole, stopped by Esc, or
// longer than the pending runs have room for, which is certain before its end is found.
enum class RunScan { found, stopped, too_large };
struct DifferenceRun {
    RunScan outcome = RunScan::found;
    Span span;
};

// The scan of a long run shows the bar after half a second; Esc stops it from then on.
class RunProgress {
public:
    explicit RunProgress(FileOffset most) : bar_(false, most) { bar_.begin_leg(0, 0); }
    // The run found so far is length bytes long: true when the scan is to stop.
    bool stop_at(FileOffset length)
    {
        bar_.show(length);
        return bar_.esc_typed();
    }
    ~RunProgress()
    {
        if (bar_.shown())
            draw_command_bar();
    }

private:
    LegProgress bar_;
};

// The run of difference the byte at offset belongs to; empty when it doesn't differ. The
// bytes past the last that meets OTHER's keep FILE's, so the scan on stops there.
DifferenceRun run_at(FileOffset offset)
{
    if (!read_stretch(offset, 1).differs(0))
        return {RunScan::found, {offset, offset}};
    FileOffset most = run_bytes_limit - std::min(run_bytes(), run_bytes_limit);
    FileOffset end = std::max(met_part({offset, UINT64_MAX}).to, offset + 1);
    RunProgress progress(std::min(most + 1, document.file_length));
    Span run{offset, offset + 1};
    auto verdict = [&]() -> std::optional<RunScan> {
        if (run.to - run.from > most)
            return RunScan::too_large;
        if (progress.stop_at(run.to - run.from))
            return RunScan::stopped;
        return std::nullopt;
    };
    for (bool more = true; more && run.from > 0;) {
        std::size_t count = static_cast<std::size_t>(std::min<FileOffset>(run.from, stretch_bytes));
        Stretch s = read_stretch(run.from - count, count);
        std::size_t i = count;
        while (i > 0 && s.differs(i - 1))
            --i;
        more = i == 0;
        run.from -= count - i;
        if (std::optional<RunScan> stop = verdict())
            return {*stop, run};
    }
    for (bool more = run.to < end; more;) {
        std::size_t count = static_cast<std::size_t>(std::min<FileOffset>(end - run.to, stretch_bytes));
        Stretch s = read_stretch(run.to, count);
        std::size_t i = 0;
        while (i < count && s.differs(i))
            ++i;
        more = i == count && run.to + i < end;
        run.to += i;
        if (std::optional<RunScan> stop = verdict())
            return {*stop, run};
    }
    return {RunScan::found, run};
}

bool editing_refused() { return refused_while_other_shows() || !editing_on_or_say_so(); }

// OTHER's bytes over FILE's in the span, as one step, or nothing when the change list
// can't take them all. Bytes that meet no byte of OTHER, or whose byte OTHER can't give,
// keep FILE's.
void take_span(Span span)
{
    take_other_length();
    span = met_part(span);
    if (span.to == span.from) {
        show_bar_note(none_selected_note);
        return;
    }
    RunResult result = write_run_shown(span.from, span.to - span.from, [&](FileOffset at, std::span<std::uint8_t> out) {
        std::size_t given = read_span(span.from + at, out.data(), out.size());
        std::vector<std::uint8_t> other(out.size());
        OtherMet met = read_other_met(span.from + at, other.data(), other.size());
        for (std::size_t i = met.from; i < std::min(met.to, given); ++i)
            out[i] = other[i];
    });
    say_if_refused(result, "Taking");
    refresh_cursor();
}

std::string byte_line(const std::uint8_t* byte)
{
    if (byte == nullptr)
        return "       --";
    char text[32];
    std::snprintf(text, sizeof text, "       %02Xh %u %c", *byte, *byte, static_cast<char>(*byte));
    return text;
}

}  // namespace

bool compared_or_say_so()
{
    if (comparing())
        return true;
    show_bar_note(nothing_to_compare);
    return false;
}

void next_difference() { move_to_difference(SearchDirection::forward); }
void previous_difference() { move_to_difference(SearchDirection::backward); }

void take_other_bytes()
{
    if (!compared_or_say_so())
        return;
    if (editing_refused())
        return;
    if (std::optional<ByteRange> selected = selection_range()) {
        take_span({selected->first, selected->last + 1});
        return;
    }
    // Before OTHER's start or past its end every byte differs, but OTHER has none to give.
    if (!other_has_byte(cursor_file_offset())) {
        show_bar_note(other_offset_met(cursor_file_offset()) ? other_ends_note : other_starts_note);
        return;
    }
    DifferenceRun run = run_at(cursor_file_offset());
    switch (run.outcome) {
    case RunScan::stopped: return;
    case RunScan::too_large:
        say_if_refused({RunOutcome::too_large, run_mebibytes_with(run.span.to - run.span.from)}, "Taking");
        return;
    case RunScan::found: break;
    }
    if (run.span.from == run.span.to) {
        show_bar_note(" No difference at the cursor: Alt+D (F12) finds the next one.");
        return;
    }
    take_span(run.span);
}

void toggle_other_view()
{
    if (!comparing())
        return;
    if (compare_view.stacked) {
        show_bar_note(" Both files show: Alt+2 goes back to one.");
        return;
    }
    take_other_length();
    compare_view.showing_other = !compare_view.showing_other;
    render_page();
    forget_highlight();
    draw_name_line();
    draw_size_line();
    refresh_cursor();
}

bool typing_refused_while_other_shows(KeyWord key)
{
    if (!compare_view.showing_other || page.page_length == 0)
        return false;
    bool typed = editing.mode == hex_mode ? check_hex_key(key) == KeyCheck::accepted
                                          : check_char_key(key) == KeyCheck::accepted;
    return typed && refused_while_other_shows();
}

std::vector<std::string> other_panel_lines()
{
    if (!comparing())
        return {};
    FileOffset offset = cursor_file_offset();
    std::uint8_t file_byte = 0;
    std::uint8_t other_byte = 0;
    bool file_has = offset < document.file_length && read_span(offset, &file_byte, 1) == 1;
    OtherMet met = read_other_met(offset, &other_byte, 1);
    bool other_has = met.from < met.to;
    char length[48];
    std::snprintf(length, sizeof length, "       %" PRIu64 " %s", other_file.length,
                  other_file.length == 1 ? "byte" : "bytes");
    std::vector<std::string> lines = {"Other  " + other_file.path};
    if (other_file.shift != 0)
        lines.push_back("Shift  " + shift_text(other_file.shift));
    lines.push_back(byte_line(other_has ? &other_byte : nullptr));
    lines.push_back(length);
    if (file_has)
        lines.push_back(!other_has || other_byte != file_byte ? "       Differs" : "       Same");
    return lines;
}

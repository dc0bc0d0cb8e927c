#include "editor/file_map.h"

#include <memory>
#include <utility>
#include <vector>

#include "document/document.h"
#include "entry/goto.h"
#include "platform/terminal.h"
#include "search/file_map.h"
#include "search/file_scan.h"
#include "window/file_map_view.h"
#include "window/geometry.h"
#include "window/page.h"

namespace {

// The reads: threads of their own, not state of the file, so stopped rather than reset.
// A map started again leaves the old reads to end by themselves (a slow device may hold
// one up for long), so that no key waits for them; they are let go once they ended.
struct MapReads {
    std::unique_ptr<FileMapper> current = std::make_unique<FileMapper>();
    std::vector<std::unique_ptr<FileMapper>> ending;
};

MapReads& reads()
{
    static MapReads map_reads;
    return map_reads;
}

FileMapper& mapper() { return *reads().current; }

void let_go_of_ended_reads()
{
    std::erase_if(reads().ending, [](const std::unique_ptr<FileMapper>& old) {
        if (!old->ended())
            return false;
        old->stop();  // its thread has returned: the join is at once
        return true;
    });
}

void leave_current_reads()
{
    MapReads& map_reads = reads();
    map_reads.current->request_stop();
    map_reads.ending.push_back(std::move(map_reads.current));
    map_reads.current = std::make_unique<FileMapper>();
    let_go_of_ended_reads();
}

bool map_current()
{
    return file_map.made && file_map.rows == page_lines() && file_map.length == document.file_length &&
           file_map.saves == document.saves;
}

// A new layout, every cell not mapped yet; the reads start after the frame shows it.
void lay_out_map()
{
    leave_current_reads();
    file_map.layout = map_layout(document.file_length, page_lines());
    file_map.kinds.assign(static_cast<std::size_t>(file_map.layout.used_cells()), MapKind::pending);
    file_map.rows = page_lines();
    file_map.length = document.file_length;
    file_map.saves = document.saves;
    file_map.made = true;
    file_map.reading = false;
}

void take_finished_cells()
{
    for (FinishedCell cell : mapper().take_finished())
        if (static_cast<std::size_t>(cell.cell) < file_map.kinds.size())
            file_map.kinds[static_cast<std::size_t>(cell.cell)] = cell.kind;
}

void start_reads()
{
    file_map.reading = true;
    mapper().start(document.file_handle, file_map.layout, scan_threads(), platform::terminal_wake);
}

}  // namespace

std::vector<platform::PanelCell> file_map_strip(int width)
{
    if (!file_is_open())
        return {};
    if (!map_current())
        lay_out_map();
    take_finished_cells();
    file_map.column = width;
    file_map.drawn = true;
    return map_strip_cells(cursor_file_offset());
}

void after_frame_start_map()
{
    if (!file_map.drawn)
        file_map.column = 0;
    file_map.drawn = false;
    let_go_of_ended_reads();
    if (file_map.column != 0 && file_map.made && !file_map.reading && file_is_open())
        start_reads();
}

void reset_file_map()
{
    for (std::unique_ptr<FileMapper>& old : reads().ending)
        old->stop();
    reads().ending.clear();
    mapper().stop();
    file_map = {};
}

void start_file_map()
{
    lay_out_map();
    start_reads();
}

void finish_file_map()
{
    mapper().wait();
    take_finished_cells();
}

bool click_on_map(const MouseEvent& event)
{
    if (file_map.column == 0 || event.column + 1 != file_map.column)
        return false;
    int cell = event.row + 1 - first_pane_row;
    if (event.action == MouseAction::press && event.button == MouseButton::left && cell >= 0 &&
        cell < page_lines() && cell < file_map.layout.used_cells())
        go_to_file_offset(file_map.layout.cell_start(cell));
    return true;
}

#include "editor/undo.h"

#include "editor/edit.h"
#include "editor/run_edit.h"
#include "entry/goto.h"
#include "window/command_bar.h"
#include "window/cursor.h"
#include "window/page.h"
#include "window/render.h"

namespace {

// The page is drawn again with the step's bytes. The cursor goes onto the step's byte:
// within the page when the byte is on the screen, on a page placed as the go-to places
// it otherwise; a discard has no byte of its own and leaves the cursor where it is.
void show_step(const StepResult& step)
{
    FileOffset base = page.page_base;
    bool on_screen = step.offset >= base && step.offset - base < static_cast<FileOffset>(page.page_length);
    if (!step.whole_list && !on_screen) {
        go_to_file_offset(step.offset);
        return;
    }
    if (!step.whole_list)
        page.cursor_index = static_cast<int>(step.offset - base);
    show_page(base);
    refresh_cursor();
}

void answer(const StepResult& step, const char* nothing_note)
{
    switch (step.outcome) {
    case StepOutcome::done: show_step(step); break;
    case StepOutcome::nothing_left: show_bar_note(nothing_note); break;
    case StepOutcome::list_full: show_list_full(); break;
    case StepOutcome::too_large:
        show_bar_note(run_refused_note({RunOutcome::too_large, step.mebibytes_needed}, "").c_str());
        break;
    }
}

}  // namespace

void undo_edit() { answer(undo_step(), " Nothing to undo."); }

void redo_edit() { answer(redo_step(), " Nothing to redo."); }

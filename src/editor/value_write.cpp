#include "editor/value_write.h"

#include <span>

#include "editor/paste.h"
#include "editor/run_edit.h"
#include "entry/calculator.h"
#include "window/compare_view.h"

namespace {

bool value_may_go_in() { return !refused_while_other_shows() && editing_on_or_say_so(); }

// One pending run, as a paste is; a refusal shows the runs' own note.
bool write_value(FileOffset offset, std::span<const std::uint8_t> bytes)
{
    return !say_if_refused(write_bytes_shown(offset, bytes), "The value");
}

}  // namespace

void open_calculator()
{
    show_calculator(ValueWriter{value_may_go_in, write_value});
}

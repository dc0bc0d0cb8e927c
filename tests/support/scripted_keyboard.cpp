/*
 * Answers the program's waits for a key from a test's script: take_keyboard makes a script the
 * active one and installs the pump, which then pushes one key for each wait or unhooks itself.
 */
#include "support/scripted_keyboard.h"

#include "console/keyboard.h"
#include "window/page.h"

namespace qob_test {
namespace {

// The script the input pump answers for; the pump is a plain function.
ScriptedKeyboard* active = nullptr;

void scripted_pump(bool wait)
{
    ScriptedKeyboard& script = *active;
    if (!wait) {
        if (script.on_poll)
            script.on_poll();
        return;
    }
    // Noted before on_wait runs, so that the callback finds this wait in waits and can still
    // change the answers used below.
    script.waits.push_back({console.cells, cursor_column(), cursor_row(), page.page_base, page.cursor_index});
    if (script.on_wait)
        script.on_wait();
    if (!script.answers.empty()) {
        push_key(script.answers.front());
        script.answers.pop_front();
    } else if (script.when_out) {
        push_key(*script.when_out);
    } else {
        keyboard.pump = nullptr;
    }
}

}  // namespace

std::string Wait::text(int row, int from, int to) const { return screen_text(screen, row, from, to); }

std::vector<std::uint8_t> Wait::attrs(int row, int from, int to) const { return screen_attrs(screen, row, from, to); }

void ScriptedKeyboard::take_keyboard()
{
    // Only a pointer is kept, so the script must live as long as the pump can be called.
    active = this;
    keyboard.pump = scripted_pump;
}

}  // namespace qob_test

// A keyboard that a test scripts: it stands in for the terminal whenever the program
// waits for a key, notes what the user saw, and types the next answer.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "console/keys.h"
#include "support/picture.h"

namespace qob_test {

// What the user saw the moment the program waited for a key.
struct Wait {
    Screen screen;
    int column;
    int row;
    std::uint64_t page_base;
    int cursor_index;

    std::string text(int row, int from = 1, int to = screen_columns) const;
    std::vector<std::uint8_t> attrs(int row, int from = 1, int to = screen_columns) const;
};

// Once it has taken the keyboard, each wait for a key is noted in waits, runs on_wait,
// and then gets the next of the answers; with none left it gets when_out, or, with no
// when_out, the keyboard is given back so that it runs dry. A look at the keyboard that
// does not wait runs on_poll and types nothing by itself.
struct ScriptedKeyboard {
    std::deque<KeyWord> answers;
    std::optional<KeyWord> when_out = key_esc;
    std::function<void()> on_wait;
    std::function<void()> on_poll;
    std::vector<Wait> waits;

    // Hooks this script in as the keyboard's input pump.
    void take_keyboard();
    // The answers from now on, one for each wait.
    void answer(std::initializer_list<KeyWord> keys) { answers.assign(keys); }
};

}  // namespace qob_test

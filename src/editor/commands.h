// The command loop's keys as one table: a row per command with its key, its F-key twin
// (for terminals whose Alt doesn't reach the program as Meta), the words that --help,
// the side panel and the help's pages of more keys show for it, and the function it runs.
// Everything that lists the keys is made from these rows; the fields, questions and
// boxes keep their own keys.
#pragma once
#include <span>
#include <string>

#include "console/keys.h"

struct Command {
    KeyWord key;
    KeyWord twin;            // key_none: no F-key twin
    const char* panel;       // the side panel's words; nullptr keeps it off the panel
    const char* summary;     // --help's words
    const char* more;        // the help's pages after the first; nullptr: the first page names it
    void (*run)();           // nullptr: the loop itself acts on the key (Esc leaves)
};

std::span<const Command> commands();
// The row of a key or of its twin; nullptr for a key that is no command.
const Command* find_command(KeyWord key);
// The key of the command a key or twin stands for (F10 is Esc); any other key is itself.
KeyWord command_word(KeyWord key);
// A row's key as the user writes it, with its twin after it: "Alt+U (F4)".
std::string key_and_twin(const Command& command);

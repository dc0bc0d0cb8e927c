/*
 * Alternates drawing and reading: each pass shows the prompt with the part of the line around the
 * cursor, waits for a key, then returns a result or hands the key to the line editor, which
 * changes the text the next pass draws.
 */
#include "window/bar_field.h"

#include "console/keyboard.h"
#include "console/screen.h"
#include "window/command_bar.h"
#include "window/geometry.h"

namespace {

// The columns of the row after the prompt, leaving the last for the cursor at the end.
std::size_t line_room(std::string_view prompt) { return prompt.size() < 79 ? 79 - prompt.size() : 0; }

void draw_field(std::string_view prompt, const LineEditor& line)
{
    const std::size_t room = line_room(prompt);
    // With a prompt of 10 characters the room is 69, so a cursor at 75 shows the line from
    // character 6 and stands in column 80.
    std::size_t from = line.pos > room ? line.pos - room : 0;
    std::string text = std::string(prompt) + line.text.substr(from, room);
    put_bar_line(text.c_str(), bar_upper_row());
    go_to(static_cast<int>(prompt.size() + line.pos - from) + 1, bar_upper_row());
}

}  // namespace

std::optional<std::string> enter_bar_field(const BarField& field)
{
    LineEditor line(field.capacity);
    for (;;) {
        draw_field(field.prompt, line);
        KeyWord key = read_key();
        if (key == key_esc)
            return std::nullopt;
        if (key == key_enter && (field.empty_given || !line.text.empty()))
            return line.text;
        edit_or_type(line, key, field.takes);
    }
}

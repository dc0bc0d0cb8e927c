// One line of typed text and its cursor: the editing keys every entry field shares (Left,
// Right, Home, End, Insert to switch overwrite on and off, Backspace, Delete) and the
// typing of a character, in insert or overwrite mode, up to a capacity. It reads no key
// and draws nothing: a field hands it the keys, decides which characters it types, and
// draws the text its own way. The text may hold any byte, 0 included.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/keys.h"

struct LineEditor {
    explicit LineEditor(std::size_t most = 0) : capacity(most) {}

    std::string text;
    std::size_t pos = 0;  // the cursor, 0 to text.size()
    bool overwrite = false;
    std::size_t capacity;  // the most characters the text holds
};

// What an editing key did to the line.
enum class LineEdit {
    not_an_edit,  // not an editing key: one of the field's own, or a character to filter
    unchanged,    // an editing key with nothing to do, such as Left at the start
    changed,      // the text, the cursor or the mode changed
};

// Applies key if it is one of the editing keys.
[[nodiscard]] LineEdit apply_edit_key(LineEditor& line, KeyWord key);
// Whether a character typed now replaces the one at the cursor (overwrite mode, not at the end).
[[nodiscard]] bool replaces_char(const LineEditor& line);
// Whether a character typed now is taken: it replaces one in overwrite mode, or there is room.
[[nodiscard]] bool has_room(const LineEditor& line);
// Types ch at the cursor and moves past it; returns false, changing nothing, without room.
bool type_char(LineEditor& line, char ch);
// The same for the bytes of one character (several for one typed as UTF-8), whole or not
// at all: in overwrite mode they take the place of as many from the cursor on, and may
// run on past the end.
bool type_chars(LineEditor& line, std::string_view chars);

// Which characters a field types from the keys, told by the key's character byte.
using CharFilter = bool (*)(std::uint8_t c);
// Every character but the control ones (below 0x20, and 0x7F); bytes from 0x80 on too.
[[nodiscard]] bool not_control_char(std::uint8_t c);
// The printable ASCII characters, 0x20 to 0x7E.
[[nodiscard]] bool printable_ascii(std::uint8_t c);
// Applies key if it is an editing key, or types its character if takes takes it (nothing
// typed without room); returns false for any other key.
bool edit_or_type(LineEditor& line, KeyWord key, CharFilter takes);

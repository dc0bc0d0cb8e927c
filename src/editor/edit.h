// Byte editing: two hexadecimal digits in the hexadecimal field, or one character in the
// character field, overwrite the cursor byte; edits go to the page and the change list.
#pragma once
#include <cstdint>

#include "console/keys.h"

// Whether a key may be typed into the field: the key filters' answers.
enum class KeyCheck : int { accepted = 0, refused = 1 };

[[nodiscard]] KeyCheck check_hex_key(KeyWord key);
[[nodiscard]] KeyCheck check_char_key(KeyWord key);
int edit_hex_digit(KeyWord key);
void edit_character(KeyWord key);
void record_change(std::uint8_t value);
// The note that an edit did nothing because editing is off (and can't be on, with -r).
void show_editing_off_note();
// The full-list message, over the bar until a key is pressed.
void show_list_full();
void advance_after_edit();

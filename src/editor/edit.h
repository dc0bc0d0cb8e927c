// Byte editing: two hexadecimal digits in the hexadecimal field, or one character in the
// character field, overwrite the cursor byte; edits go to the page and the change list.
#pragma once
#include <cstdint>

#include "console/keys.h"

// Key filters: 0 when the key is accepted, 1 when refused.
int check_hex_key(KeyWord key);
int check_char_key(KeyWord key);
int edit_hex_digit(KeyWord key);
void edit_character(KeyWord key);
void record_change(std::uint8_t value);
// The full-list message, over the bar until a key is pressed.
void show_list_full();
void advance_after_edit();

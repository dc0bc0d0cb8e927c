#include "editor/edit.h"

EditState edit;

// Filled in by the editing work.
int check_hex_key(KeyWord) { return 1; }
int check_char_key(KeyWord) { return 1; }
int edit_hex_digit(KeyWord) { return 0; }
void edit_character(KeyWord) {}
void record_change(std::uint8_t) {}
void advance_after_edit() {}

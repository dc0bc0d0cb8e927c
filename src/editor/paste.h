// A paste from the terminal in the command loop: written over the bytes from the cursor
// on as one undo step, whole or not at all (qob never inserts). The hexadecimal pane
// reads the text as hex bytes (editor/hex_paste.h), the character pane takes every byte
// as it is.
#pragma once
#include <string_view>

void paste_from_terminal(std::string_view text);

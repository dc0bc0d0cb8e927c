// A paste from the terminal in the command loop, over the bytes from the cursor on as
// one undo step, whole or not at all (editor/paste.h): the hexadecimal pane reads its
// text as hex bytes (editor/hex_paste.h), the character pane takes every byte as it is.
#pragma once
#include <string_view>

void paste_from_terminal(std::string_view text);

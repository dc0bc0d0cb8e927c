// Go to offset: the number field on the command bar's rows, then the page holding the offset with
// its line as the 11th of the page and the cursor on the byte.
#pragma once
#include <cstdint>

void goto_offset();
// Shows the page holding target, its line as the 11th of the page (or lower near the
// start), with the cursor on it; a target past the end goes to the last byte, and an
// empty file, which has no byte to show, stays as it is. Leaves the command bar alone.
void go_to_file_offset(std::uint64_t target);
// The same for a target that is a byte of the file, or one that End reaches, as is.
void show_file_offset(std::uint64_t target);

// The two-line number field on the command bar's rows: the Hex line takes up to 8 hexadecimal
// digits, the Dec line up to 10 decimal digits (16 and 20 for a file of 4 GiB or more),
// and after every change the line not being typed on shows the same value in its own
// base.
#pragma once
#include <optional>

#include "document/document.h"

// Returns the number given with Enter, or none after Esc or an empty field.
// Leaves its two lines drawn and the cursor on the active line; the caller puts the
// command bar, the cursor and its shape back.
std::optional<FileOffset> enter_number();

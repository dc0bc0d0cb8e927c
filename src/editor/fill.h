// Alt+L: the selection filled with a pattern of 1 to 20 bytes asked for in the pattern
// field (titled "Fill", without the case question), repeated from the selection's first
// byte and cut at its last; one undo step, whole or not at all.
#pragma once

void fill_selection();

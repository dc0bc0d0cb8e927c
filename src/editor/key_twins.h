// The F-key twins of the commands: every Alt command, and Esc, has an F-key for
// terminals whose Alt doesn't reach the program as Meta. Only the command loop reads
// keys through it; fields, questions and boxes keep their own keys.
#pragma once
#include "console/keys.h"

// The command word an F-key stands for (F10 is Esc); any other key is itself.
KeyWord command_word(KeyWord key);

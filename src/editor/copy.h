// Alt+W: the selection's bytes as shown (FILE's with the pending changes laid over, or
// OTHER's while Tab shows them), copied out:
// as hexadecimal, a C array or base64 to the terminal's clipboard (OSC 52), or into a new
// file. Each copy keeps the bytes in qob's own clipboard too, for Alt+V.
#pragma once

void copy_selection();

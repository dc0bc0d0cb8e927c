// Alt+Z: the panes coloured by byte class (window/byte_classes.h), or not, with a note
// that says which.
#pragma once

void toggle_byte_classes();

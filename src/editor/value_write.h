// The calculator box opened from the editor, which has the say over the value its byte
// inspector writes: refused while editing is off or OTHER shows, written as one run
// through the path paste and fill use.
#pragma once

void open_calculator();

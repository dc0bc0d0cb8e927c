#include "entry/goto.h"

void goto_offset() {}

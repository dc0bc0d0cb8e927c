#include "editor/save.h"

int save_changes() { return 0; }
void discard_changes() {}

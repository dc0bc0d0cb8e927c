#include "hooks/fade.h"

FadeState fade;

int palette_save() { return -1; }
int palette_restore() { return -1; }
int fade_to(int, int) { return -1; }

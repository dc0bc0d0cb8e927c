// The two-line key summary on rows 23-24, with the current edit state's word selected.
#pragma once

void draw_command_bar();

// The file browser box over the panes (columns 3-78, rows 3-22): the folder of the open
// file, ".." first, then its folders, then its files, each with its size. Enter opens a
// folder, or a file as a fresh start in place of the open one; Backspace goes up; a
// letter jumps to the next name that starts with it; Esc puts the screen back.
#pragma once

void show_browser();

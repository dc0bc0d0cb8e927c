// The marks' two keys: Alt+T names the cursor's byte or the selection in a field on the
// bar, Alt+J lists the file's marks in a box and goes to the one chosen. Neither writes
// the open file: a mark lives in the marks file only.
#pragma once

void mark_here();
void show_marks();
// At start, the bar tells of bad lines the marks file had, or of one that can't be read.
void tell_marks_read();
// " Can't read the marks: REASON." on the bar until the next key.
void tell_marks_unreadable(int err);

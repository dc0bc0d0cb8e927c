// Undo and redo: the edit log's steps taken back and done again, with the cursor put on
// the byte each changed.
#pragma once

void undo_edit();
void redo_edit();

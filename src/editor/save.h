// Saving the change list into the file after a question, and discarding it.
#pragma once

int save_changes();
void discard_changes();

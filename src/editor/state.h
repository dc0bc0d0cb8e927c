// Puts every owner's state back as it is at program start (tests call it in SetUp).
#pragma once

void reset_all_state();
// Puts the state that belongs to the open file back as start-up gives it to a newly
// opened one: the page and the change list, the highlight, the edit flags and the search
// (the descriptor too, which the caller has closed or handed on). New state of that kind
// goes here, so that opening another file leaves nothing of the old one behind.
void reset_file_state();

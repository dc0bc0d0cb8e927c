// The commands of a compare (qob -d FILE OTHER): the next and previous difference, OTHER's
// bytes taken over FILE's (the selection's, or the run at the cursor), and OTHER's page shown in the panes (Tab). Without a file to
// compare Tab does nothing and the others say so.
#pragma once
#include <string>
#include <vector>

#include "console/keys.h"
#include "window/compare_view.h"

// True with a file to compare; else false, with the note that there is none.
bool compared_or_say_so();
void next_difference();
void previous_difference();
void take_other_bytes();
void toggle_other_view();

// refused_while_other_shows (window/compare_view.h) for a key that byte editing would take.
bool typing_refused_while_other_shows(KeyWord key);
// A command that edits, refused while OTHER shows.
template <void (*run)()>
void unless_other_shows()
{
    if (!refused_while_other_shows())
        run();
}

// The side panel's lines on OTHER: its name, its byte at the cursor, its length, and
// whether the cursor's byte differs. None without a file to compare.
std::vector<std::string> other_panel_lines();

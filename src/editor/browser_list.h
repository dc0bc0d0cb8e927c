// The file browser's list, apart from any screen or folder: ".." first, then the
// folders, then everything else, each group sorted by name; the selection and the first
// row shown; the texts of a row. Pure functions of the entries they are given.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/directory.h"

struct BrowserList {
    std::vector<platform::DirEntry> entries;
    std::size_t selected = 0;
    std::size_t top = 0;  // the entry on the first row of the box
};

// Puts ".." in front of the folder's entries and sorts the rest as the box lists them.
void arrange_entries(std::vector<platform::DirEntry>& entries);
// Moves the selection by delta rows, kept inside the list, and scrolls so that it shows
// in a box of rows rows.
void move_selection(BrowserList& list, long delta, std::size_t rows);
// Selects the first entry named name, when there is one, and scrolls to it.
void select_name(BrowserList& list, const std::string& name, std::size_t rows);
// The next entry after the selection, going round, whose name starts with letter in
// either case; the selection itself when none does.
std::size_t next_starting_with(const BrowserList& list, char letter);
// The name as screen codes in at most width cells: cut with a mark (0xAF) when longer.
std::string name_cells(const std::string& name, std::size_t width);
// What the size column shows: a file's size in bytes, or the kind of anything else.
std::string size_text(const platform::DirEntry& entry);

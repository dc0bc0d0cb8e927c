// F1's help: a fixed first page of the main keys, and after it the pages made from the
// command table with every other command and the F-key twins; PgDn and PgUp turn the
// page, any other key leaves with the screen as it was.
#pragma once
#include <span>
#include <vector>

#include "console/screen.h"
#include "editor/commands.h"

void show_help();
// The help's pages for a command table, each its 25 rows of cells: what show_help turns
// through for the table of commands().
std::vector<std::vector<Cell>> help_pages(std::span<const Command> table);

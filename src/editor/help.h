// F1's help: a fixed first page of the main keys, and a second page made from the
// command table with every other command and the F-key twins; PgDn and PgUp turn the
// page, any other key leaves with the screen as it was.
#pragma once

void show_help();

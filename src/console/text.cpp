#include "console/text.h"

#include "console/screen.h"

void put_string_at(const char* text, int column, int row)
{
    go_to(column, row);
    write_text(text);
}

void put_blanks(int count)
{
    for (int i = 0; i < count; ++i)
        write_text(" ");
}

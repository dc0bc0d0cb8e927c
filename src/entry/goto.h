// Go to offset: the number field on rows 23-24, then the page holding the offset with
// its line as the 11th of the page and the cursor on the byte.
#pragma once

void goto_offset();

// The page laid out again on a screen whose height changed.
#pragma once

// The cursor's byte keeps its place in the file and stays on the screen: the page's
// first byte stays where the cursor's line still fits on the page, and moves down by
// whole lines until it does where it doesn't. The page and the highlight are drawn
// again; the hardware cursor, its shape and the pen stay as they were, unless the
// cursor stood on the page, where it follows its byte.
void lay_out_page_again();

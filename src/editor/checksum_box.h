// Alt+H: the checksum box over the panes, where the calculator stands (columns 3-78, rows
// 3-22): CRC-32, CRC-32C, CRC-16, Adler-32, Sum-8/16/32, MD5, SHA-1, SHA-256 and SHA-512
// of the selection, or of the whole file without one, its bytes as shown. The values come
// from one pass over the bytes (search/checksum_pass.h), with the search's progress bar
// and Esc once it takes longer than half a second. Up and Down choose a value; Enter
// copies it to the terminal's clipboard (OSC 52) and its bytes into qob's own for Alt+V,
// an integer big-endian, and L an integer little-endian; Esc closes.
#pragma once

void show_checksums();

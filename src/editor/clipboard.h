// qob's own clipboard: the bytes of the last copy (Alt+W), for Alt+V to paste. It
// belongs to no file, so a copy from one file pastes into the next one opened.
#pragma once
#include <cstdint>
#include <vector>

// The most bytes it keeps: a larger selection goes to a file only.
inline constexpr std::uint64_t own_clipboard_limit = 16 * 1024 * 1024;

struct ClipboardState {
    bool held = false;
    std::vector<std::uint8_t> bytes;
    // The last copy was larger than the limit: nothing is held, and Alt+V says why
    // instead of pasting an older copy.
    bool too_large = false;
};

extern ClipboardState clipboard;

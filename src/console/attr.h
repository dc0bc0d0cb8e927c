// Text attributes: foreground colour in bits 0-3, background in bits 4-6.
#pragma once
#include <cstdint>

using TextAttr = std::uint8_t;

inline constexpr TextAttr attr_exit_screen = 0x07;   // light grey on black
inline constexpr TextAttr attr_byte = 0x17;          // light grey on blue: unchanged bytes
inline constexpr TextAttr attr_frame = 0x1A;         // light green on blue: the fixed frame
inline constexpr TextAttr attr_offset = 0x1E;        // yellow on blue: offsets and the '-' separator
inline constexpr TextAttr attr_help = 0x1F;          // white on blue: help screen, change status
inline constexpr TextAttr attr_bar = 0x4A;           // light green on red: command bar and prompts
inline constexpr TextAttr attr_changed = 0x4F;       // white on red: changed and found bytes, error box
inline constexpr TextAttr attr_highlight = 0x5E;     // yellow on magenta: the cursor highlight
inline constexpr TextAttr attr_selected = 0x5F;      // white on magenta: selected word, active entry line
inline constexpr TextAttr attr_progress = 0x70;      // black on light grey: filled progress bar
inline constexpr TextAttr attr_differs = 0x6F;       // white on brown: a byte that differs from OTHER's
inline constexpr TextAttr attr_changed_differs = 0x4E;  // yellow on red: changed, and still differs
inline constexpr TextAttr attr_selection = 0x30;          // black on cyan: a selected byte
inline constexpr TextAttr attr_selection_changed = 0x3C;  // light red on cyan: a selected changed or found byte
inline constexpr TextAttr attr_marked = 0x2F;        // white on green: a marked byte, below every other look

// Byte classes (Alt+Z): both panes colour each plain byte by its class, on the byte's
// blue: 00, text (21-7E), space (09-0D, 20), control (01-08, 0E-1F, 7F), 80-FE and FF.
// Every look a byte has for a state (the cursor, selected, changed, found, differing)
// wins over its class; with the classes off every byte looks as it always does.
#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "console/attr.h"
#include "window/byte_look.h"

struct ByteClassState {
    bool on = false;
};

extern ByteClassState byte_classes;

// The state of a byte's class (one of byte_look.h's state_class_ bits), and its look.
ByteStates byte_class_state(std::uint8_t value);
TextAttr byte_class_look(std::uint8_t value);
// The panel's lines while the classes are on: its title, and the words of the classes,
// with the looks of that line (each word in its class look).
inline constexpr const char* byte_classes_title = "Byte classes (Alt+Z)";
std::pair<std::string, std::string> byte_class_legend();

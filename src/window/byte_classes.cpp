/*
 * Sorts a byte value into one class bit and takes its colour from the table of looks, so the
 * legend is coloured by the same rows as the panes.
 */
#include "window/byte_classes.h"

#include <array>

ByteClassState byte_classes;

ByteStates byte_class_state(std::uint8_t value)
{
    // 00 and FF go first, as the wider ranges further down would claim them: FF is also at least
    // 80, and 00 is below 20.
    if (value == 0x00)
        return state_class_00;
    if (value == 0xFF)
        return state_class_ff;
    if (value >= 0x80)
        return state_class_high;
    if (value == 0x20 || (value >= 0x09 && value <= 0x0D))
        return state_class_space;
    // The space values have returned by now, so 0A never gets here while 1B does.
    if (value < 0x20 || value == 0x7F)
        return state_class_control;
    return state_class_text;
}

TextAttr byte_class_look(std::uint8_t value) { return byte_look(byte_class_state(value)); }

std::pair<std::string, std::string> byte_class_legend()
{
    struct Word {
        const char* text;
        TextAttr look;
    };
    const std::array<Word, 6> words = {{{"00", byte_class_look(0x00)},
                                        {"text", byte_class_look('A')},
                                        {"space", byte_class_look(' ')},
                                        {"control", byte_class_look(0x01)},
                                        {"80-FE", byte_class_look(0x80)},
                                        {"FF", byte_class_look(0xFF)}}};
    std::string line;
    std::string looks;
    for (const Word& word : words) {
        if (!line.empty()) {
            line += ' ';
            // One look per character keeps the two strings the same length: "00 text" gives two
            // looks, a zero for the blank, then four.
            looks += '\0';
        }
        line += word.text;
        looks.append(std::string(word.text).size(), static_cast<char>(word.look));
    }
    return {line, looks};
}

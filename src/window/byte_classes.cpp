#include "window/byte_classes.h"

#include <array>

ByteClassState byte_classes;

namespace {

constexpr TextAttr on_blue(int colour) { return static_cast<TextAttr>(0x10 | colour); }

constexpr TextAttr zero_look = on_blue(0x08);     // dark grey
constexpr TextAttr text_look = on_blue(0x0B);     // light cyan
constexpr TextAttr space_look = on_blue(0x0A);    // light green
constexpr TextAttr control_look = on_blue(0x0D);  // light magenta
constexpr TextAttr high_look = on_blue(0x0E);     // yellow
constexpr TextAttr ff_look = on_blue(0x0C);       // light red

}  // namespace

TextAttr byte_class_look(std::uint8_t value)
{
    if (value == 0x00)
        return zero_look;
    if (value == 0xFF)
        return ff_look;
    if (value >= 0x80)
        return high_look;
    if (value == 0x20 || (value >= 0x09 && value <= 0x0D))
        return space_look;
    if (value < 0x20 || value == 0x7F)
        return control_look;
    return text_look;
}

TextAttr with_byte_class(TextAttr look, std::uint8_t value)
{
    return byte_classes.on && look == attr_byte ? byte_class_look(value) : look;
}

std::pair<std::string, std::string> byte_class_legend()
{
    struct Word {
        const char* text;
        TextAttr look;
    };
    constexpr std::array<Word, 6> words = {{{"00", zero_look},
                                            {"text", text_look},
                                            {"space", space_look},
                                            {"control", control_look},
                                            {"80-FE", high_look},
                                            {"FF", ff_look}}};
    std::string line;
    std::string looks;
    for (const Word& word : words) {
        if (!line.empty()) {
            line += ' ';
            looks += '\0';
        }
        line += word.text;
        looks.append(std::string(word.text).size(), static_cast<char>(word.look));
    }
    return {line, looks};
}

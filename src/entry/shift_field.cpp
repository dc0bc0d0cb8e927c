#include "entry/shift_field.h"

#include <string>

#include "entry/expression.h"
#include "window/bar_field.h"

namespace {

constexpr char prompt[] = " Shift : ";
constexpr std::size_t line_length = 20;
constexpr std::string_view form_chars = "0123456789abcdefABCDEFxXhH+-";

// The magnitude of INT64_MIN, the largest a negative shift has.
constexpr std::uint64_t most_negative = std::uint64_t{1} << 63;

bool form_char(std::uint8_t c) { return c != 0 && form_chars.find(static_cast<char>(c)) != std::string_view::npos; }

}  // namespace

std::optional<std::int64_t> read_shift(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    NumberLiteral number = read_number(text);
    if (number.status != NumberStatus::value || (number.base != 10 && number.base != 16))
        return std::nullopt;
    if (negative && number.value <= most_negative)
        return static_cast<std::int64_t>(std::uint64_t{0} - number.value);
    if (!negative && number.value < most_negative)
        return static_cast<std::int64_t>(number.value);
    return std::nullopt;
}

ShiftAnswer enter_shift()
{
    std::optional<std::string> text = enter_bar_field({.prompt = prompt, .capacity = line_length, .takes = form_char});
    if (!text || text->empty())
        return {};
    std::optional<std::int64_t> shift = read_shift(*text);
    return shift ? ShiftAnswer{ShiftEntry::given, *shift} : ShiftAnswer{ShiftEntry::refused, 0};
}

#include "editor/hex_paste.h"

#include "console/hex.h"

namespace {

bool is_separator(char c) { return c == ' ' || c == '\t' || c == ',' || c == ':' || c == '\r' || c == '\n'; }

// The length of a 0x or \x prefix at the front of text, or 0.
std::size_t prefix_length(std::string_view text)
{
    if (text.size() < 2 || (text[1] != 'x' && text[1] != 'X'))
        return 0;
    return text[0] == '0' || text[0] == '\\' ? 2 : 0;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> parse_hex_paste(std::string_view text)
{
    std::vector<std::uint8_t> bytes;
    std::size_t at = 0;
    while (at < text.size()) {
        if (is_separator(text[at])) {
            ++at;
            continue;
        }
        at += prefix_length(text.substr(at));
        std::size_t digits_from = at;
        while (at < text.size() && is_hex_digit(static_cast<std::uint8_t>(text[at])))
            ++at;
        std::size_t digits = at - digits_from;
        // A token ends at a separator, the end, or the \x of the next ("\xde\xad").
        bool ends_well = at == text.size() || is_separator(text[at]) || text[at] == '\\';
        if (digits == 0 || digits % 2 != 0 || !ends_well)
            return std::nullopt;
        for (std::size_t i = digits_from; i < at; i += 2) {
            auto high = static_cast<std::uint8_t>(text[i]);
            auto low = static_cast<std::uint8_t>(text[i + 1]);
            bytes.push_back(static_cast<std::uint8_t>(hex_digit_value(high) << 4 | hex_digit_value(low)));
        }
    }
    if (bytes.empty())
        return std::nullopt;
    return bytes;
}

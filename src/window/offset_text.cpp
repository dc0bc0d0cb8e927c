/*
 * Formats offsets and lengths to fixed widths, and shifts as signed decimal numbers. The size of
 * the number picks the printf form; padded then adds blanks but cuts nothing, so each form has to
 * keep to its width by itself.
 */
#include "window/offset_text.h"

#include <cstdio>

namespace {

constexpr std::size_t offset_column_width = 15;
constexpr std::size_t size_line_width = 28;

std::string padded(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

}  // namespace

std::string offset_line_text(FileOffset offset)
{
    char text[40];
    auto value = static_cast<unsigned long long>(offset);
    // Below 16 MiB the decimal value has at most eight digits, so the line fills its 15 columns:
    // 0x1234 gives "001234-00004660".
    if (offset < 0x01000000u)
        std::snprintf(text, sizeof text, "%06llX-%08lld", value, static_cast<long long>(offset));
    else if (offset < four_gib)
        std::snprintf(text, sizeof text, "%08llX-      ", value);
    else
        std::snprintf(text, sizeof text, "%llX-", value);
    std::string line = text;
    // The hyphen gives way to a fifteenth digit; a sixteenth takes column 16.
    if (line.size() > offset_column_width)
        line.pop_back();
    return padded(line, offset_column_width);
}

std::string size_line_text(FileOffset length)
{
    char text[64];
    auto value = static_cast<unsigned long long>(length);
    // A literal 0 and nine digits make the ten decimal digits; from 1000000000 on the number has
    // ten of its own.
    if (length <= 999999999u)
        std::snprintf(text, sizeof text, "\xB3 Size : %08llX-0%09llu", value, value);
    else if (length < four_gib)
        std::snprintf(text, sizeof text, "\xB3 Size : %08llX-%llu", value, value);
    else
        std::snprintf(text, sizeof text, "\xB3 Size : %llX", value);
    return padded(text, size_line_width);
}

std::string shift_text(std::int64_t shift)
{
    char text[24];
    std::snprintf(text, sizeof text, shift > 0 ? "+%lld" : "%lld", static_cast<long long>(shift));
    return text;
}

std::string other_name(const std::string& path, std::int64_t shift)
{
    return shift == 0 ? path : path + shift_text(shift);
}

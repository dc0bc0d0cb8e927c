#include "platform/c_number.h"

#include <locale.h>
#include <stdlib.h>

#include <cerrno>
#include <cmath>

namespace platform {

namespace {

// Made once and kept: the C locale as an object the _l functions take.
locale_t c_locale()
{
    static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

template <class Read>
std::optional<CNumber> read_whole(const std::string& text, Read read)
{
    // strtod skips leading blanks itself; an empty text or one it stops short in is no number.
    if (text.empty() || c_locale() == static_cast<locale_t>(nullptr))
        return std::nullopt;
    char* end = nullptr;
    errno = 0;
    double value = read(text.c_str(), &end);
    if (end != text.c_str() + text.size() || end == text.c_str())
        return std::nullopt;
    return CNumber{value, errno == ERANGE && std::isinf(value)};
}

}  // namespace

std::optional<CNumber> read_c_double(const std::string& text)
{
    return read_whole(text, [](const char* from, char** end) { return strtod_l(from, end, c_locale()); });
}

std::optional<CNumber> read_c_float(const std::string& text)
{
    return read_whole(text, [](const char* from, char** end) {
        return static_cast<double>(strtof_l(from, end, c_locale()));
    });
}

}  // namespace platform

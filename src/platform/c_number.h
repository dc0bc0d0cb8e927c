// Decimal and hexadecimal floating-point text read as the C library reads it in the C
// locale, whatever locale the program runs in: a typed value's '.' is always the point.
#pragma once
#include <optional>
#include <string>

namespace platform {

struct CNumber {
    double value = 0;
    bool too_large = false;  // beyond the type's largest finite value (an underflow is not)
};

// The whole of text as strtod reads it ("1.5", "-2e-3", "0x1p-3", "inf", "nan"), or
// nothing when it is not all one number.
std::optional<CNumber> read_c_double(const std::string& text);
// The same as strtof reads it: the nearest float, held in value.
std::optional<CNumber> read_c_float(const std::string& text);

}  // namespace platform

/*
 * Turns text typed for a typed cell into the bytes to store, or into a note saying why it can't.
 * value_bytes picks a converter by the cell's kind; each one trims the text, parses it, checks the
 * result against what the type can hold, and lays the bits out through bytes_of, except for GUIDs,
 * which build their bytes digit by digit. Failures come back through refused as an empty byte list
 * with a note: one wording for text that doesn't parse, another for a value outside the type's
 * range. Nothing is kept between calls.
 */
#include "entry/value_form.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "entry/date_form.h"
#include "platform/c_number.h"

namespace {

// Strips spaces only, so a tab stays and is left to the parsers. The early return matters: for
// blank text from would be npos.
std::string trimmed(const std::string& text)
{
    std::size_t from = text.find_first_not_of(' ');
    if (from == std::string::npos)
        return {};
    return text.substr(from, text.find_last_not_of(' ') - from + 1);
}

ValueBytes refused(std::string note) { return {{}, std::move(note)}; }

ValueBytes not_a(const char* what, const CellType& type, const std::string& text)
{
    return refused(std::string(" Not a ") + what + " for " + type.name + ": " + text + ".");
}

ValueBytes out_of_range(const CellType& type, const std::string& bounds)
{
    return refused(std::string(" Out of range for ") + type.name + ": " + bounds + ".");
}

// The low width bytes of value in the order given.
std::vector<std::uint8_t> bytes_of(std::uint64_t value, int width, ByteOrder order)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width));
    for (int i = 0; i < width; ++i) {
        // Byte i of the value, counted from the lowest, goes to place i or to its mirror: 0x1234
        // at width 2 is stored as 34 12 when little and 12 34 otherwise.
        int at = order == ByteOrder::little ? i : width - 1 - i;
        bytes[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    return bytes;
}

// An integer of any length: its sign, and its magnitude while it fits 64 bits.
struct Integer {
    bool negative = false;
    // Once this is set, magnitude no longer means anything and must not be read.
    bool huge = false;  // beyond 64 bits
    std::uint64_t magnitude = 0;
};

std::optional<Integer> read_integer(const std::string& text)
{
    Integer number;
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        number.negative = text[at++] == '-';
    int base = 10;
    // At least one character must follow the prefix. A bare "0x" is therefore read as decimal and
    // fails at the x.
    if (text.size() - at > 2 && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X')) {
        base = 16;
        at += 2;
    }
    if (at == text.size())
        return std::nullopt;
    for (; at < text.size(); ++at) {
        char c = text[at];
        int digit = c >= '0' && c <= '9' ? c - '0'
                  : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                         : -1;
        if (digit < 0)
            return std::nullopt;
        auto b = static_cast<std::uint64_t>(base), d = static_cast<std::uint64_t>(digit);
        // Tested before multiplying, so the product can't wrap. For 18446744073709551615 the last
        // step compares 1844674407370955161 with (UINT64_MAX - 5) / 10, which is equal, so it
        // still fits. A number that is too long is read on to its end, so that a stray character
        // later makes it no number rather than one out of range.
        if (number.magnitude > (UINT64_MAX - d) / b)
            number.huge = true;
        else
            number.magnitude = number.magnitude * b + d;
    }
    return number;
}

ValueBytes integer_bytes(const CellType& type, ByteOrder order, const std::string& text)
{
    auto number = read_integer(trimmed(text));
    if (!number)
        return not_a("number", type, text);
    // Width must be 1 to 8, or the shifts below are undefined.
    int bits = 8 * type.width;
    bool is_signed = type.kind == CellKind::signed_integer;
    // The type's largest value, and how far below zero it goes.
    std::uint64_t most = is_signed ? (std::uint64_t{1} << (bits - 1)) - 1 : UINT64_MAX >> (64 - bits);
    // At width 1 a signed type gets 127 and 128, an unsigned one 255 and 0, so "-0" is accepted
    // for an unsigned type and "-1" is not.
    std::uint64_t least_magnitude = is_signed ? most + 1 : 0;
    bool fits = !number->huge && (number->negative ? number->magnitude <= least_magnitude : number->magnitude <= most);
    if (!fits) {
        char bounds[64];
        if (is_signed)
            std::snprintf(bounds, sizeof bounds, "-%" PRIu64 " to %" PRIu64, least_magnitude, most);
        else
            std::snprintf(bounds, sizeof bounds, "0 to %" PRIu64, most);
        return out_of_range(type, bounds);
    }
    // Unsigned wraparound gives the two's complement: -28 becomes 0xFF...E4, and a one-byte cell
    // keeps E4.
    std::uint64_t value = number->negative ? 0 - number->magnitude : number->magnitude;
    return {bytes_of(value, type.width, order), {}};
}

ValueBytes real_bytes(const CellType& type, ByteOrder order, const std::string& text)
{
    bool single = type.width == 4;
    std::string form = trimmed(text);
    // A 4-byte real is parsed as a float from the start, since going through double would round
    // twice. The narrowing cast further down then loses nothing.
    auto number = single ? platform::read_c_float(form) : platform::read_c_double(form);
    if (!number)
        return not_a("number", type, text);
    // Only a finite number that overflows is refused, such as 1e39 for a float. A typed "inf"
    // parses without a range error and is stored as infinity.
    if (number->too_large)
        return out_of_range(type, single ? "-3.40282347e+38 to 3.40282347e+38"
                                         : "-1.7976931348623157e+308 to 1.7976931348623157e+308");
    std::uint64_t bits = 0;
    if (single) {
        auto value = static_cast<float>(number->value);
        std::uint32_t low;
        std::memcpy(&low, &value, sizeof low);
        bits = low;
    } else {
        std::memcpy(&bits, &number->value, sizeof bits);
    }
    return {bytes_of(bits, type.width, order), {}};
}

ValueBytes unix_time_bytes(const CellType& type, ByteOrder order, const std::string& text)
{
    auto when = read_date_form(trimmed(text));
    if (!when)
        return not_a("date", type, text);
    bool narrow = type.width == 4;
    std::int64_t seconds = unix_seconds(*when);
    // Four-byte times are bounded by signed 32-bit seconds. Wider ones are bounded by the year
    // instead, so year 0 is refused.
    bool fits = narrow ? seconds >= INT32_MIN && seconds <= INT32_MAX : when->year >= 1;
    if (!fits)
        return out_of_range(type, narrow ? "1901-12-13 20:45:52 to 2038-01-19 03:14:07"
                                         : "0001-01-01 00:00:00 to 9999-12-31 23:59:59");
    // Times before 1970 are negative seconds; the cast keeps their two's complement bits.
    return {bytes_of(static_cast<std::uint64_t>(seconds), type.width, order), {}};
}

ValueBytes dos_time_bytes(const CellType& type, const std::string& text)
{
    auto when = read_date_form(trimmed(text));
    if (!when)
        return not_a("date", type, text);
    auto words = to_dos_words(*when);
    if (!words)
        return out_of_range(type, "1980-01-01 00:00:00 to 2107-12-31 23:59:58");
    // The date is the high word and the time the low one, so the time's two bytes come first in
    // the file. The inspector's byte order plays no part here.
    return {bytes_of(static_cast<std::uint64_t>(words->date) << 16 | words->time, 4, ByteOrder::little), {}};
}

// "{00112233-4455-6677-8899-AABBCCDDEEFF}" or the same without braces, digits of
// either case; its first three groups are kept little-endian.
ValueBytes guid_bytes(const std::string& text)
{
    std::string form = trimmed(text);
    // Braces are dropped only as a pair; with a single one the length check below fails.
    if (form.size() == 38 && form.front() == '{' && form.back() == '}')
        form = form.substr(1, 36);
    constexpr std::string_view shape = "00000000-0000-0000-0000-000000000000";
    bool ok = form.size() == shape.size();
    std::vector<int> digits;
    for (std::size_t i = 0; ok && i < shape.size(); ++i) {
        char c = form[i];
        if (shape[i] == '-') {
            ok = c == '-';
            continue;
        }
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        // The loop ends at the first wrong character, so digits holds a full 32 valid entries only
        // when ok is still true afterwards.
        ok = digit >= 0;
        digits.push_back(digit);
    }
    if (!ok)
        return refused(" Not a GUID: " + text + ".");
    // Each pair of digits makes one byte in the order typed. The reversals then turn a first group
    // of 00112233 into 33 22 11 00, while the last eight bytes stay as typed.
    std::vector<std::uint8_t> bytes(16);
    for (std::size_t i = 0; i < 16; ++i)
        bytes[i] = static_cast<std::uint8_t>(digits[2 * i] << 4 | digits[2 * i + 1]);
    // The groups of 4, 2 and 2 bytes stand reversed in the file.
    std::reverse(bytes.begin(), bytes.begin() + 4);
    std::reverse(bytes.begin() + 4, bytes.begin() + 6);
    std::reverse(bytes.begin() + 6, bytes.begin() + 8);
    return {bytes, {}};
}

}  // namespace

ValueBytes value_bytes(const CellType& type, ByteOrder order, const std::string& text)
{
    switch (type.kind) {
    case CellKind::unsigned_integer:
    case CellKind::signed_integer: return integer_bytes(type, order, text);
    case CellKind::real: return real_bytes(type, order, text);
    case CellKind::unix_time: return unix_time_bytes(type, order, text);
    case CellKind::dos_time: return dos_time_bytes(type, text);
    case CellKind::guid: return guid_bytes(text);
    case CellKind::character: break;
    }
    // A character cell gets neither bytes nor a note, so an empty note alone doesn't prove that
    // there are bytes.
    return refused({});
}

std::string short_file_note(const CellType& type, std::size_t available)
{
    // The article follows how the first letter is spoken: "An s16", "An f32", but "A u32".
    const char* article = type.name[0] == 's' || type.name[0] == 'f' ? "An" : "A";
    char text[120];
    std::snprintf(text, sizeof text, " %s %s needs %d byte%s: the file ends %zu byte%s after the cursor.", article,
                  type.name, type.width, type.width == 1 ? "" : "s", available, available == 1 ? "" : "s");
    return text;
}

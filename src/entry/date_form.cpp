/*
 * Converts a date and time between three shapes that all meet in DateTime: the 19-character text,
 * a signed count of seconds from 1970, and a pair of 16-bit FAT words. The functions that produce
 * a DateTime check its fields and return nothing for an impossible date or time. The ones that
 * take a DateTime expect such checked fields, and only to_dos_words tests the year, because its
 * words cannot hold every one. No state is kept between calls.
 */
#include "entry/date_form.h"

#include <chrono>
#include <cstdio>

namespace {

using std::chrono::day;
using std::chrono::days;
using std::chrono::month;
using std::chrono::sys_days;
using std::chrono::year;
using std::chrono::year_month_day;

constexpr std::int64_t day_seconds = 86400;

// Callers pass at most 99 for m and d, which chrono's month and day can hold. ok() knows month
// lengths and leap years, so 2024-02-29 passes and 2023-02-29, month 0 and day 0 do not.
bool real_date(int y, int m, int d)
{
    return year_month_day{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}}.ok();
}

std::int64_t days_since_1970(int y, int m, int d)
{
    sys_days date{year_month_day{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}}};
    return date.time_since_epoch().count();
}

// n digits from text at from on, as a number; -1 when any is not a digit.
int digits_at(std::string_view text, std::size_t from, std::size_t n)
{
    int value = 0;
    for (std::size_t i = from; i < from + n; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::optional<DateTime> read_date_form(std::string_view text)
{
    // "YYYY-MM-DD HH:MM:SS": the separators at fixed places, digits everywhere else.
    constexpr std::string_view shape = "0000-00-00 00:00:00";
    if (text.size() != shape.size())
        return std::nullopt;
    for (std::size_t i = 0; i < shape.size(); ++i)
        if (shape[i] != '0' && text[i] != shape[i])
            return std::nullopt;
    DateTime when{digits_at(text, 0, 4),  digits_at(text, 5, 2),  digits_at(text, 8, 2),
                  digits_at(text, 11, 2), digits_at(text, 14, 2), digits_at(text, 17, 2)};
    // Digits never add up to a negative number, so -1 can only mean a character that is no digit.
    if (when.year < 0 || when.month < 0 || when.day < 0 || when.hour < 0 || when.minute < 0 || when.second < 0)
        return std::nullopt;
    if (!real_date(when.year, when.month, when.day) || when.hour > 23 || when.minute > 59 || when.second > 59)
        return std::nullopt;
    return when;
}

std::string date_form_text(const DateTime& when)
{
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", when.year, when.month, when.day, when.hour,
                  when.minute, when.second);
    return text;
}

std::int64_t unix_seconds(const DateTime& when)
{
    return days_since_1970(when.year, when.month, when.day) * day_seconds + when.hour * 3600 + when.minute * 60 +
           when.second;
}

std::optional<DateTime> from_unix_seconds(std::int64_t seconds)
{
    // Judged in days first, so that no second count near the 64-bit bounds overflows.
    std::int64_t day_count = seconds / day_seconds;
    std::int64_t rest = seconds % day_seconds;
    // Division rounds toward zero, but a day has to start at its midnight: -1 gives day 0 and rest
    // -1, corrected to day -1 and rest 86399, which is 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += day_seconds;
        --day_count;
    }
    if (day_count < days_since_1970(1, 1, 1) || day_count > days_since_1970(9999, 12, 31))
        return std::nullopt;
    year_month_day date{sys_days{days{day_count}}};
    return DateTime{static_cast<int>(date.year()),
                    static_cast<int>(static_cast<unsigned>(date.month())),
                    static_cast<int>(static_cast<unsigned>(date.day())),
                    static_cast<int>(rest / 3600),
                    static_cast<int>(rest / 60 % 60),
                    static_cast<int>(rest % 60)};
}

std::optional<DateTime> from_dos_words(std::uint16_t time, std::uint16_t date)
{
    DateTime when{1980 + (date >> 9), date >> 5 & 0x0F, date & 0x1F, time >> 11, time >> 5 & 0x3F, (time & 0x1F) * 2};
    // The bit fields hold more than a clock or calendar does: stored seconds of 30 double to 60,
    // and a zero date word has month 0, so both give nothing.
    if (!real_date(when.year, when.month, when.day) || when.hour > 23 || when.minute > 59 || when.second > 59)
        return std::nullopt;
    return when;
}

std::optional<DosWords> to_dos_words(const DateTime& when)
{
    // The year has seven bits, so 1980 + 127 = 2107 is the last. 2025-01-01 packs as 45 << 9 | 1
    // << 5 | 1 = 0x5A21.
    if (when.year < 1980 || when.year > 2107)
        return std::nullopt;
    return DosWords{static_cast<std::uint16_t>(when.hour << 11 | when.minute << 5 | when.second / 2),
                    static_cast<std::uint16_t>((when.year - 1980) << 9 | when.month << 5 | when.day)};
}

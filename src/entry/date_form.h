// Dates as the byte inspector reads and writes them: "YYYY-MM-DD HH:MM:SS" in UTC, from
// and to Unix seconds and the date-time words FAT keeps.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct DateTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
};

// The form exactly, of a real date (no 2023-02-29) in the years 0000 to 9999.
std::optional<DateTime> read_date_form(std::string_view text);
std::string date_form_text(const DateTime& when);

// Seconds since 1970-01-01 00:00:00 UTC and back; nothing outside the years 0001 to 9999.
std::int64_t unix_seconds(const DateTime& when);
std::optional<DateTime> from_unix_seconds(std::int64_t seconds);

// FAT's time word (hours, minutes, seconds halved) and date word (years from 1980, month,
// day); nothing when they hold no real date.
std::optional<DateTime> from_dos_words(std::uint16_t time, std::uint16_t date);
struct DosWords {
    std::uint16_t time = 0;
    std::uint16_t date = 0;
};
// Nothing outside 1980-01-01 00:00:00 to 2107-12-31 23:59:59; an odd second is kept as
// the even one before it.
std::optional<DosWords> to_dos_words(const DateTime& when);

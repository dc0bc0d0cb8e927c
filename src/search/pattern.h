// A search pattern as a value: 1 to 20 bytes, which bits of each must match, and the
// compare rule. The field makes one, the prompt adds the rule, the scans take it, and the
// search state keeps the last one given.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr std::size_t max_pattern_length = 20;

// The underlying values are those of the search state's case flag.
enum class CaseRule : std::uint16_t {
    exact = 0,        // bytes match only when equal
    either_case = 1,  // the letters a-z and A-Z match in either case
};

// The bits of a pattern byte that a file byte must match: the whole byte, one hex digit
// of it (typed as `?` for the other), or none.
inline constexpr std::uint8_t known_whole = 0xFF;
inline constexpr std::uint8_t known_high = 0xF0;
inline constexpr std::uint8_t known_low = 0x0F;
inline constexpr std::uint8_t known_none = 0x00;

struct Pattern {
    std::array<std::uint8_t, max_pattern_length> bytes{};  // the unknown bits are 0
    std::array<std::uint8_t, max_pattern_length> known = all_known();
    std::size_t length = 0;
    CaseRule case_rule = CaseRule::exact;

    // True when some byte has a digit unknown.
    bool masked() const
    {
        for (std::size_t j = 0; j < length; ++j)
            if (known[j] != known_whole)
                return true;
        return false;
    }

    bool operator==(const Pattern&) const = default;

private:
    static constexpr std::array<std::uint8_t, max_pattern_length> all_known()
    {
        std::array<std::uint8_t, max_pattern_length> whole{};
        whole.fill(known_whole);
        return whole;
    }
};

// The pattern of length bytes known whole.
inline Pattern exact_pattern(const std::uint8_t* bytes, std::size_t length, CaseRule rule = CaseRule::exact)
{
    Pattern pattern;
    pattern.length = length < max_pattern_length ? length : max_pattern_length;
    for (std::size_t j = 0; j < pattern.length; ++j)
        pattern.bytes[j] = bytes[j];
    pattern.case_rule = rule;
    return pattern;
}

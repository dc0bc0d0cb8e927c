#include "search/matcher.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "console/hex.h"

namespace {

// Sixteen bytes side by side; the compiler turns the operations on them into vector code.
using Lanes = std::uint8_t __attribute__((vector_size(16)));
constexpr std::size_t lane_count = 16;

Lanes load_lanes(const std::uint8_t* bytes)
{
    Lanes lanes;
    std::memcpy(&lanes, bytes, sizeof lanes);
    return lanes;
}

Lanes splat(std::uint8_t b) { return Lanes{} + b; }

bool is_letter(std::uint8_t b)
{
    std::uint8_t lower = b | 0x20;
    return lower >= 'a' && lower <= 'z';
}

bool matches_at(const PatternMatcher& matcher, const std::uint8_t* at)
{
    if (!matcher.fold)
        return std::memcmp(at, matcher.pattern.data(), matcher.length) == 0;
    for (std::size_t j = 0; j < matcher.length; ++j)
        if (upper_case(at[j]) != matcher.pattern[j])
            return false;
    return true;
}

}  // namespace

PatternMatcher make_matcher(const Pattern& given)
{
    PatternMatcher matcher;
    assert(given.length <= max_pattern_length);
    bool case_insensitive = given.case_rule == CaseRule::either_case;
    matcher.length = given.length;
    matcher.fold = case_insensitive;
    for (std::size_t j = 0; j < matcher.length; ++j)
        matcher.pattern[j] = case_insensitive ? upper_case(given.bytes[j]) : given.bytes[j];
    if (matcher.length == 0)
        return matcher;
    // A letter's two cases differ only in bit 5, so setting that bit folds both to lower case.
    std::uint8_t first = matcher.pattern[0];
    std::uint8_t last = matcher.pattern[matcher.length - 1];
    matcher.first_mask = case_insensitive && is_letter(first) ? 0x20 : 0;
    matcher.first_value = first | matcher.first_mask;
    matcher.last_mask = case_insensitive && is_letter(last) ? 0x20 : 0;
    matcher.last_value = last | matcher.last_mask;
    return matcher;
}

#if defined(__x86_64__)
struct WideTests {
    __m256i first_mask, first_value, last_mask, last_value;
};

// A bit for each of the 32 starts from s whose first and last bytes pass.
__attribute__((target("avx2"))) inline std::uint32_t wide_hits(const WideTests& t, const std::uint8_t* at, std::size_t tail)
{
    __m256i first = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)), t.first_mask);
    __m256i last = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + tail)), t.last_mask);
    __m256i both = _mm256_and_si256(_mm256_cmpeq_epi8(first, t.first_value), _mm256_cmpeq_epi8(last, t.last_value));
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(both));
}

// Sixty-four starts a pass on processors with AVX2: the tests give a bit a start, and
// only the starts whose bits are set are compared in full. Gives the first match, or
// no_match with done set to the starts tested.
__attribute__((target("avx2"))) std::size_t find_wide(const PatternMatcher& matcher, const std::uint8_t* bytes,
                                                      std::size_t starts, std::size_t& done)
{
    std::size_t tail = matcher.length - 1;
    const WideTests t{_mm256_set1_epi8(static_cast<char>(matcher.first_mask)),
                      _mm256_set1_epi8(static_cast<char>(matcher.first_value)),
                      _mm256_set1_epi8(static_cast<char>(matcher.last_mask)),
                      _mm256_set1_epi8(static_cast<char>(matcher.last_value))};
    std::size_t s = 0;
    for (; s + 64 <= starts; s += 64) {
        std::uint64_t bits = wide_hits(t, bytes + s, tail) | std::uint64_t{wide_hits(t, bytes + s + 32, tail)} << 32;
        for (; bits != 0; bits &= bits - 1) {
            std::size_t at = s + static_cast<std::size_t>(__builtin_ctzll(bits));
            if (matches_at(matcher, bytes + at))
                return at;
        }
    }
    done = s;
    return no_match;
}
#endif

std::size_t find_match(const PatternMatcher& matcher, const std::uint8_t* bytes, std::size_t size, std::size_t starts)
{
    if (matcher.length == 0 || size < matcher.length)
        return no_match;
    std::size_t tail = matcher.length - 1;
    if (starts > size - tail)
        starts = size - tail;
    std::size_t s = 0;
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2")) {
        std::size_t at = find_wide(matcher, bytes, starts, s);
        if (at != no_match)
            return at;
    }
#endif
    const Lanes first_mask = splat(matcher.first_mask), first_value = splat(matcher.first_value);
    const Lanes last_mask = splat(matcher.last_mask), last_value = splat(matcher.last_value);
    // Sixteen starts at a time while the last byte of the sixteenth start is in range;
    // only starts whose first and last bytes both pass are compared in full.
    for (; s + lane_count <= starts; s += lane_count) {
        auto hits = ((load_lanes(bytes + s) | first_mask) == first_value) &
                     ((load_lanes(bytes + s + tail) | last_mask) == last_value);
        std::uint64_t halves[2];
        std::memcpy(halves, &hits, sizeof halves);
        if ((halves[0] | halves[1]) == 0)
            continue;
        for (std::size_t lane = 0; lane < lane_count; ++lane)
            if (hits[lane] != 0 && matches_at(matcher, bytes + s + lane))
                return s + lane;
    }
    for (; s < starts; ++s)
        if (matches_at(matcher, bytes + s))
            return s;
    return no_match;
}

std::size_t find_last_match(const PatternMatcher& matcher, const std::uint8_t* bytes, std::size_t size,
                            std::size_t starts)
{
    // Stretches of starts from the top down, each searched forward to its last match: as
    // fast as the forward search while matches are rare, and a stretch stays in the cache.
    // They begin short and double, so that a match near the top costs little.
    std::size_t stretch = 64;
    for (std::size_t high = starts; high > 0; stretch = std::min<std::size_t>(stretch * 2, 4096)) {
        std::size_t low = high > stretch ? high - stretch : 0;
        std::size_t last = no_match;
        for (std::size_t from = low; from < high;) {
            std::size_t at = find_match(matcher, bytes + from, size - from, high - from);
            if (at == no_match)
                break;
            last = from + at;
            from = last + 1;
        }
        if (last != no_match)
            return last;
        high = low;
    }
    return no_match;
}

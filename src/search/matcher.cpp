#include "search/matcher.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

MatcherSettings matcher_settings;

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

bool passes(const ByteTest& test, std::uint8_t b) { return ((b | test.set) & test.keep) == test.value; }

bool matches_at(const PatternMatcher& matcher, const std::uint8_t* at)
{
    for (std::size_t j = 0; j < matcher.length; ++j)
        if (!passes(matcher.tests[j], at[j]))
            return false;
    return true;
}

ByteTest test_of(const Pattern& pattern, std::size_t j)
{
    std::uint8_t known = pattern.known[j];
    std::uint8_t b = pattern.bytes[j] & known;
    // A byte with a digit unknown is compared as it stands, never folded.
    if (known != known_whole)
        return {0, known, b};
    if (pattern.case_rule == CaseRule::either_case && is_letter(b))
        return {0x20, 0xFF, static_cast<std::uint8_t>(b | 0x20)};
    return {0, 0xFF, b};
}

// How little a start is likely to pass the test: the bits it knows first, then how rare
// its byte is in files (zeros and 0xFF fill, text is common, high bytes are rarer).
int rarity(const ByteTest& test)
{
    int bits = std::popcount(static_cast<unsigned>(test.keep)) - std::popcount(static_cast<unsigned>(test.set));
    int byte_rank = 0;
    if (test.keep == 0xFF) {
        std::uint8_t b = test.value;
        byte_rank = b == 0x00 || b == 0xFF ? 0 : b == ' ' ? 1 : b >= 0x21 && b < 0x7F ? 2 : 3;
    }
    return bits * 4 + byte_rank;
}

// The anchors: the rarest byte (the first of the rarest), then the one that adds most to
// it: a test that passes other bytes first, then the rarest of those, then the farthest.
void choose_anchors(PatternMatcher& matcher)
{
    std::size_t first = 0;
    for (std::size_t j = 1; j < matcher.length; ++j)
        if (rarity(matcher.tests[j]) > rarity(matcher.tests[first]))
            first = j;
    const ByteTest& a = matcher.tests[first];
    auto worth = [&](std::size_t j) {
        const ByteTest& t = matcher.tests[j];
        bool unlike = t.set != a.set || t.keep != a.keep || t.value != a.value;
        std::size_t distance = j > first ? j - first : first - j;
        return (unlike ? 1000 : 0) + rarity(t) * 25 + static_cast<int>(distance);
    };
    std::size_t second = first;
    for (std::size_t j = 0; j < matcher.length; ++j)
        if (j != first && (second == first || worth(j) > worth(second)))
            second = j;
    matcher.anchor_at[0] = first;
    matcher.anchor_at[1] = second;
}

}  // namespace

PatternMatcher make_matcher(const Pattern& pattern)
{
    PatternMatcher matcher;
    assert(pattern.length <= max_pattern_length);
    matcher.length = pattern.length;
    for (std::size_t j = 0; j < matcher.length; ++j)
        matcher.tests[j] = test_of(pattern, j);
    if (matcher.length > 0)
        choose_anchors(matcher);
    return matcher;
}

#if defined(__x86_64__)
struct WideTest {
    __m256i set, keep, value;
    std::size_t at;
};

__attribute__((target("avx2"))) inline WideTest wide_test(const PatternMatcher& matcher, int k)
{
    const ByteTest& t = matcher.tests[matcher.anchor_at[k]];
    return {_mm256_set1_epi8(static_cast<char>(t.set)), _mm256_set1_epi8(static_cast<char>(t.keep)),
            _mm256_set1_epi8(static_cast<char>(t.value)), matcher.anchor_at[k]};
}

// Plain anchors (bytes known whole, not folded) need the compare alone.
template <bool plain>
__attribute__((target("avx2"))) inline __m256i wide_pass(const WideTest& t, const std::uint8_t* s)
{
    __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + t.at));
    if constexpr (!plain)
        b = _mm256_and_si256(_mm256_or_si256(b, t.set), t.keep);
    return _mm256_cmpeq_epi8(b, t.value);
}

// A bit for each of the 32 starts from s that pass both anchors.
template <bool plain>
__attribute__((target("avx2"))) inline std::uint32_t wide_hits(const WideTest& a, const WideTest& b, const std::uint8_t* s)
{
    return static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_and_si256(wide_pass<plain>(a, s), wide_pass<plain>(b, s))));
}

// Sixty-four starts a pass on processors with AVX2: the anchors give a bit a start, and
// only the starts whose bits are set are compared in full. Gives the first match, or
// no_match with done set to the starts tested.
template <bool plain>
__attribute__((target("avx2"))) std::size_t find_wide(const PatternMatcher& matcher, const std::uint8_t* bytes,
                                                      std::size_t starts, std::size_t& done)
{
    const WideTest a = wide_test(matcher, 0), b = wide_test(matcher, 1);
    std::size_t s = 0;
    for (; s + 64 <= starts; s += 64) {
        std::uint64_t bits =
            wide_hits<plain>(a, b, bytes + s) | std::uint64_t{wide_hits<plain>(a, b, bytes + s + 32)} << 32;
        for (; bits != 0; bits &= bits - 1) {
            std::size_t at = s + static_cast<std::size_t>(__builtin_ctzll(bits));
            if (matches_at(matcher, bytes + at))
                return at;
        }
    }
    done = s;
    return no_match;
}

// The same with AVX-512: a mask register holds the 64 starts' bits of each anchor, the
// second compare only in the lanes the first passed. Four such steps are screened at
// once first: each anchor's bytes xor'ed with its value and the two or'ed together give a
// zero byte only where both pass, and the smallest of four such bytes is zero only where
// one of the 256 starts passes. That costs two loads and three simple operations a step
// where the masks cost two compares, and a block of random bytes is screened in about a
// sixteenth of its copy out of the page cache.
struct WideTest512 {
    __m512i set, keep, value;
    std::size_t at;
};

__attribute__((target("avx512bw"))) inline WideTest512 wide_test_512(const PatternMatcher& matcher, int k)
{
    const ByteTest& t = matcher.tests[matcher.anchor_at[k]];
    return {_mm512_set1_epi8(static_cast<char>(t.set)), _mm512_set1_epi8(static_cast<char>(t.keep)),
            _mm512_set1_epi8(static_cast<char>(t.value)), matcher.anchor_at[k]};
}

template <bool plain>
__attribute__((target("avx512bw"))) inline __m512i anchor_bytes_512(const WideTest512& t, const std::uint8_t* s)
{
    __m512i b = _mm512_loadu_si512(s + t.at);
    if constexpr (!plain)
        b = _mm512_and_si512(_mm512_or_si512(b, t.set), t.keep);
    return b;
}

// A bit for each of the 64 starts from s that pass both anchors.
template <bool plain>
__attribute__((target("avx512bw"))) inline std::uint64_t hits_512(const WideTest512& a, const WideTest512& b,
                                                                   const std::uint8_t* s)
{
    __mmask64 first = _mm512_cmpeq_epi8_mask(anchor_bytes_512<plain>(a, s), a.value);
    return _mm512_mask_cmpeq_epi8_mask(first, anchor_bytes_512<plain>(b, s), b.value);
}

// A byte for each of the 64 starts from s, zero where the start passes both anchors.
template <bool plain>
__attribute__((target("avx512bw"))) inline __m512i misses_512(const WideTest512& a, const WideTest512& b,
                                                               const std::uint8_t* s)
{
    __m512i off_a = _mm512_xor_si512(anchor_bytes_512<plain>(a, s), a.value);
    // off_a | (bytes_b ^ value_b)
    return _mm512_ternarylogic_epi32(off_a, anchor_bytes_512<plain>(b, s), b.value, 0xF6);
}

constexpr std::size_t screen_steps = 4;
constexpr std::size_t screened = 64 * screen_steps;

// Whether any of the 256 starts from s passes both anchors.
template <bool plain>
__attribute__((target("avx512bw"))) inline bool any_hit_512(const WideTest512& a, const WideTest512& b,
                                                            const std::uint8_t* s)
{
    __m512i fewest = _mm512_min_epu8(_mm512_min_epu8(misses_512<plain>(a, b, s), misses_512<plain>(a, b, s + 64)),
                                     _mm512_min_epu8(misses_512<plain>(a, b, s + 128),
                                                     misses_512<plain>(a, b, s + 192)));
    return _mm512_testn_epi8_mask(fewest, fewest) != 0;
}

// The first of the 64 starts from base that matches in full, or no_match.
template <bool plain>
__attribute__((target("avx512bw"))) inline std::size_t first_in_step_512(const PatternMatcher& matcher,
                                                                         const WideTest512& a, const WideTest512& b,
                                                                         const std::uint8_t* bytes, std::size_t base)
{
    for (std::uint64_t bits = hits_512<plain>(a, b, bytes + base); bits != 0; bits &= bits - 1) {
        std::size_t at = base + static_cast<std::size_t>(__builtin_ctzll(bits));
        if (matches_at(matcher, bytes + at))
            return at;
    }
    return no_match;
}

// The last of the 64 starts from base that matches in full, or no_match.
template <bool plain>
__attribute__((target("avx512bw"))) inline std::size_t last_in_step_512(const PatternMatcher& matcher,
                                                                        const WideTest512& a, const WideTest512& b,
                                                                        const std::uint8_t* bytes, std::size_t base)
{
    for (std::uint64_t bits = hits_512<plain>(a, b, bytes + base); bits != 0;) {
        int top = 63 - __builtin_clzll(bits);
        if (matches_at(matcher, bytes + base + static_cast<std::size_t>(top)))
            return base + static_cast<std::size_t>(top);
        bits &= ~(std::uint64_t{1} << top);
    }
    return no_match;
}

template <bool plain>
__attribute__((target("avx512bw"))) std::size_t find_wide_512(const PatternMatcher& matcher, const std::uint8_t* bytes,
                                                              std::size_t starts, std::size_t& done)
{
    const WideTest512 a = wide_test_512(matcher, 0), b = wide_test_512(matcher, 1);
    std::size_t s = 0;
    for (; s + screened <= starts; s += screened) {
        if (!any_hit_512<plain>(a, b, bytes + s))
            continue;
        for (std::size_t step = s; step < s + screened; step += 64)
            if (std::size_t at = first_in_step_512<plain>(matcher, a, b, bytes, step); at != no_match)
                return at;
    }
    for (; s + 64 <= starts; s += 64)
        if (std::size_t at = first_in_step_512<plain>(matcher, a, b, bytes, s); at != no_match)
            return at;
    done = s;
    return no_match;
}

// Backward from the top start down, the highest passing start first. Gives the last
// match, or no_match with below set to the starts left untested (those under it).
template <bool plain>
__attribute__((target("avx512bw"))) std::size_t find_last_wide_512(const PatternMatcher& matcher,
                                                                   const std::uint8_t* bytes, std::size_t starts,
                                                                   std::size_t& below)
{
    const WideTest512 a = wide_test_512(matcher, 0), b = wide_test_512(matcher, 1);
    std::size_t s = starts;
    for (; s >= screened; s -= screened) {
        if (!any_hit_512<plain>(a, b, bytes + s - screened))
            continue;
        for (std::size_t step = s; step > s - screened; step -= 64)
            if (std::size_t at = last_in_step_512<plain>(matcher, a, b, bytes, step - 64); at != no_match)
                return at;
    }
    for (; s >= 64; s -= 64)
        if (std::size_t at = last_in_step_512<plain>(matcher, a, b, bytes, s - 64); at != no_match)
            return at;
    below = s;
    return no_match;
}
#endif

namespace {

bool plain_anchors(const PatternMatcher& matcher)
{
    auto is_plain = [&](int k) {
        const ByteTest& t = matcher.tests[matcher.anchor_at[k]];
        return t.set == 0 && t.keep == 0xFF;
    };
    return is_plain(0) && is_plain(1);
}

#if defined(__x86_64__)
bool may_use_avx512() { return matcher_settings.widest == VectorUnit::avx512 && __builtin_cpu_supports("avx512bw"); }
bool may_use_avx2() { return matcher_settings.widest != VectorUnit::portable && __builtin_cpu_supports("avx2"); }
#endif

}  // namespace

std::size_t find_match(const PatternMatcher& matcher, const std::uint8_t* bytes, std::size_t size, std::size_t starts)
{
    if (matcher.length == 0 || size < matcher.length)
        return no_match;
    std::size_t tail = matcher.length - 1;
    if (starts > size - tail)
        starts = size - tail;
    std::size_t s = 0;
#if defined(__x86_64__)
    if (may_use_avx512()) {
        std::size_t at = plain_anchors(matcher) ? find_wide_512<true>(matcher, bytes, starts, s)
                                                : find_wide_512<false>(matcher, bytes, starts, s);
        if (at != no_match)
            return at;
    } else if (may_use_avx2()) {
        std::size_t at = plain_anchors(matcher) ? find_wide<true>(matcher, bytes, starts, s)
                                                : find_wide<false>(matcher, bytes, starts, s);
        if (at != no_match)
            return at;
    }
#endif
    const ByteTest& ta = matcher.tests[matcher.anchor_at[0]];
    const ByteTest& tb = matcher.tests[matcher.anchor_at[1]];
    const Lanes a_set = splat(ta.set), a_keep = splat(ta.keep), a_value = splat(ta.value);
    const Lanes b_set = splat(tb.set), b_keep = splat(tb.keep), b_value = splat(tb.value);
    const std::size_t a_at = matcher.anchor_at[0], b_at = matcher.anchor_at[1];
    // Sixteen starts at a time while the anchors of the sixteenth start are in range.
    for (; s + lane_count <= starts; s += lane_count) {
        auto hits = (((load_lanes(bytes + s + a_at) | a_set) & a_keep) == a_value) &
                    (((load_lanes(bytes + s + b_at) | b_set) & b_keep) == b_value);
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
    if (matcher.length == 0 || size < matcher.length)
        return no_match;
    starts = std::min(starts, size - matcher.length + 1);
#if defined(__x86_64__)
    if (may_use_avx512()) {
        std::size_t below = starts;
        std::size_t at = plain_anchors(matcher) ? find_last_wide_512<true>(matcher, bytes, starts, below)
                                                : find_last_wide_512<false>(matcher, bytes, starts, below);
        if (at != no_match)
            return at;
        for (std::size_t s = below; s > 0; --s)
            if (matches_at(matcher, bytes + s - 1))
                return s - 1;
        return no_match;
    }
#endif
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

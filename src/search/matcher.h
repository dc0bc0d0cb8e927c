// Finding a pattern of 1 to 20 bytes in a run of bytes. Each pattern byte is a test a file
// byte b passes when ((b | set) & keep) == value: a byte known whole is equal (a letter
// under the either-case rule equal in either case: set 0x20 folds both to lower case),
// a byte with one hex digit known is equal in that digit, as it stands, and a byte with
// none passes always.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "search/pattern.h"

inline constexpr std::size_t no_match = static_cast<std::size_t>(-1);

struct ByteTest {
    std::uint8_t set = 0;
    std::uint8_t keep = 0xFF;
    std::uint8_t value = 0;
};

struct PatternMatcher {
    std::array<ByteTest, max_pattern_length> tests{};
    std::size_t length = 0;
    // The two bytes tested 32 starts at a time, at these offsets into the pattern: the
    // rarest known whole, and another as unlike it as there is. Only a start that passes
    // both is tested in full.
    std::size_t anchor_at[2] = {0, 0};
};

// The widest vector unit the matcher may use, where the processor has it; the tests
// narrow it so that every path is checked on any machine.
enum class VectorUnit { avx512, avx2, portable };
struct MatcherSettings {
    VectorUnit widest = VectorUnit::avx512;
};
extern MatcherSettings matcher_settings;

PatternMatcher make_matcher(const Pattern& pattern);
// The first start below starts from which the whole pattern matches within the size bytes
// at bytes, or no_match.
std::size_t find_match(const PatternMatcher& matcher, const std::uint8_t* bytes, std::size_t size, std::size_t starts);
// The last start below starts from which the whole pattern matches within the size bytes
// at bytes, or no_match.
std::size_t find_last_match(const PatternMatcher& matcher, const std::uint8_t* bytes, std::size_t size,
                            std::size_t starts);

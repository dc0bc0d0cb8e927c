// Alt+X: the selection's bytes transformed in place, with editing on: xor, add or subtract
// a key of 1 to 20 bytes (the pattern field, repeated from the selection's first byte),
// every bit inverted, each byte rotated, the byte order of each 2, 4 or 8 bytes swapped,
// or the whole selection reversed. The question, the fields and the notes stand on the
// bar's upper row; the result goes in as one run, one undo step, whole or not at all. The
// selection and the cursor stay.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

enum class TransformKind { xor_key, add_key, subtract_key, invert, rotate, swap, reverse };

struct Transform {
    TransformKind kind = TransformKind::invert;
    std::vector<std::uint8_t> key;  // xor, add, subtract
    int bits = 0;                   // rotate: 1 to 7 left, -1 to -7 right
    std::size_t group = 2;          // swap: 2, 4 or 8
};

// A byte of the selection, its k-th, as xor, add, subtract, not or rotate make it.
std::uint8_t transform_byte(const Transform& transform, std::uint8_t byte, std::uint64_t k);
// The bytes of a selection of length bytes from its byte at on, as the transform makes
// them from the selection's bytes as they are (all of them: reverse and swap take bytes
// from elsewhere in it).
void transform_bytes(const Transform& transform, std::span<const std::uint8_t> selected, std::uint64_t at,
                     std::span<std::uint8_t> out);

void transform_selection();

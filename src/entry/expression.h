// The calculator's expressions: unsigned 64-bit integers written in decimal, hexadecimal
// (0x1F0 or 1F0h), octal (0o17) or binary (0b1010), or as a character in quotes ('A' is
// 65); the names pos (the cursor's file offset) and len (the file's length); the unary
// operators ~ - + and the binary operators * / % + - << >> & ^ | with C's precedence,
// and parentheses. A pure function of its text and the two names' values.
#pragma once
#include <cstdint>
#include <string_view>

struct ExpressionNames {
    std::uint64_t pos = 0;
    std::uint64_t len = 0;
};

enum class ExpressionStatus { value, empty, error };

struct ExpressionResult {
    ExpressionStatus status = ExpressionStatus::empty;
    std::uint64_t value = 0;
    // With status error: a short reason ("division by zero", "overflow", "missing )").
    const char* reason = nullptr;
};

enum class NumberStatus { value, malformed, overflow };

struct NumberLiteral {
    NumberStatus status = NumberStatus::malformed;
    std::uint64_t value = 0;
    int base = 10;  // 10, 16, 8 or 2, as the word was written
};

// One number as an expression writes it: decimal, 0x1F0 or 1F0h (a digit first), 0o17,
// 0b1010; nothing else in the word.
NumberLiteral read_number(std::string_view word);

// Evaluates text. Results that don't fit in 64 bits (a carry out of +, * or <<, a
// subtraction below zero, a literal too large) are errors, never wrapped silently; unary
// minus alone is two's complement, so -1 is the largest value. A malformed expression is
// reported before an arithmetic fault met on the way, since it is usually still being
// typed.
ExpressionResult evaluate_expression(std::string_view text, const ExpressionNames& names);

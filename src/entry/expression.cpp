#include "entry/expression.h"

#include <cctype>
#include <charconv>

#include "console/hex.h"

namespace {

// Binding levels of the binary operators, loosest first, as in C.
enum Level : int { level_or, level_xor, level_and, level_shift, level_add, level_multiply, level_count };

enum class Op { none, bit_or, bit_xor, bit_and, shift_left, shift_right, add, subtract, multiply, divide, remainder };

bool is_name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Only a is lowered, so b must be given in lower case.
bool equals_ignoring_case(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i])
            return false;
    return true;
}

}  // namespace

NumberLiteral read_number(std::string_view word)
{
    int base = 10;
    std::string_view digits = word;
    bool hex_suffix = word.size() > 1 && (word.back() == 'h' || word.back() == 'H') &&
                      std::isdigit(static_cast<unsigned char>(word[0]));
    // The suffix is tested before the prefixes and holds only if everything before it is a
    // hexadecimal digit. So 0b1h is hexadecimal B1, 177, and not a binary number.
    for (std::size_t i = 0; hex_suffix && i + 1 < word.size(); ++i)
        hex_suffix = is_hex_digit(static_cast<std::uint8_t>(word[i]));
    if (hex_suffix) {
        base = 16;
        digits = word.substr(0, word.size() - 1);
    } else if (word.size() > 1 && word[0] == '0' && std::isalpha(static_cast<unsigned char>(word[1]))) {
        char prefix = static_cast<char>(std::tolower(static_cast<unsigned char>(word[1])));
        // Base 0 marks an unknown prefix letter, as in 0z1, and is refused below. A leading zero
        // followed by a digit is no prefix: 017 is decimal 17, unlike in C.
        base = prefix == 'x' ? 16 : prefix == 'o' ? 8 : prefix == 'b' ? 2 : 0;
        digits = word.substr(2);
    }
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base == 0 ? 10 : base);
    // The end test catches a word with a wrong digit in it, such as 12z or 0b12. It comes before
    // the overflow test because from_chars runs through all the matching digits even when they
    // don't fit, so a long number with a stray letter is still malformed.
    if (base == 0 || digits.empty() || end != digits.data() + digits.size() ||
        (ec != std::errc{} && ec != std::errc::result_out_of_range))
        return {NumberStatus::malformed, 0, base};
    if (ec == std::errc::result_out_of_range)
        return {NumberStatus::overflow, 0, base};
    return {NumberStatus::value, value, base};
}

namespace {

class Parser {
public:
    Parser(std::string_view text, const ExpressionNames& names) : text_(text), names_(names) {}

    ExpressionResult run()
    {
        skip_blanks();
        if (at_ == text_.size())
            return {};
        std::uint64_t value = parse_binary(level_or);
        skip_blanks();
        if (at_ < text_.size())
            syntax(text_[at_] == ')' ? "unmatched )" : "unexpected character");
        const char* reason = syntax_error_ ? syntax_error_ : math_error_;
        if (reason)
            return {ExpressionStatus::error, 0, reason};
        return {ExpressionStatus::value, value, nullptr};
    }

private:
    void syntax(const char* reason)
    {
        // The first error is kept, as later ones may only follow from it: a lone ( first lacks a
        // number and then a closing parenthesis, and the missing number is reported.
        if (!syntax_error_)
            syntax_error_ = reason;
    }
    // Arithmetic faults leave the value 0 and parsing goes on, so a later syntax error wins.
    std::uint64_t math(const char* reason)
    {
        // The 0 left by one fault can cause another, so the first is kept: 1/(2-3) reports the
        // subtraction below zero, not the division by the 0 it left.
        if (!math_error_)
            math_error_ = reason;
        return 0;
    }

    void skip_blanks()
    {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t'))
            ++at_;
    }

    bool take(std::string_view token)
    {
        // substr throws if at_ is past the end, so whatever advances at_ must stop at text_.size()
        // at the latest.
        if (text_.substr(at_, token.size()) != token)
            return false;
        at_ += token.size();
        return true;
    }

    // The operator of the given level at the reading point, taken; Op::none if there is none.
    Op take_operator(int level)
    {
        skip_blanks();
        switch (level) {
        case level_or: return take("|") ? Op::bit_or : Op::none;
        case level_xor: return take("^") ? Op::bit_xor : Op::none;
        case level_and: return take("&") ? Op::bit_and : Op::none;
        case level_shift: return take("<<") ? Op::shift_left : take(">>") ? Op::shift_right : Op::none;
        case level_add: return take("+") ? Op::add : take("-") ? Op::subtract : Op::none;
        // Stands for level_multiply; a level added to the enum needs its own case above, or it
        // would take these operators.
        default: return take("*") ? Op::multiply : take("/") ? Op::divide : take("%") ? Op::remainder : Op::none;
        }
    }

    std::uint64_t apply(Op op, std::uint64_t a, std::uint64_t b)
    {
        std::uint64_t result = 0;
        switch (op) {
        case Op::bit_or: return a | b;
        case Op::bit_xor: return a ^ b;
        case Op::bit_and: return a & b;
        case Op::shift_left:
            // Tested first because C++ leaves a shift by the full width or more undefined.
            if (b >= 64)
                return math("shift of 64 or more");
            // Shifting back shows whether bits were lost: 0xFF << 60 comes back as 0xF, so it is
            // an overflow.
            if (((a << b) >> b) != a)
                return math("overflow");
            return a << b;
        case Op::shift_right: return b >= 64 ? math("shift of 64 or more") : a >> b;
        case Op::add: return __builtin_add_overflow(a, b, &result) ? math("overflow") : result;
        case Op::subtract: return b > a ? math("below zero") : a - b;
        case Op::multiply: return __builtin_mul_overflow(a, b, &result) ? math("overflow") : result;
        case Op::divide: return b == 0 ? math("division by zero") : a / b;
        case Op::remainder: return b == 0 ? math("division by zero") : a % b;
        case Op::none: break;
        }
        return 0;
    }

    std::uint64_t parse_binary(int level)
    {
        if (level == level_count)
            return parse_unary();
        std::uint64_t value = parse_binary(level + 1);
        // The loop groups operators of one level from the left: 10-3-2 goes 10, 7, 5. The right
        // operand is read one level tighter, so in 1+2*3 the addition receives 6.
        for (Op op = take_operator(level); op != Op::none; op = take_operator(level))
            value = apply(op, value, parse_binary(level + 1));
        return value;
    }

    std::uint64_t parse_unary()
    {
        skip_blanks();
        if (take("~"))
            return ~parse_unary();
        // The negated value is a large unsigned number to the operators around it: -1 + 1 is an
        // overflow, not 0.
        if (take("-"))
            return ~parse_unary() + 1;  // two's complement, as C negates an unsigned value
        if (take("+"))
            return parse_unary();
        return parse_primary();
    }

    std::uint64_t parse_primary()
    {
        skip_blanks();
        if (at_ == text_.size()) {
            syntax("missing number");
            return 0;
        }
        char c = text_[at_];
        if (c == '(') {
            ++at_;
            std::uint64_t value = parse_binary(level_or);
            skip_blanks();
            if (!take(")"))
                syntax("missing )");
            return value;
        }
        if (c == '\'')
            return parse_character();
        if (!is_name_char(c)) {
            syntax("missing number");
            return 0;
        }
        std::size_t start = at_;
        while (at_ < text_.size() && is_name_char(text_[at_]))
            ++at_;
        std::string_view word = text_.substr(start, at_ - start);
        // The first character tells a number from a name: 0FFh is 255, while FFh is an unknown
        // name. The whole word has been taken already, so 12abc is one bad number and not 12 with
        // something after it.
        if (std::isdigit(static_cast<unsigned char>(c)))
            return parse_number(word);
        if (equals_ignoring_case(word, "pos"))
            return names_.pos;
        if (equals_ignoring_case(word, "len"))
            return names_.len;
        syntax("unknown name");
        return 0;
    }

    // One character between quotes, any byte at all (a quote too: ''' is 39).
    std::uint64_t parse_character()
    {
        // The closing quote must stand exactly two places on, so '' and 'AB' both fail here. Going
        // to the end of the text then stops the parse.
        if (at_ + 2 >= text_.size() || text_[at_ + 2] != '\'') {
            syntax("missing '");
            at_ = text_.size();
            return 0;
        }
        auto value = static_cast<unsigned char>(text_[at_ + 1]);
        at_ += 3;
        return value;
    }

    std::uint64_t parse_number(std::string_view word)
    {
        NumberLiteral number = read_number(word);
        if (number.status == NumberStatus::malformed)
            syntax("bad number");
        if (number.status == NumberStatus::overflow)
            return math("overflow");
        return number.value;
    }

    std::string_view text_;
    const ExpressionNames& names_;
    std::size_t at_ = 0;
    const char* syntax_error_ = nullptr;
    const char* math_error_ = nullptr;
};

}  // namespace

ExpressionResult evaluate_expression(std::string_view text, const ExpressionNames& names)
{
    // The result outlives the Parser: its reason is null or points to a string literal.
    return Parser(text, names).run();
}

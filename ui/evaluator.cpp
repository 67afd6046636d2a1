/*
 * Turns typed text into a number in two stages. Prepare normalises the text, then a plain number
 * is read directly; anything else is checked for allowed characters, parsed into a tree and
 * evaluated. The direct route matters because it alone accepts a leading sign or an exponent: -5
 * and 1E3 are valid, but -5+3 and 1E3+1 are refused. Parse works through one set of slots per
 * parenthesis level and calls itself for each group. Errors travel back as values, and the first
 * one met stops the work.
 */
#include "ui/evaluator.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "ui/console.h"

std::string EvalErrorText(EvalError error) {
    switch (error) {
        case EvalError::None: return "";
        case EvalError::MissingParenthesis: return "Missing parenthesis";
        case EvalError::InvalidCharacter: return "Invalid character in input";
        case EvalError::InvalidNumber: return "Invalid number";
        case EvalError::OperatorExpected: return "Operator expected";
        case EvalError::NumberExpected: return "Number expected";
        case EvalError::EmptyExpression: return "Empty expression";
        case EvalError::DivisionByZero: return "Division by zero";
        case EvalError::WholeNumberExpected: return "Whole number expected";
    }
    return "";
}

// ---- Tree ----------------------------------------------------------------

Evaluation<double> NumberNode::Evaluate() const { return {value_}; }

// Errors of the operands are passed up unchanged. Division evaluates its divisor first, so a zero
// divisor is reported before the dividend is looked at.
Evaluation<double> OperatorNode::Evaluate() const {
    if (op_ == '/') {
        const Evaluation<double> divisor = right_->Evaluate();
        if (!divisor.Ok()) return divisor;
        if (divisor.value == 0) return {0, EvalError::DivisionByZero};
        const Evaluation<double> dividend = left_->Evaluate();
        if (!dividend.Ok()) return dividend;
        return {dividend.value / divisor.value};
    }
    const Evaluation<double> a = left_->Evaluate();
    if (!a.Ok()) return a;
    const Evaluation<double> b = right_->Evaluate();
    if (!b.Ok()) return b;
    switch (op_) {
        case '+': return {a.value + b.value};
        case '-': return {a.value - b.value};
        case '*': return {a.value * b.value};
        case '^': return {Power(a.value, b.value)};
    }
    // Parse builds nodes only for the five operators handled above, so its trees do not get here.
    return {};
}

namespace {
// Applied before PI is expanded, so the prepared text may be longer. It also bounds how deeply
// Parse can recurse, since each nested group needs two characters.
constexpr size_t MaxInput = 255;

std::string Prepare(const std::string& text) {
    // Upper case comes before the replacement, which lets pi and Pi match as well.
    std::string s = UpperText(RemoveBlanks(text.substr(0, MaxInput)));
    return ReplaceAll("PI", s, "3.141592654");
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A plain real: optional sign, digits with an optional fraction, optional exponent.
std::optional<double> ReadPlainReal(const std::string& s) {
    size_t i = 0, n = s.size();
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < n && IsDigit(s[i])) ++i, ++digits;
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && IsDigit(s[i])) ++i, ++digits;
    }
    // Digits may stand on either side of the point: .5 and 5. pass, a lone point does not.
    if (digits == 0) return std::nullopt;
    if (i < n && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < n && IsDigit(s[i])) ++i, ++expDigits;
        if (expDigits == 0) return std::nullopt;
    }
    if (i != n) return std::nullopt;
    // The whole text has been matched by now, so strtod can't stop early or take forms such as
    // "inf" or hexadecimal. A value too large comes back infinite and is refused below.
    const double value = std::strtod(s.c_str(), nullptr);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int32_t> ReadPlainWhole(const std::string& s) {
    bool negative = !s.empty() && s[0] == '-';
    size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
    if (i == s.size()) return std::nullopt;
    // Leading zeros are allowed however many; the magnitude must fit 32 bits.
    int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (!IsDigit(s[i])) return std::nullopt;
        v = v * 10 + (s[i] - '0');
        // Testing after each digit keeps the 64-bit sum from overflowing. One above INT32_MAX is
        // let through here because -2147483648 needs it; without the minus sign the final range
        // test refuses it.
        if (v > int64_t(INT32_MAX) + 1) return std::nullopt;
    }
    if (negative) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return int32_t(v);
}

bool AllowedCharacters(const std::string& s) {
    for (char c : s)
        if (!IsDigit(c) && std::string_view(".()+-*/^").find(c) == std::string_view::npos) return false;
    return true;
}

bool IsOperator(char c) { return c == '+' || c == '-' || c == '*' || c == '/' || c == '^'; }

using Tree = std::unique_ptr<ExprNode>;

// The four slots of one level of the left-to-right parse.
struct ParseSlots {
    // Left and output are never both held, and op is set only while left is. For 2+3*4, the 3
    // completes output as 2+3, the * moves that to left, and the 4 completes (2+3)*4, giving 20.
    Tree left;
    char op = 0;
    Tree output;
};

EvalError Parse(const std::string& text, Tree& tree);

// An operand (number or group) arrives.
EvalError TakeOperand(ParseSlots& slots, Tree operand) {
    if (!slots.left) {
        // An operand right after a completed operation has no operator between.
        if (slots.output) return EvalError::OperatorExpected;
        slots.left = std::move(operand);
        return EvalError::None;
    }
    // Two operands side by side, as in 2(3), end here; multiplication is not implied.
    if (!slots.op) return EvalError::OperatorExpected;
    slots.output = std::make_unique<OperatorNode>(slots.op, std::move(slots.left), std::move(operand));
    slots.op = 0;
    return EvalError::None;
}

// A sign is treated as an operator too, so 3*-2 fails because op is already set, and a sign at the
// start of a group fails for want of a left operand.
EvalError TakeOperator(ParseSlots& slots, char op) {
    if (slots.op) return EvalError::NumberExpected;
    if (slots.output) slots.left = std::move(slots.output);
    if (!slots.left) return EvalError::NumberExpected;
    slots.op = op;
    return EvalError::None;
}

// The group starting at `start` (a '('): the index of its closing ')', or npos.
size_t GroupEnd(const std::string& s, size_t start) {
    // Depth counts the group's own parenthesis, so for (1+(2)) the inner one closes at depth 1 and
    // index 6 is returned.
    int depth = 1;
    for (size_t i = start + 1; i < s.size(); ++i) {
        if (s[i] == '(') ++depth;
        if (s[i] == ')' && --depth == 0) return i;
    }
    return std::string::npos;
}

EvalError Parse(const std::string& text, Tree& tree) {
    ParseSlots slots;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        EvalError e = EvalError::None;
        if (c == '(') {
            size_t end = GroupEnd(text, i);
            if (end == std::string::npos) return EvalError::MissingParenthesis;
            Tree inner;
            e = Parse(text.substr(i + 1, end - i - 1), inner);
            if (e == EvalError::None) e = TakeOperand(slots, std::move(inner));
            i = end + 1;
        } else if (c == ')') {
            // Closing parentheses that have a partner are skipped along with their group, so one
            // met here has none.
            return EvalError::MissingParenthesis;
        } else if (IsOperator(c)) {
            e = TakeOperator(slots, c);
            ++i;
        } else if (IsDigit(c) || c == '.') {
            // Points are collected with the digits, so 1.2.3 is one run and is refused as an
            // invalid number instead of being split.
            size_t end = i;
            while (end < text.size() && (IsDigit(text[end]) || text[end] == '.')) ++end;
            const std::optional<double> value = ReadPlainReal(text.substr(i, end - i));
            if (!value) return EvalError::InvalidNumber;
            e = TakeOperand(slots, std::make_unique<NumberNode>(*value));
            i = end;
        } else {
            return EvalError::InvalidCharacter;
        }
        if (e != EvalError::None) return e;
    }
    // A trailing operator has nothing to work on.
    if (slots.op) return EvalError::NumberExpected;
    tree = slots.output ? std::move(slots.output) : std::move(slots.left);
    return tree ? EvalError::None : EvalError::InvalidCharacter;  // an empty group
}

// Parse and evaluate a prepared, checked, non-empty text.
Evaluation<double> ParseAndEvaluate(const std::string& s) {
    Tree tree;
    if (EvalError e = Parse(s, tree); e != EvalError::None) return {0, e};
    const Evaluation<double> r = tree->Evaluate();
    // An overflow is no usable number.
    if (r.Ok() && !std::isfinite(r.value)) return {0, EvalError::InvalidNumber};
    return r;
}
}  // namespace

Evaluation<double> EvalReal(const std::string& text) {
    std::string s = Prepare(text);
    if (const std::optional<double> plain = ReadPlainReal(s)) return {*plain};
    if (!AllowedCharacters(s)) return {0, EvalError::InvalidCharacter};
    // Must come before parsing, since Parse would report an empty text as an invalid character.
    if (s.empty()) return {0, EvalError::EmptyExpression};
    return ParseAndEvaluate(s);
}

// A point anywhere is refused, even in 2.0, and so is PI, whose expansion contains one. Division
// is allowed if the final result is whole: 6/2 gives 3, while 7/2 gives an error.
Evaluation<int32_t> EvalWhole(const std::string& text) {
    std::string s = Prepare(text);
    if (const std::optional<int32_t> plain = ReadPlainWhole(s)) return {*plain};
    if (!AllowedCharacters(s)) return {0, EvalError::InvalidCharacter};
    if (s.find('.') != std::string::npos) return {0, EvalError::WholeNumberExpected};
    if (s.empty()) return {0, EvalError::EmptyExpression};
    const Evaluation<double> r = ParseAndEvaluate(s);
    if (!r.Ok()) return {0, r.error};
    if (r.value != std::trunc(r.value)) return {0, EvalError::WholeNumberExpected};
    // The range is tested before the cast, because converting a double outside the range of
    // int32_t is undefined. 65536*65536 is refused here.
    if (r.value < double(INT32_MIN) || r.value > double(INT32_MAX))
        return {0, EvalError::InvalidNumber};  // no 32-bit whole number
    return {int32_t(r.value)};
}

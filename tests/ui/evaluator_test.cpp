/*
 * Pins the arithmetic behind typed numbers: EvalReal for doubles, EvalWhole for 32-bit integers,
 * the message for an error kind, and the angle and power helpers. Evaluation runs strictly from
 * left to right, so only parentheses change the order. A result carries a value and an error kind
 * together, and callers tell a failure by the kind. Cases sit mainly in tables and the input is
 * printed on a failure, so a new rule usually means a new row.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ui/evaluator.h"

namespace {

using E = EvalError;

TEST(EvalReal, ValuesLeftToRight) {
    struct Case { const char* text; double value; };
    // Each operator is applied to the result so far: 2+3*4 is 5*4 = 20, and 2^3^2 is 8^2 = 64.
    // Constants are pasted in as text, so the 2 of 2PI becomes the first digit of the number. A
    // base of zero or below gives 0 here, hence (0-2)^2 is 0 and not 4.
    const Case cases[] = {
        {"2+3*4", 20},          // no precedence
        {"2*(3+4)", 14},
        {"10-2-3", 5},
        {"2^3^2", 64},
        {"-5", -5},             // a whole-text number may carry a sign ...
        {"+2.5", 2.5},
        {"1e3", 1000},          // ... or an exponent
        {"(0-5)*2", -10},
        {"1 2", 12},            // blanks removed
        {"2PI", 23.141592654},  // textual replacement, no implied product
        {"pi", 3.141592654},
        {"Pi", 3.141592654},
        {"(0-2)^2", 0},
        {"0^0", 0},
        {"8/2/2", 2},
        {"((1+2))*3", 9},
        {".5+1.", 1.5},
        {"2^10", 1024},
        {"  7  ", 7},
    };
    for (const Case& c : cases) {
        const Evaluation<double> r = EvalReal(c.text);
        EXPECT_EQ(r.error, E::None) << c.text;
        EXPECT_DOUBLE_EQ(r.value, c.value) << c.text;
    }
    // Left to right again: 2*pi = 6.283185308 is divided by 3+5 = 8.
    EXPECT_NEAR(EvalReal("2*pi/(3+5)").value, 0.785398, 5e-7);
    EXPECT_NEAR(EvalReal("2^0.5").value, 1.41421356, 1e-8);
    EXPECT_EQ(EvalReal("2^3").value, 8.0);  // exact, so that whole prompts take it
}

TEST(EvalReal, ErrorsByKind) {
    struct Case { const char* text; E error; };
    // The kind of error matters as much as the failure. A sign or an exponent is taken only when
    // the whole text is one number, so -5*2 lacks a number before the minus and 1e3*2 has a stray
    // letter. A division by zero inside parentheses must survive the operations around it, as in
    // 2+(3*(1/0)).
    const Case cases[] = {
        {"(2+3", E::MissingParenthesis},  {"2+3)", E::MissingParenthesis},
        {")", E::MissingParenthesis},     {"((1)", E::MissingParenthesis},
        {"()", E::InvalidCharacter},      {"2*()", E::InvalidCharacter},
        {"1e3*2", E::InvalidCharacter},   {"abc", E::InvalidCharacter},
        {"2,5", E::InvalidCharacter},     {"3%", E::InvalidCharacter},
        {"1..2", E::InvalidNumber},       {"1.2.3", E::InvalidNumber},
        {".", E::InvalidNumber},          {"2(3)", E::OperatorExpected},
        {"(2)(3)", E::OperatorExpected},  {"(2)3", E::OperatorExpected},
        {"2+3(4)", E::OperatorExpected},  {"*3", E::NumberExpected},
        {"2**3", E::NumberExpected},      {"-5*2", E::NumberExpected},
        {"2*-3", E::NumberExpected},      {"2+", E::NumberExpected},
        {"(2*)", E::NumberExpected},      {"", E::EmptyExpression},
        {"   ", E::EmptyExpression},      {"1/0", E::DivisionByZero},
        {"1/(2-2)", E::DivisionByZero},   {"1/0*2", E::DivisionByZero},
        {"(1/0)+2", E::DivisionByZero},   {"2+(3*(1/0))", E::DivisionByZero},
        {"9^9^9^9", E::InvalidNumber},    // overflow gives no usable number
    };
    // Only the kind is compared; what the value holds after a failed EvalReal is left open.
    for (const Case& c : cases) EXPECT_EQ(EvalReal(c.text).error, c.error) << c.text;
}

TEST(EvalWhole, ValuesAndErrors) {
    struct Case { const char* text; int32_t value; E error; };
    // An operand must be written whole, not just come to a whole value: 2.0 and 4.0/2 are refused,
    // and 7/2 is refused because it gives 3.5. Both ends of the int32_t range are valid.
    // 65536*65536 = 4294967296 must be reported, not wrapped round to 0.
    const Case cases[] = {
        {"12", 12, E::None},         {"3*4", 12, E::None},        {"8/2", 4, E::None},
        {"-7", -7, E::None},         {"2^3", 8, E::None},         {"(0-3)*2", -6, E::None},
        {"2147483647", 2147483647, E::None},                      {"-2147483648", INT32_MIN, E::None},
        {"-0000000000012", -12, E::None},   {"+00000000002147483647", INT32_MAX, E::None},  // leading zeros
        {"7/2", 0, E::WholeNumberExpected},  {"2.0", 0, E::WholeNumberExpected},
        {"pi", 0, E::WholeNumberExpected},   {"4.0/2", 0, E::WholeNumberExpected},
        {"1e3", 0, E::InvalidCharacter},     {"x", 0, E::InvalidCharacter},
        {"", 0, E::EmptyExpression},         {"1/0", 0, E::DivisionByZero},
        {"(1", 0, E::MissingParenthesis},    {"*2", 0, E::NumberExpected},
        {"2147483648", 0, E::InvalidNumber}, // beyond 32 bits
        {"65536*65536", 0, E::InvalidNumber},
    };
    for (const Case& c : cases) {
        const Evaluation<int32_t> r = EvalWhole(c.text);
        EXPECT_EQ(r.error, c.error) << c.text;
        EXPECT_EQ(r.value, c.value) << c.text;  // 0 with every error
    }
}

TEST(EvalErrorText, Messages) {
    EXPECT_EQ(EvalErrorText(E::None), "");
    EXPECT_EQ(EvalErrorText(E::MissingParenthesis), "Missing parenthesis");
    EXPECT_EQ(EvalErrorText(E::InvalidCharacter), "Invalid character in input");
    EXPECT_EQ(EvalErrorText(E::InvalidNumber), "Invalid number");
    EXPECT_EQ(EvalErrorText(E::OperatorExpected), "Operator expected");
    EXPECT_EQ(EvalErrorText(E::NumberExpected), "Number expected");
    EXPECT_EQ(EvalErrorText(E::EmptyExpression), "Empty expression");
    EXPECT_EQ(EvalErrorText(E::DivisionByZero), "Division by zero");
    EXPECT_EQ(EvalErrorText(E::WholeNumberExpected), "Whole number expected");
}

TEST(MathHelpers, AnglesSignsAndPowers) {
    // Zero counts as positive, so the sign is not 0 here.
    EXPECT_EQ(SignOf(0), 1);
    EXPECT_EQ(SignOf(-1e-9), -1);
    EXPECT_DOUBLE_EQ(DegToRad(180), Pi);
    EXPECT_DOUBLE_EQ(RadToDeg(Pi / 2), 90);
    // The same rule as in expressions: this negative base gives 0 even with a whole exponent.
    EXPECT_EQ(Power(-2, 2), 0);
    EXPECT_DOUBLE_EQ(Power(9, 0.5), 3);
    EXPECT_DOUBLE_EQ(SignedArcCos(0, true), Pi / 2);
    EXPECT_DOUBLE_EQ(SignedArcCos(0.5, true), Pi / 3);
    // The flag picks the sign of the result: the arc cosine of -0.5 is 2*Pi/3, and false turns it
    // negative.
    EXPECT_DOUBLE_EQ(SignedArcCos(-0.5, false), -2 * Pi / 3);
    EXPECT_DOUBLE_EQ(SignedArcCosDeg(1, true), 0);
    EXPECT_DOUBLE_EQ(SignedArcCosDeg(-1, true), 180);
    struct Case { double in, out; };
    // Whole turns are taken off and the sign stays: 725 - 720 = 5, and -370 + 360 = -10. A full
    // turn itself is kept, so 30000 turns end at 360 and not at 0.
    const Case angles[] = {{-370, -10}, {725, 5}, {360, 360}, {-360, -360}, {361, 1}, {0, 0}, {-721, -1},
                            {360.0 * 30000, 360}, {-360.0 * 30000, -360}, {360.0 * 30000 + 5, 5}};  // far out too
    for (const Case& c : angles) EXPECT_DOUBLE_EQ(NormalizeAngle(c.in), c.out) << c.in;
    // At this size neighbouring doubles lie much further apart than 360, so taking off one turn at
    // a time would change nothing and never end.
    double far = NormalizeAngle(1e300);  // returns at all, inside the range
    EXPECT_LE(std::fabs(far), 360);
}

}  // namespace

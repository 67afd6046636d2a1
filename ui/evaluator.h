#pragma once
// Typed numbers as small arithmetic expressions: + - * / ^ and parentheses,
// applied strictly from left to right, with PI. Nothing is shown here; errors are
// returned as values. Also the small math helpers of the view and drawing code.
#include <cstdint>
#include <memory>
#include <string>

enum class EvalError {
    None,
    MissingParenthesis,
    InvalidCharacter,
    InvalidNumber,
    OperatorExpected,
    NumberExpected,
    EmptyExpression,
    DivisionByZero,
    WholeNumberExpected,
};

std::string EvalErrorText(EvalError error);

// The value is meaningless unless the error is None.
double EvalReal(const std::string& text, EvalError& error);
int32_t EvalWhole(const std::string& text, EvalError& error);

// The expression tree of one evaluation.
class ExprNode {
public:
    virtual ~ExprNode() = default;
    // Once `error` is set it stays set and the evaluation ends.
    virtual double Evaluate(EvalError& error) const = 0;
};

class NumberNode : public ExprNode {
public:
    explicit NumberNode(double value) : value_(value) {}
    double Evaluate(EvalError& error) const override;
private:
    double value_;
};

class OperatorNode : public ExprNode {
public:
    OperatorNode(char op, std::unique_ptr<ExprNode> left, std::unique_ptr<ExprNode> right)
        : op_(op), left_(std::move(left)), right_(std::move(right)) {}
    double Evaluate(EvalError& error) const override;
private:
    char op_;
    std::unique_ptr<ExprNode> left_, right_;
};

// Math helpers.
constexpr double Pi = 3.14159265358979323846;
int SignOf(double x);                 // +1 for x >= 0, else -1
double DegToRad(double x);
double RadToDeg(double x);
double Power(double a, double b);     // exp(b ln a) for a > 0, else 0
double SignedArcCos(double x, bool positive);
double SignedArcCosDeg(double x, bool positive);
double NormalizeAngle(double a);      // into [-360, 360], the ends kept

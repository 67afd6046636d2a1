#pragma once
// Typed numbers as small arithmetic expressions: + - * / ^ and parentheses,
// applied strictly from left to right, with PI. Nothing is shown here; errors are
// returned as values.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/math_helpers.h"  // PI of the expressions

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

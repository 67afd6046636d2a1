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

// The value of an evaluation, or the kind of error that ended it.
template <typename T>
struct Evaluation {
    T value{};  // 0 unless the error is None
    EvalError error = EvalError::None;
    bool Ok() const { return error == EvalError::None; }
};

Evaluation<double> EvalReal(const std::string& text);
Evaluation<int32_t> EvalWhole(const std::string& text);

// The expression tree of one evaluation.
class ExprNode {
public:
    virtual ~ExprNode() = default;
    // The first error met ends the evaluation.
    virtual Evaluation<double> Evaluate() const = 0;
};

class NumberNode : public ExprNode {
public:
    explicit NumberNode(double value) : value_(value) {}
    Evaluation<double> Evaluate() const override;
private:
    double value_;
};

class OperatorNode : public ExprNode {
public:
    OperatorNode(char op, std::unique_ptr<ExprNode> left, std::unique_ptr<ExprNode> right)
        : op_(op), left_(std::move(left)), right_(std::move(right)) {}
    Evaluation<double> Evaluate() const override;
private:
    char op_;
    std::unique_ptr<ExprNode> left_, right_;
};

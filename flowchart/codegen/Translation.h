#pragma once

#include <string>

#include "expr/Expression.h"
#include "flowchart/codegen/Languages.h"

// Writes an expression of the chart in a target language, from its reverse Polish notation.
// Every operation of two operands is put in parentheses; operators, constants and built-in
// functions take their texts from the code-generation dictionary, user names stay as they are.
//
// The expression must have been tokenized, parsed and evaluated, with the variables, constants
// and callbacks of that evaluation still in place: the evaluation marks each not/and/or/xor
// logical (0) or bitwise (1), and the translation picks the dictionary's "c:" or "d:" form by
// that mark. An operator the evaluation did not reach (it stopped on an error) is logical when
// one of its operands is evidently Boolean (a comparison, a logical result, a Boolean literal,
// variable, constant or built-in), else bitwise.
//
// An expression without tokens gives the empty text, and so does one that leaves more than one
// operand (a call with more arguments than its function takes). Failures:
// - a call of a name that is no built-in and whose arity no callback gives: std::runtime_error
//   with an empty message;
// - too few operands for a call or an operator: the error is reported in the expression's
//   reporter (ekInvalidParametersCount for a call, ekInvalidSyntax for an operator) at the
//   token's position and ETVCBAlgException is thrown.
std::string TranslateExpression(TTVCBAlgExpression& expression, TTVCBProgrammingLanguage language);

// The expression in all six languages, each text as TranslateExpression gives it, or the empty
// text where TranslateExpression fails. The names are looked up once for the six.
TTVCBProgrammingLanguageArray TranslateExpressionAllLanguages(TTVCBAlgExpression& expression);

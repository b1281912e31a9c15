#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "expr/Expression.h"
#include "expr/MemoryManager.h"
#include "expr/MemoryVar.h"
#include "flowchart/codegen/Languages.h"
#include "flowchart/codegen/ReservedNames.h"

// Writes an expression of the chart in a target language, from its reverse Polish notation.
// Every operation of two operands is put in parentheses; operators, constants and built-in
// functions take their texts from the code-generation dictionary, user names stay as they are.
//
// The translation types the expression the way the interpreter computes it: each operand has a
// kind (integer, real, Boolean, text or character) known from the declarations and from the
// result kinds of the operators and built-ins, never from the values the names happen to hold.
// The kinds decide the logical or bitwise form of not/and/or/xor, and where the typed languages
// need a conversion to do what the interpreter does: a real stored into an integer is rounded
// half to even, a Boolean counts as -1 or 0 in arithmetic, a character joins a text as a text,
// texts compare by their characters, integer built-ins stay integers.
//
// The expression must have been tokenized and parsed (evaluation is not needed). An expression
// without tokens gives the empty text, and so does one that leaves more than one operand (a call
// with more arguments than its function takes). Failures:
// - a call of a name that is no built-in and whose arity no callback gives: std::runtime_error
//   with an empty message;
// - too few operands for a call or an operator: the error is reported in the expression's
//   reporter (ekInvalidParametersCount for a call, ekInvalidSyntax for an operator) at the
//   token's position and ETVCBAlgException is thrown.

// The kind of a translated value.
enum TTVCBCodeKind : std::uint8_t { ckUnknown, ckInteger, ckReal, ckBoolean, ckText, ckChar };

// The kind of a declared variable of that kind (an array kind: its element's).
TTVCBCodeKind CodeKindOf(TTVCBAlgMemoryVarKind kind);
TTVCBCodeKind CodeKindOf(TTVCBAlgMemoryReturnKind kind);

// What the declarations say about the names an expression may use. Without it (nullptr) the
// kinds of names are judged by the values they hold, and calls of user functions are untyped.
struct TTVCBTranslationScope {
  struct TFunction {
    TTVCBAlgMemoryReturnKind Result = mrkNone;
    std::vector<TTVCBAlgMemoryVarKind> Parameters;
  };
  std::unordered_map<std::string, TTVCBAlgMemoryVarKind> Kinds;  // by scope key, as FindVariable gives it
  std::unordered_map<std::string, TFunction> Functions;          // by lower-case name
  // How each language's program writes the chart's names: those it cannot use are changed.
  // Without it, as they are.
  std::shared_ptr<const TTVCBProjectWrittenNames> Names;
};

// One expression in every language, and the kind of its value.
struct TTVCBTranslation {
  TTVCBProgrammingLanguageArray Texts;
  TTVCBCodeKind Kind = ckUnknown;
};

std::string TranslateExpression(TTVCBAlgExpression& expression, TTVCBProgrammingLanguage language,
                                const TTVCBTranslationScope* scope = nullptr);

// The expression in all six languages, each text as TranslateExpression gives it, or the empty
// text where TranslateExpression fails. With `convertTo` other than ckUnknown the value is
// converted to that kind as the interpreter converts a value stored into a variable of the kind.
TTVCBTranslation TranslateExpressionAllLanguages(TTVCBAlgExpression& expression,
                                                 const TTVCBTranslationScope* scope = nullptr,
                                                 TTVCBCodeKind convertTo = ckUnknown);

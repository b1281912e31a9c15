// ndeval: evaluates one expression per line of standard input against variables declared on
// the command line, with the same library code as the program.
//
//   ndeval [--let NAME=EXPR]... [--array NAME=DIMS:SIZE:FILLEXPR]... [--after NAME]
//
// Output, one line per input line:
//   ok<TAB>KIND<TAB>VALUE[<TAB>KIND<TAB>VALUE of --after NAME]
//   error<TAB>EKKIND<TAB>POSITION<TAB>MESSAGE[<TAB>KIND<TAB>VALUE of --after NAME]

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "expr/AlgTables.h"
#include "expr/Expression.h"
#include "expr/MemoryVar.h"
#include "expr/TextHelpers.h"

namespace {

// Backslash, tab, CR and LF become two-character escapes (a tab prints as a backslash and a t), so
// a string value or message can't split a field or an output line.
void AppendEscaped(std::string& out, std::string_view text)
{
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      default: out += c;
    }
  }
}

// The shortest text that reads back to the same double.
std::string ShortestReal(double d)
{
  // NaN and the infinities get fixed words; every finite value takes to_chars' shortest round-trip
  // form, so 0.1 prints as 0.1 and 1e300 as 1e+300.
  if (std::isnan(d)) return "nan";
  if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, res.ptr);
}

void AppendValue(std::string& out, const TVariant& v)
{
  // Prints KIND, a tab, then the value; an array gives only its element count per dimension, a
  // 3-by-4 one as "3x4", and a kind matched by none of these branches leaves the value field
  // empty.
  out += v.KindName();
  out += '\t';
  if (v.IsInteger()) {
    out += IntToText(v.AsInt64());
  } else if (v.IsFloating()) {
    out += ShortestReal(v.AsDouble());
  } else if (v.IsBoolean()) {
    out += v.AsBoolean() ? "true" : "false";
  } else if (v.IsString()) {
    AppendEscaped(out, v.AsString());
  } else if (v.IsArray()) {
    for (int d = 0; d < v.DimCount(); ++d) {
      if (d) out += 'x';
      out += IntToText(v.Bounds(d).Count());
    }
  }
}

// A --let or --array variable, kept in command-line order; EvaluateLine sets all of them into each
// new expression.
struct TDeclared {
  std::string Name;
  TVariant Value;
};

// Evaluates one text against the declared variables; false with the error line filled on error.
bool EvaluateLine(const std::vector<TDeclared>& vars, std::string_view text, TVariant& value, std::string& errorLine,
                  const std::string* afterName, TVariant* after)
{
  // A fresh expression per call, so what one input line does to its variables is not seen by the
  // next; the declared ones are set in again each time.
  TTVCBAlgExpression e;
  e.Variables.Reserve(vars.size());
  for (const TDeclared& d : vars)
    e.SetVariable(d.Name, d.Value);
  e.ErrorReporter.Clear();
  e.ErrorReporter.Expression = std::string(text);
  // A blank line is not parsed, yet it is still evaluated and reported through the same ok or
  // error path as any other line.
  if (!TrimText(text).empty()) e.Parse(e.Tokenize(text));
  value = e.Evaluate();
  // The --after variable is read after evaluation, under its lower-cased name, so it shows what
  // the line assigned; an unknown name prints as an empty TVariant.
  if (afterName && after) {
    const TVariant* v = e.Variables.Find(LowerCaseText(*afterName));
    *after = v ? *v : TVariant();
  }
  if (!e.HasError()) return true;
  // Only ekCustom carries its own message; every other kind indexes the fixed message table.
  const TTVCBAlgErrorKind kind = e.ErrorReporter.Kind;
  errorLine = "error\t";
  errorLine += AlgErrorKindName(kind);
  errorLine += '\t';
  errorLine += IntToText(e.ErrorReporter.Position);
  errorLine += '\t';
  AppendEscaped(errorLine,
                kind == ekCustom ? e.ErrorReporter.Message : AlgErrorMessages[static_cast<std::size_t>(kind)]);
  return false;
}

int Usage()
{
  std::fputs("usage: ndeval [--let NAME=EXPR]... [--array NAME=DIMS:SIZE:FILLEXPR]... [--after NAME]\n"
             "Evaluates each line of standard input; prints ok<TAB>KIND<TAB>VALUE or\n"
             "error<TAB>EKKIND<TAB>POSITION<TAB>MESSAGE per line.\n",
             stderr);
  return 2;
}

// Splits at the first '=': no '=' or an empty name is refused, while the rest may be empty or hold
// more '=' signs.
bool SplitAssign(const char* arg, std::string& name, std::string& rest)
{
  const char* eq = std::strchr(arg, '=');
  if (!eq || eq == arg) return false;
  name.assign(arg, eq);
  rest = eq + 1;
  return true;
}

// Accepts only a text that from_chars reads whole and within int32, so "12x", "" and "3000000000"
// fail.
bool ParseInt32(const std::string& text, std::int32_t& out)
{
  const auto res = std::from_chars(text.data(), text.data() + text.size(), out);
  return res.ec == std::errc() && res.ptr == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv)
{
  std::vector<TDeclared> vars;
  std::string afterName;
  bool haveAfter = false;

  // Options run left to right, so a --let or --array sees only the variables declared before it.
  for (int i = 1; i < argc; ++i) {
    const std::string opt = argv[i];
    if ((opt == "--let" || opt == "--array" || opt == "--after") && i + 1 >= argc) return Usage();
    if (opt == "--after") {
      afterName = argv[++i];
      haveAfter = true;
    } else if (opt == "--let") {
      std::string name, expr, err;
      if (!SplitAssign(argv[++i], name, expr)) return Usage();
      TVariant v;
      if (!EvaluateLine(vars, expr, v, err, nullptr, nullptr)) {
        std::fprintf(stderr, "ndeval: --let %s: %s\n", name.c_str(), err.c_str());
        return 2;
      }
      vars.push_back({name, std::move(v)});
    } else if (opt == "--array") {
      std::string name, shape, err;
      if (!SplitAssign(argv[++i], name, shape)) return Usage();
      // SHAPE splits at its first two colons into DIMS, SIZE and the fill expression, which may
      // hold colons itself; "2:5:0" gives dims 2 and size 5, filled with 0.
      const std::size_t c1 = shape.find(':');
      const std::size_t c2 = c1 == std::string::npos ? c1 : shape.find(':', c1 + 1);
      std::int32_t dims = 0, size = 0;
      if (c2 == std::string::npos || !ParseInt32(shape.substr(0, c1), dims)
          || !ParseInt32(shape.substr(c1 + 1, c2 - c1 - 1), size))
        return Usage();
      const std::string fillExpr = shape.substr(c2 + 1);
      TVariant fill;  // unassigned elements when no fill expression is given
      if (!TrimText(fillExpr).empty() && !EvaluateLine(vars, fillExpr, fill, err, nullptr, nullptr)) {
        std::fprintf(stderr, "ndeval: --array %s: %s\n", name.c_str(), err.c_str());
        return 2;
      }
      vars.push_back({name, TTVCBAlgMemoryVar::NewArray(dims, size, fill)});
    } else {
      return Usage();
    }
  }

  // Output collects in OUT and goes out with fwrite once it passes 64 KiB, plus a final write
  // after input ends.
  std::ios::sync_with_stdio(false);
  std::string line, out, err;
  out.reserve(1 << 16);
  while (std::getline(std::cin, line)) {
    // A trailing CR is dropped, so CR LF input reads the same as LF input.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    TVariant value, after;
    if (EvaluateLine(vars, line, value, err, haveAfter ? &afterName : nullptr, &after)) {
      out += "ok\t";
      AppendValue(out, value);
    } else {
      out += err;
    }
    // The --after value follows ok and error lines alike.
    if (haveAfter) {
      out += '\t';
      AppendValue(out, after);
    }
    out += '\n';
    if (out.size() > (1 << 16)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}

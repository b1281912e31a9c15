#include "flowchart/codegen/RuntimeHelpers.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "flowchart/codegen/Basics.h"
#include "flowchart/codegen/Dictionary.h"
#include "expr/Identifier.h"
#include "expr/TextHelpers.h"

namespace {

// Raw texts start on the line after their opening, so the first line break is dropped.
#define CODE(text) std::string_view(text).substr(1)

// Columns: language, name, triggers, section, needs, code. Within a language the rows are in
// the order the program writes them.
// clang-format off
const TRuntimePiece Pieces[] = {
    // ---------------------------------------------------------------- FreePascal
    {tvFreePascal, "Classes", "TStringList TStrings", rsUnit, "", "Classes"},
    {tvFreePascal, "Math",
     "power arcsin arccos arctan2 sinh cosh tanh degtorad radtodeg log10 log2 ceil64 floor64 ceil floor sign "
     "isnan isinfinite nan infinity neginfinity min max **",
     rsUnit, "", "Math"},
    {tvFreePascal, "LoadText", "", rsHelper, "Classes", CODE(R"~(
function LoadText(const AFileName: string): string;
begin
  with TStringList.Create do
  try
    if FileExists(AFileName) then begin
      LoadFromFile(AFileName);
      Result := Text;
    end else Result := '';
  finally
    Free;
  end;
end;)~")},
    // Off Linux the language's own sin and cos and the Math unit's tan serve.
    {tvFreePascal, "sin", "cos tan", rsHelper, "Math", CODE(R"~(
{ Sine, cosine and tangent from the C library on Linux, as the flowchart computes them: Free
  Pascal's own reduce a large argument, or one near a multiple of pi, with a pi of 66 bits.
  Elsewhere its own serve, tan from the Math unit. }
{$IFDEF LINUX}
function sin(X: Double): Double; cdecl; external 'm';
function cos(X: Double): Double; cdecl; external 'm';
function tan(X: Double): Double; cdecl; external 'm';
{$ENDIF})~")},
    {tvFreePascal, "DecimalDigits", "", rsHelper, "", CODE(R"~(
{ |V| to Count significant digits from its exact decimal value, ties to even; Exponent is
  that of the first digit. }
function DecimalDigits(V: Double; Count: Integer; out Exponent: Integer): string;
var
  Bits, M, Factor, Carry, X: QWord;
  E, Left, Step, J: Integer;
  Limbs: array of QWord;
  All: string;
  Up: Boolean;
begin
  V := Abs(V);
  Move(V, Bits, SizeOf(Bits));
  E := Integer(Bits shr 52);
  M := Bits and QWord($FFFFFFFFFFFFF);
  if E = 0 then E := 1 else M := M or (QWord(1) shl 52);
  E := E - 1075;
  SetLength(Limbs, 2);
  Limbs[0] := M mod 1000000000;
  Limbs[1] := M div 1000000000;
  Left := Abs(E);
  while Left > 0 do begin
    if Left < 13 then Step := Left else Step := 13;
    if E > 0 then Factor := QWord(1) shl Step else begin
      Factor := 1;
      for J := 1 to Step do Factor := Factor * 5;
    end;
    Carry := 0;
    for J := 0 to High(Limbs) do begin
      X := Limbs[J] * Factor + Carry;
      Limbs[J] := X mod 1000000000;
      Carry := X div 1000000000;
    end;
    while Carry > 0 do begin
      SetLength(Limbs, Length(Limbs) + 1);
      Limbs[High(Limbs)] := Carry mod 1000000000;
      Carry := Carry div 1000000000;
    end;
    Dec(Left, Step);
  end;
  All := '';
  for J := High(Limbs) downto 0 do All := All + Copy(IntToStr(Limbs[J] + 1000000000), 2, 9);
  J := 1;
  while (J < Length(All)) and (All[J] = '0') do Inc(J);
  All := Copy(All, J, MaxInt);
  Exponent := Length(All) - 1;
  if E < 0 then Exponent := Exponent + E;
  if Length(All) <= Count then begin
    Result := All + StringOfChar('0', Count - Length(All));
    Exit;
  end;
  Result := Copy(All, 1, Count);
  Up := All[Count + 1] > '5';
  if All[Count + 1] = '5' then begin
    Up := Odd(Ord(Result[Count]));
    for J := Count + 2 to Length(All) do
      if All[J] <> '0' then Up := True;
  end;
  if Up then begin
    J := Count;
    while (J >= 1) and (Result[J] = '9') do begin
      Result[J] := '0';
      Dec(J);
    end;
    if J >= 1 then Result[J] := Succ(Result[J]) else begin
      Result := '1' + Copy(Result, 1, Count - 1);
      Inc(Exponent);
    end;
  end;
end;)~")},
    {tvFreePascal, "FormatText", "", rsHelper, "DecimalDigits", CODE(R"~(
{ The flowchart's format rules (Format's syntax): %d %u %x %e %f %g %n %m %s, "-", width,
  precision, "*", "index:" and %%. Reals are first taken to 15 significant digits and rounded
  half away from zero on them; texts are cut and padded by characters, not bytes. }
function FormatText(const F: string; const Args: array of const): string;
var
  I, Next, Width, Precision, K: Integer;
  Left, HasWidth: Boolean;
  Kind: Char;
  S: string;
  N: Int64;
  R: Double;

  function ArgInt(A: Integer): Int64;
  begin
    Result := 0;
    if (A >= 0) and (A <= High(Args)) then
      case Args[A].VType of
        vtInteger: Result := Args[A].VInteger;
        vtInt64: Result := Args[A].VInt64^;
        vtQWord: Result := Int64(Args[A].VQWord^);
        vtBoolean: Result := Ord(Args[A].VBoolean);
      end;
  end;

  function ArgReal(A: Integer): Double;
  begin
    Result := 0;
    if (A >= 0) and (A <= High(Args)) then
      case Args[A].VType of
        vtExtended: Result := Args[A].VExtended^;
        vtCurrency: Result := Args[A].VCurrency^;
        vtInteger, vtInt64, vtQWord: Result := ArgInt(A);
      end;
  end;

  function ArgText(A: Integer): string;
  begin
    Result := '';
    if (A >= 0) and (A <= High(Args)) then
      case Args[A].VType of
        vtAnsiString: Result := AnsiString(Args[A].VAnsiString);
        vtString: Result := Args[A].VString^;
        vtChar: if Args[A].VChar <> #0 then Result := Args[A].VChar;  { #0: a character holding nothing }
        vtPChar: Result := StrPas(Args[A].VPChar);
        vtWideChar: Result := UTF8Encode(WideString(Args[A].VWideChar));
        vtUnicodeString: Result := UTF8Encode(UnicodeString(Args[A].VUnicodeString));
        vtBoolean: if Args[A].VBoolean then Result := 'true' else Result := 'false';
        vtInteger, vtInt64, vtQWord: Result := IntToStr(ArgInt(A));
      end;
  end;

  function NextArg: Integer;
  begin
    Result := Next;
    Inc(Next);
  end;

  { Digits or "*" at I; False when neither is there. }
  function Number(var Value: Integer): Boolean;
  begin
    Result := True;
    if (I <= Length(F)) and (F[I] = '*') then begin
      Inc(I);
      Value := ArgInt(NextArg);
    end else if (I <= Length(F)) and (F[I] in ['0'..'9']) then begin
      Value := 0;
      while (I <= Length(F)) and (F[I] in ['0'..'9']) do begin
        Value := Value * 10 + Ord(F[I]) - Ord('0');
        Inc(I);
      end;
    end else
      Result := False;
  end;

  function Clamp(Value, Low, High: Integer): Integer;
  begin
    if Value < Low then Result := Low else if Value > High then Result := High else Result := Value;
  end;

  { 'Nan', '+Inf' or '-Inf'; empty for a finite value. }
  function SpecialText(V: Double): string;
  var
    Bits: QWord;
  begin
    Move(V, Bits, SizeOf(Bits));
    if (Bits shr 52) and $7FF <> $7FF then Result := ''
    else if Bits and QWord($FFFFFFFFFFFFF) <> 0 then Result := 'Nan'
    else if Bits shr 63 = 0 then Result := '+Inf'
    else Result := '-Inf';
  end;

  function Negative(V: Double): Boolean;
  var
    Bits: QWord;
  begin
    Move(V, Bits, SizeOf(Bits));
    Result := (Bits shr 63) = 1;
  end;

  function StripZeros(const D: string): string;
  begin
    Result := D;
    while (Result <> '') and (Result[Length(Result)] = '0') do SetLength(Result, Length(Result) - 1);
  end;

  { V = 0.digits x 10^Exponent with 15 digits, rounded half away from zero to Count digits
    (Count after the point when Fixed). }
  function DecimalOf(V: Double; Count: Integer; Fixed: Boolean; out Exponent: Integer): string;
  var
    J: Integer;
    Up: Boolean;
  begin
    Result := '';
    Exponent := 0;
    if V <> 0 then begin
      Result := StripZeros(DecimalDigits(V, 15, Exponent));
      Inc(Exponent);
    end;
    if Fixed then Count := Count + Exponent;
    if Count < Length(Result) then begin
      Up := (Count >= 0) and (Result[Count + 1] >= '5');
      if Count < 0 then Result := '' else SetLength(Result, Count);
      if Up then begin
        J := Length(Result);
        while (J >= 1) and (Result[J] = '9') do begin
          Result[J] := '0';
          Dec(J);
        end;
        if J >= 1 then Result[J] := Succ(Result[J]) else begin
          Result := '1' + Result;
          Inc(Exponent);
        end;
      end;
      Result := StripZeros(Result);
    end;
  end;

  function DigitAt(const D: string; J: Integer): Char;
  begin
    if (J >= 0) and (J < Length(D)) then Result := D[J + 1] else Result := '0';
  end;

  function FixedText(V: Double; Decimals: Integer; Grouped: Boolean): string;
  var
    D, Whole: string;
    E, J: Integer;
  begin
    D := DecimalOf(V, Decimals, True, E);
    Whole := '';
    for J := 0 to E - 1 do Whole := Whole + DigitAt(D, J);
    if Whole = '' then Whole := '0';
    if Grouped then begin
      J := Length(Whole) - 2;
      while J > 1 do begin
        Insert(',', Whole, J);
        Dec(J, 3);
      end;
    end;
    if Negative(V) and (D <> '') then Result := '-' + Whole else Result := Whole;
    if Decimals > 0 then Result := Result + '.';
    for J := 0 to Decimals - 1 do Result := Result + DigitAt(D, E + J);
  end;

  function ExponentText(V: Double; Count: Integer): string;
  var
    D: string;
    E, J: Integer;
  begin
    D := DecimalOf(V, Count, False, E);
    if Negative(V) and (D <> '') then Result := '-' else Result := '';
    Result := Result + DigitAt(D, 0) + '.';
    for J := 1 to Count - 1 do Result := Result + DigitAt(D, J);
    if D = '' then E := 0 else E := E - 1;
    if E < 0 then Result := Result + 'E-' else Result := Result + 'E+';
    Result := Result + Copy(IntToStr(Abs(E) + 1000), 2, 3);
  end;

  function GeneralText(V: Double; Digits10: Integer): string;
  var
    D, Minus: string;
    E: Integer;
  begin
    if V = 0 then begin
      Result := '0';
      Exit;
    end;
    D := DecimalDigits(V, Digits10, E);
    while (Length(D) > 1) and (D[Length(D)] = '0') do SetLength(D, Length(D) - 1);
    if V < 0 then Minus := '-' else Minus := '';
    if (Abs(V) < 0.00001) or (E >= Digits10) then begin
      Result := Minus + D[1];
      if Length(D) > 1 then Result := Result + '.' + Copy(D, 2, MaxInt);
      Result := Result + 'E' + IntToStr(E);
    end else if E < 0 then
      Result := Minus + '0.' + StringOfChar('0', -E - 1) + D
    else if Length(D) <= E + 1 then
      Result := Minus + D + StringOfChar('0', E + 1 - Length(D))
    else
      Result := Minus + Copy(D, 1, E + 1) + '.' + Copy(D, E + 2, MaxInt);
  end;

  function CharCount(const T: string): Integer;
  var
    J: Integer;
  begin
    Result := 0;
    for J := 1 to Length(T) do
      if (Ord(T[J]) and $C0) <> $80 then Inc(Result);
  end;

begin
  Result := '';
  I := 1;
  Next := 0;
  while I <= Length(F) do begin
    if (F[I] <> '%') or (I = Length(F)) then begin
      Result := Result + F[I];
      Inc(I);
      Continue;
    end;
    Inc(I);
    if F[I] = '%' then begin
      Result := Result + '%';
      Inc(I);
      Continue;
    end;
    Left := False;
    Width := 0;
    Precision := -1;
    HasWidth := Number(Width);
    if HasWidth and (I <= Length(F)) and (F[I] = ':') then begin
      Next := Width;
      Width := 0;
      HasWidth := False;
      Inc(I);
    end;
    if not HasWidth then begin
      if (I <= Length(F)) and (F[I] = '-') then begin
        Left := True;
        Inc(I);
      end;
      if not Number(Width) then Width := 0;
    end;
    if (I <= Length(F)) and (F[I] = '.') then begin
      Inc(I);
      if not Number(Precision) then Precision := 0;
      if Precision < 0 then Precision := -1;
    end;
    if I > Length(F) then Break;
    Kind := F[I];
    if Kind in ['A'..'Z'] then Kind := Chr(Ord(Kind) + 32);
    Inc(I);
    case Kind of
      'd', 'u', 'x': begin
        N := ArgInt(NextArg);
        if Kind = 'x' then begin
          S := IntToHex(N, 1);
          while (Length(S) > 1) and (S[1] = '0') do Delete(S, 1, 1);
        end else if (Kind = 'd') and (N < 0) then
          S := IntToStr(QWord(-(N + 1)) + 1)
        else
          S := IntToStr(QWord(N));
        while Length(S) < Precision do S := '0' + S;
        if (Kind = 'd') and (N < 0) then S := '-' + S;
      end;
      'e', 'f', 'g', 'n', 'm': begin
        R := ArgReal(NextArg);
        S := SpecialText(R);
        if S <> '' then
        else if Kind = 'e' then begin
          if Precision < 0 then Precision := 15;
          S := ExponentText(R, Clamp(Precision, 2, 17));
        end else if Kind = 'g' then begin
          if Precision < 0 then Precision := 15;
          S := GeneralText(R, Clamp(Precision, 2, 15));
        end else begin
          if Precision < 0 then Precision := 2;
          S := FixedText(R, Precision, Kind <> 'f');
          if Kind = 'm' then S := S + '$';
        end;
      end;
    else begin
      S := ArgText(NextArg);
      if (Precision >= 0) and (CharCount(S) > Precision) then begin
        K := 1;
        N := 0;
        while (K <= Length(S)) and ((N < Precision) or ((Ord(S[K]) and $C0) = $80)) do begin
          if (Ord(S[K]) and $C0) <> $80 then Inc(N);
          Inc(K);
        end;
        SetLength(S, K - 1);
      end;
    end;
    end;
    K := Abs(Width) - CharCount(S);
    if K > 0 then
      if Left then S := S + StringOfChar(' ', K) else S := StringOfChar(' ', K) + S;
    Result := Result + S;
  end;
end;)~")},
    {tvFreePascal, "ReadText", "", rsHelper, "", CODE(R"~(
{ One console line per value, as the flowchart reads them; a text may be typed in quotes. }
function ReadText: string;
begin
  Result := '';
  if not EOF(Input) then ReadLn(Result);
  Result := Trim(Result);
  if (Length(Result) >= 2) and (Result[1] = '''') and (Result[Length(Result)] = '''') then
    Result := Copy(Result, 2, Length(Result) - 2);
end;)~")},
    {tvFreePascal, "ReadChar", "", rsHelper, "ReadText", CODE(R"~(
function ReadChar: Char;
var
  S: string;
begin
  S := ReadText;
  if S = '' then Result := #0 else Result := S[1];
end;)~")},
    {tvFreePascal, "ReadInteger", "", rsHelper, "ReadText", CODE(R"~(
function ReadInteger: Int64;
begin
  Result := StrToInt64(ReadText);
end;)~")},
    {tvFreePascal, "ReadReal", "", rsHelper, "ReadText", CODE(R"~(
function ReadReal: Double;
var
  Settings: TFormatSettings;
begin
  Settings := DefaultFormatSettings;
  Settings.DecimalSeparator := '.';
  Result := StrToFloat(ReadText, Settings);
end;)~")},
    {tvFreePascal, "ReadBoolean", "", rsHelper, "ReadText", CODE(R"~(
function ReadBoolean: Boolean;
begin
  Result := LowerCase(ReadText) = 'true';
end;)~")},
    {tvFreePascal, "tointeger", "", rsHelper, "", CODE(R"~(
function tointeger(V: Int64): Int64; overload; begin Result := V; end;
function tointeger(V: Double): Int64; overload; begin Result := Round(V); end;
function tointeger(V: Boolean): Int64; overload; begin Result := Ord(V); end;
function tointeger(const V: string): Int64; overload; begin Result := StrToInt64(Trim(V)); end;)~")},
    {tvFreePascal, "todouble", "", rsHelper, "", CODE(R"~(
function todouble(V: Double): Double; overload; begin Result := V; end;
function todouble(const V: string): Double; overload;
var
  Settings: TFormatSettings;
begin
  Settings := DefaultFormatSettings;
  Settings.DecimalSeparator := '.';
  Result := StrToFloat(Trim(V), Settings);
end;)~")},
    {tvFreePascal, "toboolean", "", rsHelper, "", CODE(R"~(
function toboolean(V: Boolean): Boolean; overload; begin Result := V; end;
function toboolean(V: Int64): Boolean; overload; begin Result := V <> 0; end;
function toboolean(const V: string): Boolean; overload; begin Result := LowerCase(Trim(V)) = 'true'; end;)~")},
    {tvFreePascal, "tochar", "", rsHelper, "", CODE(R"~(
function tochar(const V: string): Char; overload; begin if V = '' then Result := #0 else Result := V[1]; end;
function tochar(V: Int64): Char; overload; begin Result := tochar(IntToStr(V)); end;)~")},

    {tvFreePascal, "RealToStr", "", rsHelper, "Math DecimalDigits", CODE(R"~(
{ A real as the flowchart writes it: Precision (at most 15) significant digits, plain unless very
  small or large, and Nan, +Inf, -Inf. The digits come from the exact value: FloatToStrF rounds
  twice and can end one higher. }
function RealToStr(X: Double; Precision: Integer = 15): string;
var
  Digits: string;
  Exponent: Integer;
begin
  if IsNan(X) then Exit('Nan');
  if IsInfinite(X) then begin
    if X > 0 then Exit('+Inf') else Exit('-Inf');
  end;
  if X = 0 then Exit('0');
  Precision := Max(1, Min(15, Precision));
  Digits := DecimalDigits(X, Precision, Exponent);
  while (Length(Digits) > 1) and (Digits[Length(Digits)] = '0') do Delete(Digits, Length(Digits), 1);
  if (Abs(X) < 0.00001) or (Exponent >= Precision) then begin
    Result := Digits[1];
    if Length(Digits) > 1 then Result := Result + '.' + Copy(Digits, 2, MaxInt);
    Result := Result + 'E' + IntToStr(Exponent);
  end else if Exponent < 0 then
    Result := '0.' + StringOfChar('0', -Exponent - 1) + Digits
  else if Length(Digits) <= Exponent + 1 then
    Result := Digits + StringOfChar('0', Exponent + 1 - Length(Digits))
  else
    Result := Copy(Digits, 1, Exponent + 1) + '.' + Copy(Digits, Exponent + 2, MaxInt);
  if X < 0 then Result := '-' + Result;
end;)~")},
    {tvFreePascal, "tostring", "", rsHelper, "RealToStr", CODE(R"~(
function tostring(V: Int64): string; overload; begin Result := IntToStr(V); end;
function tostring(V: Double): string; overload; begin Result := RealToStr(V); end;
function tostring(V: Boolean): string; overload; begin Result := LowerCase(BoolToStr(V, True)); end;
function tostring(const V: string): string; overload; begin Result := V; end;)~")},
    {tvFreePascal, "CharAt", "", rsHelper, "", CODE(R"~(
{ The character at position I (from 1) as a text; empty outside the text. }
function CharAt(const S: string; I: Int64): string;
begin
  if (I < 1) or (I > Length(S)) then Result := '' else Result := S[I];
end;)~")},
    {tvFreePascal, "CharCode", "", rsHelper, "", CODE(R"~(
{ The code of a text of one character; 0 of any other text. }
function CharCode(const S: string): Int64;
begin
  if Length(S) = 1 then Result := Ord(S[1]) else Result := 0;
end;)~")},
    {tvFreePascal, "ShiftLeft", "", rsHelper, "", CODE(R"~(
{ shl and shr as the flowchart shifts: 64 bits, the count taken modulo 64. }
function ShiftLeft(A, B: Int64): Int64;
begin
  Result := Int64(QWord(A) shl (B and 63));
end;)~")},
    {tvFreePascal, "ShiftRight", "", rsHelper, "", CODE(R"~(
function ShiftRight(A, B: Int64): Int64;
begin
  Result := Int64(QWord(A) shr (B and 63));
end;)~")},
    {tvFreePascal, "IntegerPower", "", rsHelper, "", CODE(R"~(
{ An integer raised to an integer as the flowchart computes it: exact, wrapped to 64 bits; a
  negative exponent gives the truncated real result (0 unless the base is 1 or -1). }
function IntegerPower(A, B: Int64): Int64;
var
  R, X: QWord;
begin
  if B < 0 then
  begin
    if A = 1 then Result := 1
    else if A = -1 then begin if Odd(B) then Result := -1 else Result := 1; end
    else Result := 0;
    Exit;
  end;
  R := 1;
  X := QWord(A);
  while B > 0 do
  begin
    if Odd(B) then R := R * X;
    X := X * X;
    B := B shr 1;
  end;
  Result := Int64(R);
end;)~")},
    {tvFreePascal, "DoubleValue", "", rsHelper, "", CODE(R"~(
{ A constant as a double the program reads when it runs. Free Pascal works out sqrt, sqr and abs
  of a constant, and what is built on them, in 80-bit precision while compiling; the flowchart
  computes in doubles. }
function DoubleValue(X: Double): Double;
begin
  Result := X;
end;)~")},
    {tvFreePascal, "FirstChar", "", rsHelper, "", CODE(R"~(
function FirstChar(const S: string): Char;
begin
  if S = '' then Result := #0 else Result := S[1];
end;)~")},
    {tvFreePascal, "TextToBoolean", "", rsHelper, "", CODE(R"~(
{ A text as a truth value: true or false in any case, else a number that is not 0. }
function TextToBoolean(const S: string): Boolean;
var
  T: string;
  Settings: TFormatSettings;
begin
  T := LowerCase(Trim(S));
  if T = 'true' then Exit(True);
  if T = 'false' then Exit(False);
  if (T = 'nan') or (T = 'inf') or (T = '+inf') or (T = '-inf') then Exit(True);
  Settings := DefaultFormatSettings;
  Settings.DecimalSeparator := '.';
  Result := StrToFloat(T, Settings) <> 0;
end;)~")},

    // ---------------------------------------------------------------- C++
    {tvCpp, "<cmath>",
     "sin cos tan asin acos atan atan2 sinh cosh tanh pow sqrt log log10 log2 exp ceil floor trunc round nearbyint "
     "fabs fmod fmin fmax abs M_PI NAN INFINITY signbit",
     rsImport, "", "#include <cmath>"},
    {tvCpp, "<cstdio>", "snprintf printf sprintf", rsImport, "", "#include <cstdio>"},
    {tvCpp, "<algorithm>", "", rsImport, "", "#include <algorithm>"},
    {tvCpp, "<limits>", "", rsImport, "", "#include <limits>"},
    {tvCpp, "<type_traits>", "", rsImport, "", "#include <type_traits>"},
    {tvCpp, "<random>", "mt19937 uniform_real_distribution", rsImport, "", "#include <random>"},
    {tvCpp, "<fstream>", "ifstream ofstream", rsImport, "", "#include <fstream>"},
    {tvCpp, "<iterator>", "istreambuf_iterator", rsImport, "", "#include <iterator>"},
    {tvCpp, "<cctype>", "tolower toupper isdigit isspace", rsImport, "", "#include <cctype>"},
    {tvCpp, "<initializer_list>", "initializer_list", rsImport, "", "#include <initializer_list>"},
    {tvCpp, "<stdexcept>", "invalid_argument runtime_error", rsImport, "", "#include <stdexcept>"},
    // Only the names the generated code uses, so that a variable such as count does not collide
    // with a function of the standard library.
    {tvCpp, "string", "", rsImport, "", "using std::string;"},
    {tvCpp, "cin", "", rsImport, "", "using std::cin;"},
    {tvCpp, "cout", "", rsImport, "", "using std::cout;"},
    {tvCpp, "numeric_limits", "", rsImport, "<limits>", "using std::numeric_limits;"},
    {tvCpp, "extent", "", rsImport, "<type_traits>", "using std::extent;"},
    {tvCpp, "stol", "", rsImport, "", "using std::stol;"},
    {tvCpp, "stoll", "", rsImport, "", "using std::stoll;"},
    {tvCpp, "stod", "", rsImport, "", "using std::stod;"},
    {tvCpp, "stoi", "", rsImport, "", "using std::stoi;"},
    {tvCpp, "isnan", "", rsImport, "<cmath>", "using std::isnan;"},
    {tvCpp, "isinf", "", rsImport, "<cmath>", "using std::isinf;"},
    {tvCpp, "to_string", "", rsImport, "", "using std::to_string;"},
    {tvCpp, "min", "", rsImport, "<algorithm>", "using std::min;"},
    {tvCpp, "max", "", rsImport, "<algorithm>", "using std::max;"},
    {tvCpp, "file_exists", "", rsHelper, "<fstream>", CODE(R"~(
inline bool file_exists(const std::string AFileName) {
  std::ifstream _f(AFileName);
  bool _r = _f.good();
  _f.close();
  return _r;
})~")},
    {tvCpp, "load_text", "", rsHelper, "<fstream> <iterator>", CODE(R"~(
std::string load_text(const std::string AFileName) {
  std::ifstream _txt(AFileName);
  std::string _str((std::istreambuf_iterator<char>(_txt)), std::istreambuf_iterator<char>());
  _txt.close();
  return _str;
})~")},
    {tvCpp, "read_text", "", rsHelper, "", CODE(R"~(
// One console line per value, as the flowchart reads them; a text may be typed in quotes.
inline std::string read_text() {
  std::string _line;
  if (!std::getline(std::cin, _line)) _line = "";
  const std::size_t _a = _line.find_first_not_of(" \t\r\n");
  const std::size_t _b = _line.find_last_not_of(" \t\r\n");
  _line = _a == std::string::npos ? "" : _line.substr(_a, _b - _a + 1);
  if (_line.size() >= 2 && _line.front() == '\'' && _line.back() == '\'') _line = _line.substr(1, _line.size() - 2);
  return _line;
})~")},
    {tvCpp, "read_integer", "", rsHelper, "read_text", "inline long long read_integer() { return std::stoll(read_text()); }"},
    {tvCpp, "read_real", "", rsHelper, "read_text", "inline double read_real() { return std::stod(read_text()); }"},
    {tvCpp, "read_char", "", rsHelper, "read_text",
     "inline char read_char() { const std::string _t = read_text(); return _t.empty() ? '\\0' : _t[0]; }"},
    {tvCpp, "read_boolean", "", rsHelper, "read_text <cctype>", CODE(R"~(
inline bool read_boolean() {
  std::string _t = read_text();
  for (char& _c : _t) _c = (char)std::tolower((unsigned char)_c);
  return _t == "true";
})~")},
    {tvCpp, "format_text", "", rsHelper, "<cstdio> <initializer_list>", CODE(R"~(
// The flowchart's format rules (Pascal's Format): %d %u %x %e %f %g %n %m %s, "-", width,
// precision, "*", "index:" and %%. Reals are first taken to 15 significant digits and rounded
// half away from zero on them; texts are cut and padded by characters, not bytes.
struct format_value {
  int kind; long long i; double d; std::string s;
  format_value(int v) : kind(0), i(v), d(0) {}
  format_value(long v) : kind(0), i(v), d(0) {}
  format_value(long long v) : kind(0), i(v), d(0) {}
  format_value(unsigned v) : kind(0), i(v), d(0) {}
  format_value(unsigned long v) : kind(0), i((long long)v), d(0) {}
  format_value(unsigned long long v) : kind(0), i((long long)v), d(0) {}
  format_value(float v) : kind(1), i(0), d(v) {}
  format_value(double v) : kind(1), i(0), d(v) {}
  format_value(bool v) : kind(2), i(0), d(0), s(v ? "true" : "false") {}
  format_value(char v) : kind(2), i(0), d(0), s(v != '\0' ? 1 : 0, v) {}  // '\0': a character holding nothing
  format_value(const std::string& v) : kind(2), i(0), d(0), s(v) {}
  format_value(const char* v) : kind(2), i(0), d(0), s(v) {}
};
// |v| as `count` significant digits, correctly rounded; the result's exponent is that of the first digit.
inline std::string format_digits(double v, int count, int& exponent) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", count - 1, v < 0 ? -v : v);
  std::string digits;
  const char* p = buffer;
  for (; *p != 'e'; ++p) if (*p != '.') digits += *p;
  exponent = std::atoi(p + 1);
  return digits;
}
// v = 0.digits x 10^exponent with 15 digits, rounded half away from zero to `count` of them.
inline std::string format_decimal(double v, int count, int& exponent) {
  std::string digits;
  exponent = 0;
  if (v != 0) { digits = format_digits(v, 15, exponent); ++exponent; }
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  if (count < (int)digits.size()) {
    const bool up = count >= 0 && digits[count] >= '5';
    digits.resize(count < 0 ? 0 : count);
    if (up) {
      int k = count - 1;
      while (k >= 0 && digits[k] == '9') digits[k--] = '0';
      if (k >= 0) ++digits[k]; else { digits.insert(digits.begin(), '1'); ++exponent; }
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
  }
  return digits;
}
// True for -0 too: it keeps its minus unless it rounds to nothing.
inline bool format_negative(double v) { return v < 0 || (v == 0 && 1 / v < 0); }
inline char format_digit_at(const std::string& digits, int k) { return k >= 0 && k < (int)digits.size() ? digits[k] : '0'; }
inline std::string format_fixed(double v, int decimals, bool grouped) {
  int exponent;
  format_decimal(v, 99, exponent);
  const std::string rounded = format_decimal(v, exponent + decimals, exponent);
  std::string whole;
  for (int k = 0; k < exponent; ++k) whole += format_digit_at(rounded, k);
  if (whole.empty()) whole = "0";
  std::string out = format_negative(v) && !rounded.empty() ? "-" : "";
  for (std::size_t k = 0; k < whole.size(); ++k) {
    if (grouped && k > 0 && (whole.size() - k) % 3 == 0) out += ',';
    out += whole[k];
  }
  if (decimals > 0) out += '.';
  for (int k = 0; k < decimals; ++k) out += format_digit_at(rounded, exponent + k);
  return out;
}
inline std::string format_exponent(double v, int count) {
  int exponent;
  const std::string digits = format_decimal(v, count, exponent);
  std::string out = format_negative(v) && !digits.empty() ? "-" : "";
  out += format_digit_at(digits, 0);
  out += '.';
  for (int k = 1; k < count; ++k) out += format_digit_at(digits, k);
  const int e = digits.empty() ? 0 : exponent - 1;
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "E%c%03d", e < 0 ? '-' : '+', e < 0 ? -e : e);
  return out + buffer;
}
inline std::string format_general(double v, int precision) {
  if (v == 0) return "0";
  int exponent;
  std::string digits = format_digits(v, precision, exponent);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out = v < 0 ? "-" : "";
  if ((v < 0 ? -v : v) < 0.00001 || exponent >= precision)
    return out + digits.substr(0, 1) + (digits.size() > 1 ? "." + digits.substr(1) : "") + "E" + std::to_string(exponent);
  if (exponent < 0) return out + "0." + std::string(-exponent - 1, '0') + digits;
  if ((int)digits.size() <= exponent + 1) return out + digits + std::string(exponent + 1 - digits.size(), '0');
  return out + digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
}
inline std::size_t format_length(const std::string& s) {
  std::size_t n = 0;
  for (char c : s) if (((unsigned char)c & 0xC0) != 0x80) ++n;
  return n;
}
inline std::string format_list(const std::string& f, std::initializer_list<format_value> values) {
  std::string out;
  std::size_t next = 0;
  auto arg = [&]() -> const format_value& {
    static const format_value none(0);
    return next < values.size() ? values.begin()[next++] : none;
  };
  auto number = [&](std::size_t& i, long long& n) {
    if (i < f.size() && f[i] == '*') { ++i; n = arg().i; return true; }
    if (i >= f.size() || f[i] < '0' || f[i] > '9') return false;
    n = 0;
    while (i < f.size() && f[i] >= '0' && f[i] <= '9') n = n * 10 + (f[i++] - '0');
    return true;
  };
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (f[i] != '%' || i + 1 >= f.size()) { out += f[i]; continue; }
    if (f[++i] == '%') { out += '%'; continue; }
    bool left = false;
    long long width = 0, precision = -1, n = 0;
    bool hasWidth = number(i, width);
    if (hasWidth && i < f.size() && f[i] == ':') { next = (std::size_t)width; ++i; hasWidth = false; width = 0; }
    if (!hasWidth) {
      if (i < f.size() && f[i] == '-') { left = true; ++i; }
      if (!number(i, width)) width = 0;
    }
    if (i < f.size() && f[i] == '.') { ++i; precision = number(i, n) ? n : 0; if (precision < 0) precision = -1; }
    if (i >= f.size()) break;
    const char type = (char)(f[i] | 0x20);
    const format_value& v = arg();
    std::string text;
    if (type == 'd' || type == 'u' || type == 'x') {
      char buffer[32];
      const unsigned long long u = (unsigned long long)v.i;
      const bool negative = type == 'd' && v.i < 0;
      std::snprintf(buffer, sizeof buffer, type == 'x' ? "%llX" : "%llu", negative ? 0 - u : u);
      text = buffer;
      if (precision > (long long)text.size()) text.insert(0, (std::size_t)precision - text.size(), '0');
      if (negative) text = "-" + text;
    } else if (type == 'e' || type == 'f' || type == 'g' || type == 'n' || type == 'm') {
      const double r = v.kind == 1 ? v.d : (double)v.i;
      if (r != r) text = "Nan";
      else if (r - r != 0) text = r > 0 ? "+Inf" : "-Inf";
      else if (type == 'e') text = format_exponent(r, precision < 0 ? 15 : precision < 2 ? 2 : precision > 17 ? 17 : (int)precision);
      else if (type == 'g') text = format_general(r, precision < 0 ? 15 : precision < 2 ? 2 : precision > 15 ? 15 : (int)precision);
      else text = format_fixed(r, precision < 0 ? 2 : (int)precision, type != 'f') + (type == 'm' ? "$" : "");
    } else {
      text = v.kind == 2 ? v.s : std::to_string(v.i);
      if (precision >= 0) {
        std::size_t k = 0, seen = 0;
        for (; k < text.size(); ++k)
          if (((unsigned char)text[k] & 0xC0) != 0x80 && seen++ == (std::size_t)precision) break;
        text.resize(k);
      }
    }
    const std::size_t w = (std::size_t)(width < 0 ? -width : width), length = format_length(text);
    if (w > length) text = left ? text + std::string(w - length, ' ') : std::string(w - length, ' ') + text;
    out += text;
  }
  return out;
}
template <typename... T> std::string format_text(const std::string& f, const T&... values) { return format_list(f, {format_value(values)...}); })~")},
    {tvCpp, "tointeger", "", rsHelper, "<cmath>", CODE(R"~(
inline long long tointeger(long long v) { return v; }
inline long long tointeger(int v) { return v; }
inline long long tointeger(double v) { return (long long)std::nearbyint(v); }
inline long long tointeger(bool v) { return v ? 1 : 0; }
inline long long tointeger(const std::string& v) { return std::stoll(v); })~")},
    {tvCpp, "todouble", "", rsHelper, "", CODE(R"~(
inline double todouble(double v) { return v; }
inline double todouble(const std::string& v) { return std::stod(v); })~")},
    {tvCpp, "tostring", "", rsHelper, "<cstdio>", CODE(R"~(
inline std::string tostring(long long v) { return std::to_string(v); }
inline std::string tostring(int v) { return std::to_string(v); }
inline std::string tostring(double v) { char _b[64]; std::snprintf(_b, sizeof _b, "%.15g", v); return _b; }
inline std::string tostring(bool v) { return v ? "true" : "false"; }
inline std::string tostring(char v) { return std::string(1, v); }
inline std::string tostring(const std::string& v) { return v; })~")},
    {tvCpp, "toboolean", "", rsHelper, "", CODE(R"~(
inline bool toboolean(bool v) { return v; }
inline bool toboolean(long long v) { return v != 0; }
inline bool toboolean(int v) { return v != 0; }
inline bool toboolean(const std::string& v) { return v == "true" || v == "True" || v == "TRUE"; })~")},
    {tvCpp, "tochar", "", rsHelper, "", CODE(R"~(
inline char tochar(const std::string& v) { return v.empty() ? '\0' : v[0]; }
inline char tochar(char v) { return v; }
inline char tochar(long long v) { return tochar(std::to_string(v)); }
inline char tochar(int v) { return tochar(std::to_string(v)); })~")},
    {tvCpp, "real_to_string", "", rsHelper, "<cmath> <cstdio>", CODE(R"~(
// A real as the flowchart writes it: precision (at most 15) significant digits, plain unless very
// small or large, and Nan, +Inf, -Inf.
inline std::string real_to_string(double x, int precision = 15) {
  if (std::isnan(x)) return "Nan";
  if (std::isinf(x)) return x > 0 ? "+Inf" : "-Inf";
  if (x == 0) return "0";
  precision = precision < 1 ? 1 : precision > 15 ? 15 : precision;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, std::fabs(x));
  std::string digits;
  const char* p = buffer;
  for (; *p != 'e'; ++p)
    if (*p != '.') digits += *p;
  const int exponent = std::atoi(p + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string text;
  if (std::fabs(x) < 0.00001 || exponent >= precision) {
    text = digits.substr(0, 1);
    if (digits.size() > 1) text += "." + digits.substr(1);
    text += "E" + std::to_string(exponent);
  } else if (exponent < 0) {
    text = "0." + std::string(-exponent - 1, '0') + digits;
  } else if ((int)digits.size() <= exponent + 1) {
    text = digits + std::string(exponent + 1 - digits.size(), '0');
  } else {
    text = digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
  }
  return x < 0 ? "-" + text : text;
})~")},
    {tvCpp, "char_at", "", rsHelper, "", CODE(R"~(
// The character at position i (from 1) as a text; empty outside the text.
inline std::string char_at(const std::string& s, long long i) {
  return i < 1 || i > (long long)s.size() ? std::string() : s.substr(i - 1, 1);
})~")},
    {tvCpp, "char_code", "", rsHelper, "", CODE(R"~(
// The code of a text of one character; 0 of any other text.
inline long long char_code(const std::string& s) { return s.size() == 1 ? (unsigned char)s[0] : 0; })~")},
    {tvCpp, "shift_left", "", rsHelper, "", CODE(R"~(
// shl and shr as the flowchart shifts: 64 bits, the count taken modulo 64.
inline long long shift_left(long long a, long long b) { return (long long)((unsigned long long)a << (b & 63)); })~")},
    {tvCpp, "shift_right", "", rsHelper, "",
     "inline long long shift_right(long long a, long long b) { return (long long)((unsigned long long)a >> (b & 63)); }"},
    {tvCpp, "integer_power", "", rsHelper, "", CODE(R"~(
// An integer power as the flowchart computes it: exact, wrapped to 64 bits; a negative exponent
// gives the real power truncated (0 unless the base is 1 or -1).
inline long long integer_power(long long a, long long b) {
  if (b < 0) return a == 1 ? 1 : a == -1 ? (b % 2 == 0 ? 1 : -1) : 0;
  unsigned long long result = 1, x = (unsigned long long)a;
  for (; b > 0; b >>= 1) {
    if (b & 1) result *= x;
    x *= x;
  }
  return (long long)result;
})~")},
    {tvCpp, "DoubleValue", "", rsHelper, "", CODE(R"~(
// A constant as a double the program reads when it runs: g++ works out the real functions of a
// constant while compiling, correctly rounded, and the C library, which the flowchart calls, can
// end one digit apart.
inline double DoubleValue(double x) { volatile double v = x; return v; })~")},
    {tvCpp, "sqr", "", rsHelper, "", CODE(R"~(
// A real times itself, as the flowchart squares it; a power rounds some squares otherwise.
inline double sqr(double x) { return x * x; })~")},
    {tvCpp, "first_char", "", rsHelper, "", "inline char first_char(const std::string& s) { return s.empty() ? '\\0' : s[0]; }"},
    {tvCpp, "text_to_boolean", "", rsHelper, "<cctype> <stdexcept>", CODE(R"~(
// A text as a truth value: true or false in any case, else a number that is not 0.
inline bool text_to_boolean(const std::string& s) {
  std::string t;
  for (char c : s) t += (char)std::tolower((unsigned char)c);
  const std::size_t a = t.find_first_not_of(" \t\r\n"), b = t.find_last_not_of(" \t\r\n");
  t = a == std::string::npos ? "" : t.substr(a, b - a + 1);
  if (t == "true") return true;
  if (t == "false") return false;
  if (t == "nan" || t == "inf" || t == "+inf" || t == "-inf") return true;
  std::size_t used = 0;
  const double d = std::stod(t, &used);
  if (used != t.size()) throw std::invalid_argument("\"" + s + "\" is no Boolean");
  return d != 0;
})~")},
    // Macros get names with a capital letter, which no name of a chart is written with.
    {tvCpp, "Random", "", rsHelper, "<random>", CODE(R"~(
std::mt19937 __randomizer(std::time(NULL));
#define Random() std::uniform_real_distribution<double> (0.0, 1.0)(__randomizer))~")},
    {tvCpp, "Sign", "", rsHelper, "", "#define Sign(x) ((x > 0) - (x < 0))"},

    // ---------------------------------------------------------------- C#
    {tvCSharp, "System.IO", "File Directory Path StreamReader StreamWriter", rsImport, "", "using System.IO;"},
    {tvCSharp, "System.Text", "Encoding StringBuilder", rsImport, "", "using System.Text;"},
    {tvCSharp, "System.Globalization", "CultureInfo NumberStyles", rsImport, "", "using System.Globalization;"},
    {tvCSharp, "System.Runtime.InteropServices", "DllImport", rsImport, "", "using System.Runtime.InteropServices;"},
    {tvCSharp, "Sin", "Cos Tan", rsMember, "System.Runtime.InteropServices", CODE(R"~(
  // Sine, cosine and tangent from the C library, as the flowchart computes them: Mono's own
  // reduce a large argument, or one near a multiple of pi, with a pi of 66 bits. Where the
  // library cannot be loaded (outside Linux), the language's own serve from then on.
  [DllImport("libm.so.6", EntryPoint = "sin")] static extern double LibSin(double x);
  [DllImport("libm.so.6", EntryPoint = "cos")] static extern double LibCos(double x);
  [DllImport("libm.so.6", EntryPoint = "tan")] static extern double LibTan(double x);
  static bool UseLib = true;
  public static double Sin(double x)
  {
    if (UseLib)
      try { return LibSin(x); }
      catch (DllNotFoundException) { UseLib = false; }
      catch (EntryPointNotFoundException) { UseLib = false; }
    return Math.Sin(x);
  }
  public static double Cos(double x)
  {
    if (UseLib)
      try { return LibCos(x); }
      catch (DllNotFoundException) { UseLib = false; }
      catch (EntryPointNotFoundException) { UseLib = false; }
    return Math.Cos(x);
  }
  public static double Tan(double x)
  {
    if (UseLib)
      try { return LibTan(x); }
      catch (DllNotFoundException) { UseLib = false; }
      catch (EntryPointNotFoundException) { UseLib = false; }
    return Math.Tan(x);
  })~")},
    {tvCSharp, "ReadText", "", rsMember, "", CODE(R"~(
  // One console line per value, as the flowchart reads them; a text may be typed in quotes.
  public static string ReadText()
  {
    string line = (Console.ReadLine() ?? "").Trim();
    if (line.Length >= 2 && line[0] == '\'' && line[line.Length - 1] == '\'') line = line.Substring(1, line.Length - 2);
    return line;
  })~")},
    {tvCSharp, "ReadInteger", "", rsMember, "ReadText System.Globalization",
     "  public static long ReadInteger() { return long.Parse(ReadText(), CultureInfo.InvariantCulture); }"},
    {tvCSharp, "ReadReal", "", rsMember, "ReadText System.Globalization",
     "  public static double ReadReal() { return double.Parse(ReadText(), CultureInfo.InvariantCulture); }"},
    {tvCSharp, "ReadBoolean", "", rsMember, "ReadText",
     "  public static bool ReadBoolean() { return ReadText().ToLowerInvariant() == \"true\"; }"},
    {tvCSharp, "ReadChar", "", rsMember, "ReadText",
     "  public static char ReadChar() { string t = ReadText(); return t.Length > 0 ? t[0] : '\\0'; }"},
    {tvCSharp, "FormatDigits", "", rsMember, "System.Text System.Globalization", CODE(R"~(
  // |v| to count significant digits of its exact binary value, a tie to even; exponent is that of
  // the first digit. ToString("E14") and "G15" round a tie up.
  static string FormatDigits(double v, int count, out int exponent)
  {
    // The exact decimal value of |v| = m x 2^e, then rounded to count digits.
    long bits = BitConverter.DoubleToInt64Bits(Math.Abs(v));
    int e = (int)(bits >> 52);
    long m = bits & 0xFFFFFFFFFFFFFL;
    if (e == 0) e = 1; else m |= 1L << 52;
    e -= 1075;
    var limbs = new System.Collections.Generic.List<long> { m % 1000000000, m / 1000000000 };
    for (int left = Math.Abs(e); left > 0; left -= 13)
    {
      long factor = e > 0 ? 1L << Math.Min(left, 13) : 1;
      if (e < 0) for (int k = Math.Min(left, 13); k > 0; k--) factor *= 5;
      long carry = 0;
      for (int k = 0; k < limbs.Count; k++) { long x = limbs[k] * factor + carry; limbs[k] = x % 1000000000; carry = x / 1000000000; }
      for (; carry > 0; carry /= 1000000000) limbs.Add(carry % 1000000000);
    }
    var text = new StringBuilder();
    for (int k = limbs.Count - 1; k >= 0; k--) text.Append(limbs[k].ToString("D9", CultureInfo.InvariantCulture));
    string all = text.ToString().TrimStart('0');
    exponent = all.Length - 1 + Math.Min(e, 0);
    if (all.Length <= count) return all.PadRight(count, '0');
    var digits = new StringBuilder(all.Substring(0, count));
    char next = all[count];
    if (next > '5' || next == '5' && (all.IndexOfAny("123456789".ToCharArray(), count + 1) >= 0 || (digits[count - 1] - '0') % 2 == 1))
    {
      int k = count - 1;
      while (k >= 0 && digits[k] == '9') digits[k--] = '0';
      if (k >= 0) digits[k]++; else { digits.Insert(0, '1'); digits.Length = count; exponent++; }
    }
    return digits.ToString();
  })~")},
    // A real cut to an integer as the cast cuts it, NaN, the infinities and values beyond the range
    // included; the program writes no cast of its own (see TranslationConversions.cpp).
    {tvCSharp, "ToLong", "", rsMember, "", "  public static long ToLong(double v) { return (long)v; }"},
    {tvCSharp, "tointeger", "", rsMember, "System.Globalization", CODE(R"~(
  public static long tointeger(object v)
  {
    if (v is string) return long.Parse(((string)v).Trim(), CultureInfo.InvariantCulture);
    if (v is bool) return (bool)v ? 1 : 0;
    if (v is double) return (long)Math.Round((double)v);
    return Convert.ToInt64(v, CultureInfo.InvariantCulture);
  })~")},
    {tvCSharp, "todouble", "", rsMember, "System.Globalization", CODE(R"~(
  public static double todouble(object v)
  {
    if (v is string) return double.Parse(((string)v).Trim(), CultureInfo.InvariantCulture);
    return Convert.ToDouble(v, CultureInfo.InvariantCulture);
  })~")},
    {tvCSharp, "tostring", "", rsMember, "FormatDigits System.Globalization", CODE(R"~(
  public static string tostring(object v)
  {
    if (v is bool) return (bool)v ? "true" : "false";
    if (v is double) return GeneralText((double)v);
    return Convert.ToString(v, CultureInfo.InvariantCulture);
  }
  // ToString("G15")'s layout with the digits of the exact value.
  static string GeneralText(double x)
  {
    if (x == 0 || double.IsNaN(x) || double.IsInfinity(x)) return x.ToString("G15", CultureInfo.InvariantCulture);
    int exponent;
    string digits = FormatDigits(x, 15, out exponent).TrimEnd('0'), minus = x < 0 ? "-" : "";
    if (exponent < -4 || exponent >= 15)
      return minus + digits.Substring(0, 1) + (digits.Length > 1 ? "." + digits.Substring(1) : "") + (exponent < 0 ? "E-" : "E+")
             + Math.Abs(exponent).ToString("D2", CultureInfo.InvariantCulture);
    if (exponent < 0) return minus + "0." + new string('0', -exponent - 1) + digits;
    if (digits.Length <= exponent + 1) return minus + digits.PadRight(exponent + 1, '0');
    return minus + digits.Substring(0, exponent + 1) + "." + digits.Substring(exponent + 1);
  })~")},
    {tvCSharp, "toboolean", "", rsMember, "System.Globalization", CODE(R"~(
  public static bool toboolean(object v)
  {
    if (v is string) return ((string)v).Trim().ToLowerInvariant() == "true";
    return Convert.ToBoolean(v, CultureInfo.InvariantCulture);
  })~")},
    {tvCSharp, "tochar", "", rsMember, "tostring",
     "  public static char tochar(object v) { string t = tostring(v); return t.Length > 0 ? t[0] : '\\0'; }"},
    {tvCSharp, "RealToString", "", rsMember, "FormatDigits", CODE(R"~(
  // A real as the flowchart writes it: precision (at most 15) significant digits, plain unless
  // very small or large, and Nan, +Inf, -Inf.
  public static string RealToString(double x, int precision = 15)
  {
    if (double.IsNaN(x)) return "Nan";
    if (double.IsInfinity(x)) return x > 0 ? "+Inf" : "-Inf";
    if (x == 0) return "0";
    precision = Math.Max(1, Math.Min(15, precision));
    int exponent;
    string digits = FormatDigits(x, precision, out exponent).TrimEnd('0');
    string text;
    if (Math.Abs(x) < 0.00001 || exponent >= precision)
      text = digits.Substring(0, 1) + (digits.Length > 1 ? "." + digits.Substring(1) : "") + "E" + exponent;
    else if (exponent < 0)
      text = "0." + new string('0', -exponent - 1) + digits;
    else if (digits.Length <= exponent + 1)
      text = digits + new string('0', exponent + 1 - digits.Length);
    else
      text = digits.Substring(0, exponent + 1) + "." + digits.Substring(exponent + 1);
    return x < 0 ? "-" + text : text;
  })~")},
    {tvCSharp, "CharAt", "", rsMember, "", CODE(R"~(
  // The character at position i (from 1) as a text; empty outside the text.
  public static string CharAt(string s, long i) { return i < 1 || i > s.Length ? "" : s[(int)i - 1].ToString(); })~")},
    {tvCSharp, "CharCode", "", rsMember, "", CODE(R"~(
  // The code of a text of one character; 0 of any other text.
  public static long CharCode(string s) { return s.Length == 1 ? s[0] : 0; })~")},
    {tvCSharp, "IntegerPower", "", rsMember, "", CODE(R"~(
  // An integer power as the flowchart computes it: exact, wrapped to 64 bits; a negative
  // exponent gives the real power truncated (0 unless the base is 1 or -1).
  public static long IntegerPower(long a, long b)
  {
    if (b < 0) return a == 1 ? 1 : a == -1 ? (b % 2 == 0 ? 1 : -1) : 0;
    long result = 1;
    for (; b > 0; b >>= 1)
    {
      if ((b & 1) != 0) result = unchecked(result * a);
      a = unchecked(a * a);
    }
    return result;
  })~")},
    {tvCSharp, "Sqr", "", rsMember, "", CODE(R"~(
  // A real times itself, as the flowchart squares it; Math.Pow rounds some squares otherwise.
  public static double Sqr(double x) { return x * x; })~")},
    {tvCSharp, "FirstChar", "", rsMember, "", "  public static char FirstChar(string s) { return s.Length > 0 ? s[0] : '\\0'; }"},
    {tvCSharp, "TextToBoolean", "", rsMember, "System.Globalization", CODE(R"~(
  // A text as a truth value: true or false in any case, else a number that is not 0.
  public static bool TextToBoolean(string s)
  {
    string t = s.Trim().ToLowerInvariant();
    if (t == "true") return true;
    if (t == "false") return false;
    if (t == "nan" || t == "inf" || t == "+inf" || t == "-inf") return true;
    return double.Parse(t, NumberStyles.Float, CultureInfo.InvariantCulture) != 0;
  })~")},
    {tvCSharp, "PrintF", "", rsMember, "FormatDigits System.Text System.Globalization", CODE(R"~(
  // The flowchart's format rules (Pascal's Format): %d %u %x %e %f %g %n %m %s, "-", width,
  // precision, "*", "index:" and %%. Reals are first taken to 15 significant digits and rounded
  // half away from zero on them; texts are cut and padded by characters.

  // v = 0.digits x 10^exponent with 15 digits, rounded half away from zero to count digits
  // (count after the point when fixed).
  static string FormatDecimal(double v, int count, bool fixedPoint, out int exponent)
  {
    string digits = "";
    exponent = 0;
    if (v != 0) { digits = FormatDigits(v, 15, out exponent).TrimEnd('0'); exponent++; }
    if (fixedPoint) count += exponent;
    if (count < digits.Length)
    {
      bool up = count >= 0 && digits[count] >= '5';
      var d = new StringBuilder(digits.Substring(0, Math.Max(count, 0)));
      if (up)
      {
        int k = d.Length - 1;
        while (k >= 0 && d[k] == '9') d[k--] = '0';
        if (k >= 0) d[k]++; else { d.Insert(0, '1'); exponent++; }
      }
      digits = d.ToString().TrimEnd('0');
    }
    return digits;
  }
  static char FormatDigitAt(string digits, int k) { return k >= 0 && k < digits.Length ? digits[k] : '0'; }
  static bool FormatNegative(double v) { return v < 0 || 1 / v < 0; }
  static string FormatFixed(double v, int decimals, bool grouped)
  {
    int exponent;
    string digits = FormatDecimal(v, decimals, true, out exponent);
    var whole = new StringBuilder();
    for (int k = 0; k < exponent; k++) whole.Append(FormatDigitAt(digits, k));
    if (whole.Length == 0) whole.Append('0');
    if (grouped) for (int k = whole.Length - 3; k > 0; k -= 3) whole.Insert(k, ',');
    var output = new StringBuilder(FormatNegative(v) && digits.Length > 0 ? "-" : "").Append(whole);
    if (decimals > 0) output.Append('.');
    for (int k = 0; k < decimals; k++) output.Append(FormatDigitAt(digits, exponent + k));
    return output.ToString();
  }
  static string FormatExponent(double v, int count)
  {
    int exponent;
    string digits = FormatDecimal(v, count, false, out exponent);
    var output = new StringBuilder(FormatNegative(v) && digits.Length > 0 ? "-" : "");
    output.Append(FormatDigitAt(digits, 0)).Append('.');
    for (int k = 1; k < count; k++) output.Append(FormatDigitAt(digits, k));
    int e = digits.Length == 0 ? 0 : exponent - 1;
    return output.Append(e < 0 ? "E-" : "E+").Append(Math.Abs(e).ToString("D3", CultureInfo.InvariantCulture)).ToString();
  }
  static string FormatGeneral(double v, int precision)
  {
    if (v == 0) return "0";
    int exponent;
    string digits = FormatDigits(v, precision, out exponent).TrimEnd('0'), minus = v < 0 ? "-" : "";
    if (Math.Abs(v) < 0.00001 || exponent >= precision)
      return minus + digits[0] + (digits.Length > 1 ? "." + digits.Substring(1) : "") + "E" + exponent.ToString(CultureInfo.InvariantCulture);
    if (exponent < 0) return minus + "0." + new string('0', -exponent - 1) + digits;
    if (digits.Length <= exponent + 1) return minus + digits.PadRight(exponent + 1, '0');
    return minus + digits.Substring(0, exponent + 1) + "." + digits.Substring(exponent + 1);
  }
  static int FormatTextLength(string text)
  {
    int n = 0;
    foreach (char c in text) if (!char.IsLowSurrogate(c)) n++;
    return n;
  }
  public static string PrintF(string f, params object[] args)
  {
    var culture = CultureInfo.InvariantCulture;
    var output = new StringBuilder();
    int next = 0;
    Func<object> arg = () => { int n = next++; return n >= 0 && n < args.Length ? args[n] : 0; };
    for (int i = 0; i < f.Length; i++)
    {
      if (f[i] != '%' || i + 1 >= f.Length) { output.Append(f[i]); continue; }
      if (f[++i] == '%') { output.Append('%'); continue; }
      Func<int?> number = () =>
      {
        if (i < f.Length && f[i] == '*') { i++; return (int)Convert.ToInt64(arg(), culture); }
        int start = i;
        while (i < f.Length && f[i] >= '0' && f[i] <= '9') i++;
        return i > start ? int.Parse(f.Substring(start, i - start), culture) : (int?)null;
      };
      bool left = false;
      int precision = -1;
      int? width = number();
      if (width != null && i < f.Length && f[i] == ':') { next = width.Value; width = null; i++; }
      if (width == null)
      {
        if (i < f.Length && f[i] == '-') { left = true; i++; }
        width = number();
      }
      if (i < f.Length && f[i] == '.') { i++; precision = Math.Max(number() ?? 0, -1); }
      if (i >= f.Length) break;
      char type = char.ToLowerInvariant(f[i]);
      object v = arg();
      string text;
      if (type == 'd' || type == 'u' || type == 'x')
      {
        long whole = v is bool || v is string ? 0 : Convert.ToInt64(v, culture);
        if (type == 'd') text = whole < 0 ? (0 - (ulong)whole).ToString(culture) : whole.ToString(culture);
        else text = ((ulong)whole).ToString(type == 'x' ? "X" : "D", culture);
        text = (type == 'd' && whole < 0 ? "-" : "") + text.PadLeft(Math.Max(precision, 0), '0');
      }
      else if ("efgnm".IndexOf(type) >= 0)
      {
        double real = v is bool || v is string ? 0 : Convert.ToDouble(v, culture);
        if (double.IsNaN(real)) text = "Nan";
        else if (double.IsInfinity(real)) text = real > 0 ? "+Inf" : "-Inf";
        else if (type == 'e') text = FormatExponent(real, precision < 0 ? 15 : Math.Min(Math.Max(precision, 2), 17));
        else if (type == 'g') text = FormatGeneral(real, precision < 0 ? 15 : Math.Min(Math.Max(precision, 2), 15));
        else text = FormatFixed(real, precision < 0 ? 2 : precision, type != 'f') + (type == 'm' ? "$" : "");
      }
      else
      {
        text = v is bool ? ((bool)v ? "true" : "false") : v is char && (char)v == '\0' ? "" : Convert.ToString(v, culture);
        if (precision >= 0 && FormatTextLength(text) > precision)
        {
          int k = 0;
          for (int seen = 0; seen < precision; k++) if (!char.IsLowSurrogate(text[k])) seen++;
          while (k < text.Length && char.IsLowSurrogate(text[k])) k++;
          text = text.Substring(0, k);
        }
      }
      int pad = Math.Abs(width ?? 0) - FormatTextLength(text);
      if (pad > 0) text = left ? text + new string(' ', pad) : new string(' ', pad) + text;
      output.Append(text);
    }
    return output.ToString();
  })~")},

    // ---------------------------------------------------------------- Java
    {tvJava, "java.util", "Random Locale Arrays Scanner List ArrayList Collections", rsImport, "", "import java.util.*;"},
    {tvJava, "java.io", "File BufferedReader InputStreamReader IOException", rsImport, "", "import java.io.*;"},
    {tvJava, "java.nio.file", "Files Paths Path", rsImport, "", "import java.nio.file.*;"},
    {tvJava, "java.nio.charset", "StandardCharsets", rsImport, "", "import java.nio.charset.StandardCharsets;"},
    {tvJava, "NodrelRuntime.readText", "", rsMember, "java.io java.nio.charset", CODE(R"~(
  // One console line per value, as the flowchart reads them; a text may be typed in quotes.
  private static BufferedReader input = new BufferedReader(new InputStreamReader(System.in, StandardCharsets.UTF_8));
  static String readText()
  {
    String line = null;
    try { line = input.readLine(); } catch (IOException e) { }
    line = line == null ? "" : line.trim();
    if (line.length() >= 2 && line.charAt(0) == '\'' && line.charAt(line.length() - 1) == '\'') line = line.substring(1, line.length() - 1);
    return line;
  })~")},
    {tvJava, "NodrelRuntime.readInteger", "", rsMember, "NodrelRuntime.readText",
     "  static long readInteger() { return Long.parseLong(readText()); }"},
    {tvJava, "NodrelRuntime.readReal", "", rsMember, "NodrelRuntime.readText",
     "  static double readReal() { return Double.parseDouble(readText()); }"},
    {tvJava, "NodrelRuntime.readBoolean", "", rsMember, "NodrelRuntime.readText",
     "  static boolean readBoolean() { return readText().equalsIgnoreCase(\"true\"); }"},
    {tvJava, "NodrelRuntime.readChar", "", rsMember, "NodrelRuntime.readText",
     "  static char readChar() { String t = readText(); return t.isEmpty() ? '\\0' : t.charAt(0); }"},
    {tvJava, "NodrelRuntime.tointeger", "", rsMember, "", CODE(R"~(
  static long tointeger(Object v)
  {
    if (v instanceof String) return Long.parseLong(((String) v).trim());
    if (v instanceof Boolean) return ((Boolean) v) ? 1 : 0;
    if (v instanceof Character) return Long.parseLong(v.toString());
    if (v instanceof Double || v instanceof Float) return (long) Math.rint(((Number) v).doubleValue());
    return ((Number) v).longValue();
  })~")},
    {tvJava, "NodrelRuntime.todouble", "", rsMember, "", CODE(R"~(
  static double todouble(Object v)
  {
    if (v instanceof String || v instanceof Character) return Double.parseDouble(v.toString().trim());
    return ((Number) v).doubleValue();
  })~")},
    {tvJava, "NodrelRuntime.tostring", "", rsMember, "", CODE(R"~(
  static String tostring(Object v)
  {
    if (v instanceof Double || v instanceof Float)
      return new java.math.BigDecimal(((Number) v).doubleValue()).round(new java.math.MathContext(15, java.math.RoundingMode.HALF_EVEN)).stripTrailingZeros().toPlainString();
    return String.valueOf(v);
  })~")},
    {tvJava, "NodrelRuntime.toboolean", "", rsMember, "", CODE(R"~(
  static boolean toboolean(Object v)
  {
    if (v instanceof Boolean) return (Boolean) v;
    if (v instanceof Number) return ((Number) v).longValue() != 0;
    return v.toString().trim().equalsIgnoreCase("true");
  })~")},
    {tvJava, "NodrelRuntime.tochar", "", rsMember, "NodrelRuntime.tostring",
     "  static char tochar(Object v) { String t = tostring(v); return t.isEmpty() ? '\\0' : t.charAt(0); }"},
    {tvJava, "NodrelRuntime.realToString", "", rsMember, "", CODE(R"~(
  // A real as the flowchart writes it: precision (at most 15) significant digits, plain unless
  // very small or large, and Nan, +Inf, -Inf.
  static String realToString(double x) { return realToString(x, 15); }
  static String realToString(double x, int precision)
  {
    if (Double.isNaN(x)) return "Nan";
    if (Double.isInfinite(x)) return x > 0 ? "+Inf" : "-Inf";
    if (x == 0) return "0";
    precision = Math.max(1, Math.min(15, precision));
    java.math.BigDecimal d = new java.math.BigDecimal(Math.abs(x)).round(new java.math.MathContext(precision, java.math.RoundingMode.HALF_EVEN));
    String digits = d.unscaledValue().toString();
    int exponent = digits.length() - d.scale() - 1;
    digits = digits.replaceAll("(?<=.)0+$", "");
    String text;
    if (Math.abs(x) < 0.00001 || exponent >= precision)
      text = digits.substring(0, 1) + (digits.length() > 1 ? "." + digits.substring(1) : "") + "E" + exponent;
    else if (exponent < 0)
      text = "0." + "0".repeat(-exponent - 1) + digits;
    else if (digits.length() <= exponent + 1)
      text = digits + "0".repeat(exponent + 1 - digits.length());
    else
      text = digits.substring(0, exponent + 1) + "." + digits.substring(exponent + 1);
    return x < 0 ? "-" + text : text;
  })~")},
    {tvJava, "NodrelRuntime.charAt", "", rsMember, "", CODE(R"~(
  // The character at position i (from 1) as a text; empty outside the text.
  static String charAt(String s, long i) { return i < 1 || i > s.length() ? "" : String.valueOf(s.charAt((int) i - 1)); })~")},
    {tvJava, "NodrelRuntime.charCode", "", rsMember, "", CODE(R"~(
  // The code of a text of one character; 0 of any other text.
  static long charCode(String s) { return s.length() == 1 ? s.charAt(0) : 0; })~")},
    {tvJava, "NodrelRuntime.integerPower", "", rsMember, "", CODE(R"~(
  // An integer power as the flowchart computes it: exact, wrapped to 64 bits; a negative
  // exponent gives the real power truncated (0 unless the base is 1 or -1).
  static long integerPower(long a, long b)
  {
    if (b < 0) return a == 1 ? 1 : a == -1 ? (b % 2 == 0 ? 1 : -1) : 0;
    long result = 1;
    for (; b > 0; b >>= 1)
    {
      if ((b & 1) != 0) result *= a;
      a *= a;
    }
    return result;
  })~")},
    {tvJava, "NodrelRuntime.sqr", "", rsMember, "", CODE(R"~(
  // A real times itself, as the flowchart squares it; Math.pow may round a square otherwise.
  static double sqr(double x) { return x * x; })~")},
    {tvJava, "NodrelRuntime.firstChar", "", rsMember, "", "  static char firstChar(String s) { return s.isEmpty() ? '\\0' : s.charAt(0); }"},
    {tvJava, "NodrelRuntime.textToBoolean", "", rsMember, "", CODE(R"~(
  // A text as a truth value: true or false in any case, else a number that is not 0.
  static boolean textToBoolean(String s)
  {
    String t = s.trim().toLowerCase();
    if (t.equals("true")) return true;
    if (t.equals("false")) return false;
    if (t.equals("nan") || t.equals("inf") || t.equals("+inf") || t.equals("-inf")) return true;
    return Double.parseDouble(t) != 0;
  })~")},
    {tvJava, "NodrelRuntime.printf", "", rsMember, "java.util", CODE(R"~(
  // The flowchart's format rules (Pascal's Format): %d %u %x %e %f %g %n %m %s, "-", width,
  // precision, "*", "index:" and %%. Reals are first taken to 15 significant digits and rounded
  // half away from zero on them; texts are cut and padded by characters.
  static String formatDigits(double v, int count, int[] exponent)
  {
    java.math.BigDecimal b = new java.math.BigDecimal(Math.abs(v)).round(new java.math.MathContext(count, java.math.RoundingMode.HALF_EVEN));
    String digits = b.unscaledValue().toString();
    exponent[0] = digits.length() - b.scale() - 1;
    while (digits.length() < count) digits += "0";
    return digits;
  }
  static String formatStrip(String digits)
  {
    int n = digits.length();
    while (n > 0 && digits.charAt(n - 1) == '0') n--;
    return digits.substring(0, n);
  }
  // v = 0.digits x 10^exponent with 15 digits, rounded half away from zero to count digits
  // (count after the point when fixed).
  static String formatDecimal(double v, int count, boolean fixed, int[] exponent)
  {
    String digits = "";
    exponent[0] = 0;
    if (v != 0) { digits = formatStrip(formatDigits(v, 15, exponent)); exponent[0]++; }
    if (fixed) count += exponent[0];
    if (count < digits.length())
    {
      boolean up = count >= 0 && digits.charAt(count) >= '5';
      StringBuilder d = new StringBuilder(digits.substring(0, Math.max(count, 0)));
      if (up)
      {
        int k = d.length() - 1;
        while (k >= 0 && d.charAt(k) == '9') d.setCharAt(k--, '0');
        if (k >= 0) d.setCharAt(k, (char) (d.charAt(k) + 1));
        else { d.insert(0, '1'); exponent[0]++; }
      }
      digits = formatStrip(d.toString());
    }
    return digits;
  }
  static char formatDigitAt(String digits, int k) { return k >= 0 && k < digits.length() ? digits.charAt(k) : '0'; }
  static String formatFixed(double v, int decimals, boolean grouped)
  {
    int[] exponent = new int[1];
    String digits = formatDecimal(v, decimals, true, exponent);
    StringBuilder whole = new StringBuilder();
    for (int k = 0; k < exponent[0]; k++) whole.append(formatDigitAt(digits, k));
    if (whole.length() == 0) whole.append('0');
    if (grouped) for (int k = whole.length() - 3; k > 0; k -= 3) whole.insert(k, ',');
    StringBuilder out = new StringBuilder((v < 0 || 1 / v < 0) && !digits.isEmpty() ? "-" : "").append(whole);
    if (decimals > 0) out.append('.');
    for (int k = 0; k < decimals; k++) out.append(formatDigitAt(digits, exponent[0] + k));
    return out.toString();
  }
  static String formatExponent(double v, int count)
  {
    int[] exponent = new int[1];
    String digits = formatDecimal(v, count, false, exponent);
    StringBuilder out = new StringBuilder((v < 0 || 1 / v < 0) && !digits.isEmpty() ? "-" : "");
    out.append(formatDigitAt(digits, 0)).append('.');
    for (int k = 1; k < count; k++) out.append(formatDigitAt(digits, k));
    int e = digits.isEmpty() ? 0 : exponent[0] - 1;
    return out.append(e < 0 ? "E-" : "E+").append(String.format("%03d", Math.abs(e))).toString();
  }
  static String formatGeneral(double v, int precision)
  {
    if (v == 0) return "0";
    int[] e = new int[1];
    String digits = formatStrip(formatDigits(v, precision, e)), minus = v < 0 ? "-" : "";
    int exponent = e[0];
    if (Math.abs(v) < 0.00001 || exponent >= precision)
      return minus + digits.charAt(0) + (digits.length() > 1 ? "." + digits.substring(1) : "") + "E" + exponent;
    if (exponent < 0) return minus + "0." + "0".repeat(-exponent - 1) + digits;
    if (digits.length() <= exponent + 1) return minus + digits + "0".repeat(exponent + 1 - digits.length());
    return minus + digits.substring(0, exponent + 1) + "." + digits.substring(exponent + 1);
  }
  static String printf(String f, Object... args)
  {
    StringBuilder output = new StringBuilder();
    int[] at = new int[2];  // the position in f, the next argument
    for (at[0] = 0; at[0] < f.length(); at[0]++)
    {
      int i = at[0];
      if (f.charAt(i) != '%' || i + 1 >= f.length()) { output.append(f.charAt(i)); continue; }
      if (f.charAt(at[0] = ++i) == '%') { output.append('%'); continue; }
      boolean left = false;
      int precision = -1;
      Integer width = formatNumber(f, at, args);
      if (width != null && at[0] < f.length() && f.charAt(at[0]) == ':') { at[1] = width; width = null; at[0]++; }
      if (width == null)
      {
        if (at[0] < f.length() && f.charAt(at[0]) == '-') { left = true; at[0]++; }
        width = formatNumber(f, at, args);
      }
      if (at[0] < f.length() && f.charAt(at[0]) == '.')
      {
        at[0]++;
        Integer p = formatNumber(f, at, args);
        precision = p == null ? 0 : Math.max(p, -1);
      }
      if (at[0] >= f.length()) break;
      char type = Character.toLowerCase(f.charAt(at[0]));
      Object v = formatArg(args, at);
      String text;
      if (type == 'd' || type == 'u' || type == 'x')
      {
        long whole = v instanceof Number ? ((Number) v).longValue() : 0;
        if (type == 'd') text = whole < 0 ? Long.toUnsignedString(-whole) : Long.toString(whole);
        else text = type == 'x' ? Long.toHexString(whole).toUpperCase() : Long.toUnsignedString(whole);
        while (text.length() < precision) text = "0" + text;
        if (type == 'd' && whole < 0) text = "-" + text;
      }
      else if ("efgnm".indexOf(type) >= 0)
      {
        double real = v instanceof Number ? ((Number) v).doubleValue() : 0;
        if (Double.isNaN(real)) text = "Nan";
        else if (Double.isInfinite(real)) text = real > 0 ? "+Inf" : "-Inf";
        else if (type == 'e') text = formatExponent(real, precision < 0 ? 15 : Math.min(Math.max(precision, 2), 17));
        else if (type == 'g') text = formatGeneral(real, precision < 0 ? 15 : Math.min(Math.max(precision, 2), 15));
        else text = formatFixed(real, precision < 0 ? 2 : precision, type != 'f') + (type == 'm' ? "$" : "");
      }
      else
      {
        text = v instanceof Character && (Character) v == '\0' ? "" : String.valueOf(v);
        if (precision >= 0 && text.codePointCount(0, text.length()) > precision) text = text.substring(0, text.offsetByCodePoints(0, precision));
      }
      int pad = Math.abs(width == null ? 0 : width) - text.codePointCount(0, text.length());
      if (pad > 0) text = left ? text + " ".repeat(pad) : " ".repeat(pad) + text;
      output.append(text);
    }
    return output.toString();
  }
  static Object formatArg(Object[] args, int[] at)
  {
    int n = at[1]++;
    return n >= 0 && n < args.length ? args[n] : (Object) 0;
  }
  // Digits or "*" at the position; null when neither is there.
  static Integer formatNumber(String f, int[] at, Object[] args)
  {
    if (at[0] < f.length() && f.charAt(at[0]) == '*') { at[0]++; Object v = formatArg(args, at); return v instanceof Number ? ((Number) v).intValue() : 0; }
    int start = at[0];
    while (at[0] < f.length() && Character.isDigit(f.charAt(at[0]))) at[0]++;
    return at[0] > start ? Integer.parseInt(f.substring(start, at[0])) : null;
  })~")},

    // ---------------------------------------------------------------- JavaScript
    {tvJavaScript, "readText", "", rsHelper, "", CODE(R"~(
// One line of standard input per value, as the flowchart reads them; a text may be typed in quotes.
var inputLines = null;
function readText() {
  if (inputLines === null) inputLines = require("fs").readFileSync(0, "utf8").split(/\r?\n/);
  var line = (inputLines.length > 0 ? inputLines.shift() : "").trim();
  if (line.length >= 2 && line[0] === "'" && line[line.length - 1] === "'") line = line.substring(1, line.length - 1);
  return line;
})~")},
    {tvJavaScript, "readInteger", "", rsHelper, "readText", "function readInteger() { return parseInt(readText(), 10); }"},
    {tvJavaScript, "readReal", "", rsHelper, "readText", "function readReal() { return parseFloat(readText()); }"},
    {tvJavaScript, "readBoolean", "", rsHelper, "readText",
     "function readBoolean() { return readText().toLowerCase() === \"true\"; }"},
    {tvJavaScript, "readChar", "", rsHelper, "readText", "function readChar() { return readText().charAt(0); }"},
    {tvJavaScript, "formatDigits", "", rsHelper, "", CODE(R"~(
// |v| to count significant digits of its exact binary value, a tie to even; the exponent is that
// of the first digit. toExponential and toPrecision round a tie up.
function formatDigits(v, count) {
  var view = new DataView(new ArrayBuffer(8));
  view.setFloat64(0, Math.abs(v));
  var high = view.getUint32(0), e = high >>> 20;
  var m = BigInt(high & 0xFFFFF) * BigInt(4294967296) + BigInt(view.getUint32(4));
  if (e === 0) e = 1; else m += BigInt(4503599627370496);
  e -= 1075;
  // |v| = m x 2^e, written out in decimal: m x 5^-e x 10^e when e is negative.
  var all = (e >= 0 ? m << BigInt(e) : m * BigInt(5) ** BigInt(-e)).toString();
  var exponent = all.length - 1 + Math.min(e, 0);
  if (all.length <= count) return [all.padEnd(count, "0"), exponent];
  var digits = all.substring(0, count), rest = all.substring(count);
  if (rest[0] > "5" || (rest[0] === "5" && (/[1-9]/.test(rest.substring(1)) || "13579".indexOf(digits[count - 1]) >= 0))) {
    var r = formatRoundUp(digits, exponent);
    digits = r[0].substring(0, count); exponent = r[1];
  }
  return [digits, exponent];
}
function formatRoundUp(digits, exponent) {
  var k = digits.length - 1;
  while (k >= 0 && digits[k] === "9") k--;
  if (k < 0) return ["1" + "0".repeat(digits.length), exponent + 1];
  return [digits.substring(0, k) + String.fromCharCode(digits.charCodeAt(k) + 1) + "0".repeat(digits.length - k - 1), exponent];
})~")},
    {tvJavaScript, "printf", "", rsHelper, "formatDigits", CODE(R"~(
// The flowchart's format rules (Pascal's Format): %d %u %x %e %f %g %n %m %s, "-", width,
// precision, "*", "index:" and %%. Reals are first taken to 15 significant digits and rounded
// half away from zero on them; texts are cut and padded by characters.

// v = 0.digits x 10^exponent with 15 digits, rounded half away from zero to count digits
// (count after the point when fixed).
function formatDecimal(v, count, fixed) {
  var digits = "", exponent = 0;
  if (v !== 0) { var d = formatDigits(v, 15); digits = d[0].replace(/0+$/, ""); exponent = d[1] + 1; }
  if (fixed) count += exponent;
  if (count < digits.length) {
    var up = count >= 0 && digits[count] >= "5";
    digits = digits.substring(0, Math.max(count, 0));
    if (up) { var r = formatRoundUp(digits, exponent); digits = r[0]; exponent = r[1]; }
    digits = digits.replace(/0+$/, "");
  }
  return [digits, exponent];
}
function formatFixed(v, decimals, grouped) {
  var d = formatDecimal(v, decimals, true), digits = d[0], exponent = d[1];
  var minus = (v < 0 || Object.is(v, -0)) && digits ? "-" : "";
  var whole = exponent > 0 ? digits.substring(0, exponent).padEnd(exponent, "0") : "0";
  if (grouped) whole = whole.replace(/\B(?=(\d{3})+$)/g, ",");
  var fraction = ("0".repeat(Math.max(-exponent, 0)) + digits.substring(Math.max(exponent, 0))).padEnd(decimals, "0").substring(0, decimals);
  return minus + whole + (decimals > 0 ? "." + fraction : "");
}
function formatExponent(v, count) {
  var d = formatDecimal(v, count, false), digits = d[0].padEnd(count, "0");
  var minus = (v < 0 || Object.is(v, -0)) && d[0] ? "-" : "", e = d[0] ? d[1] - 1 : 0;
  return minus + digits[0] + "." + digits.substring(1) + "E" + (e < 0 ? "-" : "+") + String(Math.abs(e)).padStart(3, "0");
}
function formatGeneral(v, precision) {
  if (v === 0) return "0";
  var d = formatDigits(v, precision), digits = d[0].replace(/0+$/, "") || "0", exponent = d[1], minus = v < 0 ? "-" : "";
  if (Math.abs(v) < 0.00001 || exponent >= precision)
    return minus + digits[0] + (digits.length > 1 ? "." + digits.substring(1) : "") + "E" + exponent;
  if (exponent < 0) return minus + "0." + "0".repeat(-exponent - 1) + digits;
  if (digits.length <= exponent + 1) return minus + digits.padEnd(exponent + 1, "0");
  return minus + digits.substring(0, exponent + 1) + "." + digits.substring(exponent + 1);
}
function printf(f) {
  var output = "", next = 0, values = Array.prototype.slice.call(arguments, 1), i = 0;
  function arg() { var n = next++; return n >= 0 && n < values.length ? values[n] : 0; }
  function number() {
    if (f[i] === "*") { i++; return Math.trunc(arg()); }
    var j = i;
    while (i < f.length && f[i] >= "0" && f[i] <= "9") i++;
    return i > j ? parseInt(f.substring(j, i), 10) : null;
  }
  for (; i < f.length; i++) {
    if (f[i] !== "%" || i + 1 >= f.length) { output += f[i]; continue; }
    if (f[++i] === "%") { output += "%"; continue; }
    var left = false, precision = -1, width = number();
    if (width !== null && f[i] === ":") { next = width; width = null; i++; }
    if (width === null) {
      if (f[i] === "-") { left = true; i++; }
      width = number();
    }
    if (f[i] === ".") { i++; precision = number(); precision = precision === null ? 0 : Math.max(precision, -1); }
    if (i >= f.length) break;
    var type = f[i].toLowerCase(), v = arg(), text;
    if (type === "d" || type === "u" || type === "x") {
      v = Math.trunc(v);
      if (type === "d") text = String(Math.abs(v));
      else text = BigInt.asUintN(64, BigInt(v)).toString(type === "x" ? 16 : 10).toUpperCase();
      text = (type === "d" && v < 0 ? "-" : "") + text.padStart(precision, "0");
    } else if ("efgnm".indexOf(type) >= 0) {
      if (isNaN(v)) text = "Nan";
      else if (!isFinite(v)) text = v > 0 ? "+Inf" : "-Inf";
      else if (type === "e") text = formatExponent(v, precision < 0 ? 15 : Math.min(Math.max(precision, 2), 17));
      else if (type === "g") text = formatGeneral(v, precision < 0 ? 15 : Math.min(Math.max(precision, 2), 15));
      else text = formatFixed(v, precision < 0 ? 2 : precision, type !== "f") + (type === "m" ? "$" : "");
    } else {
      var chars = Array.from(String(v));
      if (precision >= 0) chars = chars.slice(0, precision);
      text = chars.join("");
    }
    var length = Array.from(text).length, pad = " ".repeat(Math.max(Math.abs(width || 0) - length, 0));
    output += left ? text + pad : pad + text;
  }
  return output;
})~")},
    {tvJavaScript, "realToString", "", rsHelper, "formatDigits", CODE(R"~(
// A real as the flowchart writes it: precision (at most 15) significant digits, plain unless very
// small or large, and Nan, +Inf, -Inf.
function realToString(x, precision) {
  if (isNaN(x)) return "Nan";
  if (!isFinite(x)) return x > 0 ? "+Inf" : "-Inf";
  if (x === 0) return "0";
  precision = Math.max(1, Math.min(15, precision === undefined ? 15 : precision));
  var d = formatDigits(x, precision), exponent = d[1], digits = d[0].replace(/(.)0+$/, "$1");
  var text;
  if (Math.abs(x) < 0.00001 || exponent >= precision)
    text = digits[0] + (digits.length > 1 ? "." + digits.substring(1) : "") + "E" + exponent;
  else if (exponent < 0)
    text = "0." + new Array(-exponent).join("0") + digits;
  else if (digits.length <= exponent + 1)
    text = digits + new Array(exponent + 2 - digits.length).join("0");
  else
    text = digits.substring(0, exponent + 1) + "." + digits.substring(exponent + 1);
  return x < 0 ? "-" + text : text;
})~")},
    {tvJavaScript, "textToBoolean", "", rsHelper, "", CODE(R"~(
// A text as a truth value: true or false in any case, else a number that is not 0.
function textToBoolean(s) {
  var t = s.trim().toLowerCase();
  if (t === "true") return true;
  if (t === "false") return false;
  if (t === "nan" || t === "inf" || t === "+inf" || t === "-inf") return true;
  var d = Number(t);
  if (t === "" || isNaN(d)) throw new Error("\"" + s + "\" is no Boolean");
  return d !== 0;
})~")},
    {tvJavaScript, "shiftLeft", "", rsHelper, "", CODE(R"~(
// shl and shr as the flowchart shifts, on the integers' whole width rather than JavaScript's 32
// bits: the count taken modulo 64.
function shiftLeft(a, b) {
  return a * Math.pow(2, b % 64);
})~")},
    {tvJavaScript, "shiftRight", "", rsHelper, "", CODE(R"~(
function shiftRight(a, b) {
  return Math.floor(a / Math.pow(2, b % 64));
})~")},
    {tvJavaScript, "bitwise", "bitAnd bitOr bitXor", rsHelper, "", CODE(R"~(
// and, or and xor of integers wider than JavaScript's 32-bit operators take: each 32-bit half
// on its own (the high half keeps the sign).
function bitwise(a, b, op) {
  var high = op(Math.floor(a / 4294967296), Math.floor(b / 4294967296));
  var low = op(a % 4294967296 >>> 0, b % 4294967296 >>> 0) >>> 0;
  return high * 4294967296 + low;
}
function bitAnd(a, b) { return bitwise(a, b, function (x, y) { return x & y; }); }
function bitOr(a, b) { return bitwise(a, b, function (x, y) { return x | y; }); }
function bitXor(a, b) { return bitwise(a, b, function (x, y) { return x ^ y; }); })~")},
    {tvJavaScript, "roundHalfEven", "", rsHelper, "", CODE(R"~(
// Rounds to the nearest whole number, a half to the even one.
function roundHalfEven(x) {
  return Math.abs(x % 1) === 0.5 ? 2 * Math.round(x / 2) : Math.round(x);
})~")},
    {tvJavaScript, "sqr", "", rsHelper, "", CODE(R"~(
// A real times itself, as the flowchart squares it; Math.pow may round a square otherwise.
function sqr(x) { return x * x; })~")},
    {tvJavaScript, "tointeger", "", rsHelper, "", CODE(R"~(
function tointeger(v) {
  if (typeof v === "string") return parseInt(v.trim(), 10);
  if (typeof v === "boolean") return v ? 1 : 0;
  var r = Math.round(v);
  return Math.abs(v % 1) === 0.5 ? 2 * Math.round(v / 2) : r;
})~")},
    {tvJavaScript, "todouble", "", rsHelper, "",
     "function todouble(v) { return typeof v === \"string\" ? parseFloat(v) : Number(v); }"},
    {tvJavaScript, "tostring", "", rsHelper, "formatDigits", CODE(R"~(
function tostring(v) {
  if (typeof v !== "number" || v === 0 || !isFinite(v)) return String(v);
  var d = formatDigits(v, 15);
  return String(Number((v < 0 ? "-" : "") + d[0] + "e" + (d[1] - 14)));
})~")},
    {tvJavaScript, "toboolean", "", rsHelper, "",
     "function toboolean(v) { return typeof v === \"string\" ? v.trim().toLowerCase() === \"true\" : Boolean(v); }"},
    {tvJavaScript, "tochar", "", rsHelper, "tostring", "function tochar(v) { return tostring(v).charAt(0); }"},
    {tvJavaScript, "charCode", "", rsHelper, "", CODE(R"~(
// The code of a text of one character; 0 of any other text.
function charCode(s) { return s.length === 1 ? s.charCodeAt(0) : 0; })~")},

    // ---------------------------------------------------------------- Python
    {tvPython, "math", "", rsImport, "", "import math"},
    {tvPython, "random", "", rsImport, "", "import random"},
    {tvPython, "pathlib", "", rsImport, "", "import pathlib"},
    {tvPython, "sys", "", rsImport, "", "import sys"},
    {tvPython, "Final", "", rsImport, "", "from typing import Final"},
    {tvPython, "read_text", "", rsHelper, "sys", CODE(R"~(
# One console line per value, as the flowchart reads them; a text may be typed in quotes.
def read_text():
  line = sys.stdin.readline().strip()
  if len(line) >= 2 and line[0] == "'" and line[-1] == "'":
    line = line[1:-1]
  return line)~")},
    {tvPython, "read_integer", "", rsHelper, "read_text", CODE(R"~(
def read_integer():
  return int(read_text()))~")},
    {tvPython, "read_real", "", rsHelper, "read_text", CODE(R"~(
def read_real():
  return float(read_text()))~")},
    {tvPython, "read_boolean", "", rsHelper, "read_text", CODE(R"~(
def read_boolean():
  return read_text().lower() == "true")~")},
    {tvPython, "read_char", "", rsHelper, "read_text", CODE(R"~(
def read_char():
  return read_text()[:1])~")},
    {tvPython, "format_text", "", rsHelper, "", CODE(R"~(
# The flowchart's format rules (Pascal's Format): %d %u %x %e %f %g %n %m %s, "-", width,
# precision, "*", "index:" and %%. Reals are first taken to 15 significant digits and rounded
# half away from zero on them.
def format_digits(v, count):
  text = "%.*e" % (count - 1, abs(v))
  mantissa, _, exponent = text.partition("e")
  return mantissa.replace(".", ""), int(exponent)

# v = 0.digits x 10^exponent, rounded to count digits (count after the point when fixed).
def format_decimal(v, count, fixed = False):
  digits, exponent = ("", 0) if v == 0 else format_digits(v, 15)
  digits = digits.rstrip("0")
  exponent = exponent + 1 if digits else 0
  if fixed:
    count += exponent
  if count < len(digits):
    up = count >= 0 and digits[count] >= "5"
    digits = digits[:max(count, 0)]
    if up:
      if digits.strip("9"):
        k = len(digits.rstrip("9")) - 1
        digits = digits[:k] + chr(ord(digits[k]) + 1)
      else:
        digits, exponent = "1", exponent + 1
    digits = digits.rstrip("0")
  return digits, exponent

def format_fixed(v, decimals, grouped):
  digits, exponent = format_decimal(v, decimals, True)
  minus = "-" if str(v)[0] == "-" and digits else ""
  whole = digits[:exponent].ljust(exponent, "0") if exponent > 0 else "0"
  if grouped:
    whole = "{:,}".format(int(whole))
  fraction = ("0" * max(-exponent, 0) + digits[max(exponent, 0):]).ljust(decimals, "0")[:decimals]
  return minus + whole + ("." + fraction if decimals > 0 else "")

def format_exponent(v, count):
  digits, exponent = format_decimal(v, count)
  minus = "-" if str(v)[0] == "-" and digits else ""
  e = exponent - 1 if digits else 0
  digits = digits.ljust(count, "0")
  return "%s%s.%sE%s%03d" % (minus, digits[0], digits[1:], "-" if e < 0 else "+", abs(e))

def format_general(v, precision):
  if v == 0:
    return "0"
  digits, exponent = format_digits(v, precision)
  digits = digits.rstrip("0") or "0"
  minus = "-" if v < 0 else ""
  if abs(v) < 0.00001 or exponent >= precision:
    return minus + digits[0] + ("." + digits[1:] if len(digits) > 1 else "") + "E" + str(exponent)
  if exponent < 0:
    return minus + "0." + "0" * (-exponent - 1) + digits
  if len(digits) <= exponent + 1:
    return minus + digits.ljust(exponent + 1, "0")
  return minus + digits[:exponent + 1] + "." + digits[exponent + 1:]

def format_text(f, *values):
  output, i, state = "", 0, [0]
  def arg():
    n = state[0]
    state[0] += 1
    return values[n] if 0 <= n < len(values) else 0
  def number(i):
    if i < len(f) and f[i] == "*":
      return int(arg()), i + 1
    j = i
    while j < len(f) and f[j] in "0123456789":
      j += 1
    return (int(f[i:j]) if j > i else None), j
  while i < len(f):
    if f[i] != "%" or i + 1 >= len(f):
      output += f[i]
      i += 1
      continue
    i += 1
    if f[i] == "%":
      output += "%"
      i += 1
      continue
    left, precision = False, -1
    width, i = number(i)
    if width is not None and i < len(f) and f[i] == ":":
      state[0], width, i = width, None, i + 1
    if width is None:
      if i < len(f) and f[i] == "-":
        left, i = True, i + 1
      width, i = number(i)
    if i < len(f) and f[i] == ".":
      precision, i = number(i + 1)
      precision = 0 if precision is None else max(precision, -1)
    if i >= len(f):
      break
    kind = f[i].lower()
    i += 1
    v = arg()
    if kind in "dux":
      v = int(v)
      text = str(abs(v)) if kind == "d" else ("%X" if kind == "x" else "%d") % (v & 0xFFFFFFFFFFFFFFFF)
      text = ("-" if kind == "d" and v < 0 else "") + text.zfill(precision)
    elif kind in "efgnm":
      if v != v:
        text = "Nan"
      elif v in (float("inf"), float("-inf")):
        text = "+Inf" if v > 0 else "-Inf"
      elif kind == "e":
        text = format_exponent(v, 15 if precision < 0 else min(max(precision, 2), 17))
      elif kind == "g":
        text = format_general(v, 15 if precision < 0 else min(max(precision, 2), 15))
      else:
        text = format_fixed(v, 2 if precision < 0 else precision, kind != "f") + ("$" if kind == "m" else "")
    else:
      text = ("true" if v else "false") if isinstance(v, bool) else str(v)
      if precision >= 0:
        text = text[:precision]
    width = abs(width or 0)
    output += text.ljust(width) if left else text.rjust(width)
  return output)~")},
    {tvPython, "sign", "", rsHelper, "", CODE(R"~(
def sign(x):
  return (x > 0) - (x < 0))~")},
    {tvPython, "shift_left", "", rsHelper, "", CODE(R"~(
# shl and shr as the flowchart shifts: the count taken modulo 64, the result wrapped to 64 bits.
def shift_left(a, b):
  r = (a << (b % 64)) & 0xFFFFFFFFFFFFFFFF
  return r - (1 << 64) if r >= (1 << 63) else r)~")},
    {tvPython, "shift_right", "", rsHelper, "", CODE(R"~(
def shift_right(a, b):
  return (a & 0xFFFFFFFFFFFFFFFF) >> (b % 64))~")},
    {tvPython, "int_div", "", rsHelper, "", CODE(R"~(
# Integer division and remainder as the flowchart computes them: the quotient truncated toward
# zero (Python's // and % round toward minus infinity).
def int_div(a, b):
  q = abs(a) // abs(b)
  return q if (a >= 0) == (b >= 0) else -q)~")},
    {tvPython, "int_mod", "", rsHelper, "int_div", CODE(R"~(
def int_mod(a, b):
  return a - b * int_div(a, b))~")},
    {tvPython, "sqr", "", rsHelper, "", CODE(R"~(
# A real times itself, as the flowchart squares it; ** rounds some squares otherwise.
def sqr(x):
  return x * x)~")},
    {tvPython, "real_to_string", "", rsHelper, "math", CODE(R"~(
# A real as the flowchart writes it: precision (at most 15) significant digits, plain unless very
# small or large, and Nan, +Inf, -Inf.
def real_to_string(x, precision=15):
  if math.isnan(x):
    return "Nan"
  if math.isinf(x):
    return "+Inf" if x > 0 else "-Inf"
  if x == 0:
    return "0"
  precision = max(1, min(15, precision))
  mantissa, _, exponent = ("%.*e" % (precision - 1, abs(x))).partition("e")
  exponent = int(exponent)
  digits = mantissa.replace(".", "").rstrip("0")
  if abs(x) < 0.00001 or exponent >= precision:
    text = digits[0] + ("." + digits[1:] if len(digits) > 1 else "") + "E" + str(exponent)
  elif exponent < 0:
    text = "0." + "0" * (-exponent - 1) + digits
  elif len(digits) <= exponent + 1:
    text = digits + "0" * (exponent + 1 - len(digits))
  else:
    text = digits[:exponent + 1] + "." + digits[exponent + 1:]
  return "-" + text if x < 0 else text)~")},
    {tvPython, "char_at", "", rsHelper, "", CODE(R"~(
# The character at position i (from 1) as a text; empty outside the text.
def char_at(s, i):
  return s[i - 1] if 1 <= i <= len(s) else "")~")},
    {tvPython, "char_code", "", rsHelper, "", CODE(R"~(
# The code of a text of one character; 0 of any other text.
def char_code(s):
  return ord(s) if len(s) == 1 else 0)~")},
    {tvPython, "text_to_boolean", "", rsHelper, "", CODE(R"~(
# A text as a truth value: true or false in any case, else a number that is not 0.
def text_to_boolean(s):
  t = s.strip().lower()
  if t in ("true", "false"):
    return t == "true"
  return float(t) != 0)~")},
    {tvPython, "tointeger", "", rsHelper, "", CODE(R"~(
def tointeger(v):
  if isinstance(v, str):
    return int(v.strip())
  return int(round(v)))~")},
    {tvPython, "todouble", "", rsHelper, "", CODE(R"~(
def todouble(v):
  return float(v))~")},
    {tvPython, "tostring", "", rsHelper, "", CODE(R"~(
def tostring(v):
  if isinstance(v, bool):
    return "true" if v else "false"
  if isinstance(v, float):
    return "%.15g" % v
  return str(v))~")},
    {tvPython, "toboolean", "", rsHelper, "", CODE(R"~(
def toboolean(v):
  return v.strip().lower() == "true" if isinstance(v, str) else bool(v))~")},
    {tvPython, "tochar", "", rsHelper, "tostring", CODE(R"~(
def tochar(v):
  return tostring(v)[:1])~")},
};
// clang-format on

#undef CODE

// Calls fn with each space-separated word of the list.
template <typename F>
void ForEachWord(std::string_view list, F fn)
{
  std::size_t start = 0;
  while (start < list.size()) {
    std::size_t end = list.find(' ', start);
    if (end == std::string_view::npos) end = list.size();
    if (end > start) fn(list.substr(start, end - start));
    start = end + 1;
  }
}

// Looked up by string_view: a program's text has hundreds of thousands of names to try.
struct TWordHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view word) const noexcept { return std::hash<std::string_view>{}(word); }
};

// Name or trigger (FreePascal: in lower case) to the index of its piece, per language; and the
// lengths the words have, so that most of a program's names (x, i, total) need no lookup.
struct TTriggerMap {
  std::unordered_map<std::string, std::size_t, TWordHash, std::equal_to<>> Words;
  std::uint64_t Lengths = 0;              // bit n: a word of n characters (63: longer)
  std::array<bool, 256> FirstChars = {};  // the characters a word begins with

  static int LengthBit(std::size_t length) { return static_cast<int>(std::min<std::size_t>(length, 63)); }
  bool MayHold(std::string_view word) const
  {
    return (Lengths >> LengthBit(word.size()) & 1u) != 0 && FirstChars[static_cast<unsigned char>(word[0])];
  }
  auto find(std::string_view word) const { return Words.find(word); }
  auto end() const { return Words.end(); }
};

const TTriggerMap& Triggers(TTVCBProgrammingLanguage language)
{
  static const std::array<TTriggerMap, ProgrammingLanguageCount> maps = [] {
    std::array<TTriggerMap, ProgrammingLanguageCount> m;
    for (std::size_t i = 0; i < std::size(Pieces); ++i) {
      const TRuntimePiece& piece = Pieces[i];
      const auto add = [&](std::string_view word) {
        TTriggerMap& map = m[piece.Language];
        map.Words.emplace(piece.Language == tvFreePascal ? LowerCaseText(word) : std::string(word), i);
        map.Lengths |= std::uint64_t{1} << TTriggerMap::LengthBit(word.size());
        if (!word.empty()) {
          // FreePascal ignores case: both cases of the first letter may start the word.
          map.FirstChars[static_cast<unsigned char>(word[0])] = true;
          if (piece.Language == tvFreePascal) {
            map.FirstChars[static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(word[0])))] = true;
            map.FirstChars[static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(word[0])))] = true;
          }
        }
      };
      add(piece.Name);
      ForEachWord(piece.Triggers, add);
    }
    return m;
  }();
  return maps[language];
}

// The position after the quoted text starting at `start`, or after its quote alone when the line
// has no closing one.
std::size_t SkipQuoted(std::string_view code, std::size_t start, bool escapes)
{
  const char quote = code[start];
  for (std::size_t i = start + 1; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '\n' || c == '\r') break;
    if (escapes && c == '\\') {
      ++i;
      continue;
    }
    if (c == quote) return i + 1;
  }
  return start + 1;
}

void Need(std::size_t index, std::vector<bool>& needed)
{
  if (needed[index]) return;
  needed[index] = true;
  const TRuntimePiece& piece = Pieces[index];
  ForEachWord(piece.Needs, [&](std::string_view name) {
    for (std::size_t i = 0; i < std::size(Pieces); ++i)
      if (Pieces[i].Language == piece.Language && Pieces[i].Name == name) Need(i, needed);
  });
}

std::string JoinTexts(const std::vector<const TRuntimePiece*>& pieces, TRuntimeSection section, const char* between)
{
  std::string text;
  for (const TRuntimePiece* piece : pieces) {
    if (piece->Section != section) continue;
    if (!text.empty()) text += between;
    text += RuntimePieceText(*piece);
  }
  return text;
}

}  // namespace

std::span<const TRuntimePiece> RuntimePieces() { return Pieces; }

const TRuntimePiece* FindRuntimePiece(TTVCBProgrammingLanguage language, std::string_view name)
{
  for (const TRuntimePiece& piece : Pieces)
    if (piece.Language == language && piece.Name == name) return &piece;
  return nullptr;
}

std::vector<const TRuntimePiece*> NeededRuntimePieces(std::initializer_list<std::string_view> texts,
                                                      TTVCBProgrammingLanguage language)
{
  const TTriggerMap& triggers = Triggers(language);
  std::vector<bool> needed(std::size(Pieces), false);
  std::string word;
  for (const std::string_view code : texts) {
    // Every dotted name ("math.sqrt", "NodrelRuntime.readText") and each of its leading parts.
    std::size_t i = 0;
    while (i < code.size()) {
      const char c = code[i];
      if (c == '"' || c == '\'') {
        // A quoted text names nothing: skipped to its closing quote on the same line (an
        // apostrophe in a comment has none and is passed over).
        i = SkipQuoted(code, i, language != tvFreePascal);
        continue;
      }
      if (!IsIdentifierChar(c)) {
        // An operator may need a piece too: FreePascal's "**" is declared in its Math unit.
        if (c == '*' && i + 1 < code.size() && code[i + 1] == '*') {
          const auto found = triggers.find("**");
          if (found != triggers.end()) Need(found->second, needed);
          ++i;
        }
        ++i;
        continue;
      }
      const bool number = std::isdigit(static_cast<unsigned char>(c)) != 0;
      // A member or a name qualified by its namespace is not one of the program's own calls.
      const bool afterDot = i > 0 && (code[i - 1] == '.' || code[i - 1] == ':');
      std::size_t end = i;
      word.clear();
      while (end < code.size()) {
        while (end < code.size() && IsIdentifierChar(code[end]))
          ++end;
        if (!number && !afterDot && triggers.MayHold(code.substr(i, end - i))) {
          std::string_view candidate = code.substr(i, end - i);
          if (language == tvFreePascal) {
            word = LowerCaseText(candidate);
            candidate = word;
          }
          const auto found = triggers.find(candidate);
          if (found != triggers.end()) Need(found->second, needed);
        }
        if (end + 1 < code.size() && code[end] == '.' && IsIdentifierChar(code[end + 1]))
          ++end;
        else
          break;
      }
      i = end;
    }
  }
  std::vector<const TRuntimePiece*> pieces;
  for (std::size_t k = 0; k < std::size(Pieces); ++k)
    if (needed[k]) pieces.push_back(&Pieces[k]);
  return pieces;
}

std::string RuntimePieceText(const TRuntimePiece& piece)
{
  const std::string& step = GetLangDefinition("@indent", piece.Language);
  std::string text;
  bool lineStart = true;
  for (std::size_t i = 0; i < piece.Code.size(); ++i) {
    const char c = piece.Code[i];
    if (c == '\n') {
      text += LineBreak;
      lineStart = true;
      continue;
    }
    if (lineStart && c == ' ' && i + 1 < piece.Code.size() && piece.Code[i + 1] == ' ') {
      text += step;
      ++i;
      continue;
    }
    lineStart = false;
    text += c;
  }
  return text;
}

std::string RuntimeModules(std::initializer_list<std::string_view> texts, TTVCBProgrammingLanguage language)
{
  const std::vector<const TRuntimePiece*> pieces = NeededRuntimePieces(texts, language);
  std::string text = GetLangDefinition("@modules", language);
  const std::string lines = std::string(LineBreak);
  const std::string blank = lines + LineBreak;

  // FreePascal has one uses clause: the units go into the one of "@modules".
  const std::string units = JoinTexts(pieces, rsUnit, ", ");
  if (!units.empty()) {
    const std::size_t end = text.find(';');
    text.insert(end == std::string::npos ? text.size() : end, ", " + units);
  }

  std::string imports = JoinTexts(pieces, rsImport, lines.c_str());
  const std::string members = JoinTexts(pieces, rsMember, lines.c_str());
  if (!members.empty() && language == tvCSharp)
    imports += (imports.empty() ? "" : lines) + "using static NodrelRuntime;";
  if (!imports.empty()) text += (text.empty() ? "" : lines) + imports;

  std::string helpers = JoinTexts(pieces, rsHelper, blank.c_str());
  if (!members.empty()) {
    if (!helpers.empty()) helpers += blank;
    helpers += std::string(language == tvCSharp ? "static class" : "final class") + " NodrelRuntime" + lines + "{"
               + lines + members + lines + "}";
  }
  if (!helpers.empty()) text += (text.empty() ? "" : blank) + helpers;
  return text;
}

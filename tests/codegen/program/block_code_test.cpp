// The code of each block kind, in the forms the generated programs rely on.

#include "ProgramTestUtil.h"

#include "flowchart/codegen/Basics.h"

#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/BreakpointBlock.h"
#include "flowchart/model/CallBlock.h"
#include "flowchart/model/CommentBlock.h"
#include "flowchart/model/ForBlock.h"
#include "flowchart/model/IfBlock.h"
#include "flowchart/model/InputBlock.h"
#include "flowchart/model/OutputBlock.h"
#include "flowchart/model/RepeatBlock.h"
#include "flowchart/model/SectionBlock.h"
#include "flowchart/model/WhileBlock.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Short names for the six languages, so each case row below fits on one line; a row passes one of
// them as the language whose code it expects.
constexpr auto P = tvFreePascal;
constexpr auto CPP = tvCpp;
constexpr auto CS = tvCSharp;
constexpr auto JAVA = tvJava;
constexpr auto JS = tvJavaScript;
constexpr auto PY = tvPython;

// Main program: x integer, r real, s text, flag Boolean. Functions: f(n) integer, half(n) real,
// p(n) a procedure.
class BlockCode : public testing::Test {
public:
  // Every test starts from the same project: the block texts are reset first, then a fresh editor
  // is made, then the main flowchart gets four variables and three functions, each with one
  // integer parameter n. The expected texts depend on these kinds; for example, storing into x
  // rounds because x is an integer.
  void SetUp() override
  {
    // Called before the editor and project are built, so every test begins from the same block
    // texts, whatever an earlier test left.
    ResetBlockTexts();
    FEditor = NewCodeEditor();
    TTVCBAlgorithmProject& project = *FEditor->Project();
    TTVCBAlgMemoryManager& main = *project.Flowcharts->MainFlowchart()->MemoryManager;
    // The initial values are zero, empty or false. Only the declared kind shows in the generated
    // code, which picks readers and conversions by it: in FreePascal, x is read with ReadInteger
    // and s with ReadText.
    Declare(main.Variables, "x", mvkInteger, TVariant::Int64(0));
    Declare(main.Variables, "r", mvkReal, TVariant::Double(0));
    Declare(main.Variables, "s", mvkString, TVariant::String(""));
    Declare(main.Variables, "flag", mvkBoolean, TVariant::Boolean(false));
    // Each function is added after the main program. Its result kind decides what a call hands
    // back: f's integer goes straight into x, half's real is rounded into x, and p's none leaves
    // the target out.
    for (const auto& [name, kind] : {std::pair{"f", mrkInteger}, {"half", mrkReal}, {"p", mrkNone}})
      Declare(AddFunction(project, name, kind).MemoryManager->Parameters, "n", mvkInteger, TVariant::Int64(0));
  }

  // The block's code once it belongs to the main program.
  std::string Code(TTVCBProjectObject& block, int indent, TTVCBProgrammingLanguage language)
  {
    // Placing the block in flowchart 0, with the editor attached, ties it to the main program's
    // declarations. The expected texts rely on these, such as x being an integer and f a function.
    block.SetFlowchartIndex(0);
    block.SetEditor(FEditor.get());
    std::string code;
    // AppendBlockCode appends to code, which starts empty here, so the result is only this block's
    // text, indented by indent levels of the language's step.
    AppendBlockCode(block, code, indent, language);
    return code;
  }

  // Owns the editor and its project for the whole test; blocks are given FEditor.get(), and the
  // fixture outlives every block a case makes.
  std::unique_ptr<TTVCBHeadlessScriptEditor> FEditor;
};

// One expectation. Make builds a fresh block on each call, so one factory can serve several rows
// (breakpoint does) without sharing a block. Indent is the level count passed to Code.
struct TCase {
  std::function<std::unique_ptr<TTVCBProjectObject>()> Make;
  int Indent;
  TTVCBProgrammingLanguage Language;
  std::string Expected;
};

// Builds a factory for block type T: default-construct it, let fill set its fields, then upcast
// it. The lambda keeps its own copy of fill, so the factory can be called again and again.
template <typename T, typename F>
std::function<std::unique_ptr<TTVCBProjectObject>()> Block(F fill)
{
  return [fill] {
    auto block = std::make_unique<T>();
    fill(*block);
    return std::unique_ptr<TTVCBProjectObject>(std::move(block));
  };
}

// An assignment block from its text. Each line is one assignment, and an empty line produces the
// placeholder comment, as the second AssignAndCall case shows.
std::function<std::unique_ptr<TTVCBProjectObject>()> Assign(const std::string& text)
{
  return [text] { return std::unique_ptr<TTVCBProjectObject>(std::make_unique<TTVCBProjectObjectAssign>(text)); };
}

// A call block: call is the call expression and target the variable that receives its result, or
// empty when none does.
std::function<std::unique_ptr<TTVCBProjectObject>()> Call(const std::string& call, const std::string& target)
{
  return [=] { return std::unique_ptr<TTVCBProjectObject>(std::make_unique<TTVCBProjectObjectCall>(call, target)); };
}

// Each case builds its block, makes its code as part of the main program and compares it with the
// expected text. The failure message names the language, since several rows share a block shape.
void CheckAll(BlockCode& fixture, const std::vector<TCase>& cases)
{
  for (const TCase& c : cases) {
    // The block is released at the end of each iteration, before the next case makes its own.
    auto block = c.Make();
    EXPECT_EQ(fixture.Code(*block, c.Indent, c.Language), c.Expected) << "language " << c.Language;
  }
}

}  // namespace

TEST_F(BlockCode, AssignAndCall)
{
  // The indent step is two spaces in FreePascal and C++ and a tab in C#. Every binary expression
  // gets its own brackets: x := x + 1 becomes x = (x + 1). The target "X" matches x without regard
  // to case. In Java, 7 / 2 divides as reals through the (double) cast and is then rounded
  // half-even by Math.rint: 3.5 gives 4.
  CheckAll(*this, {
                      {Assign(""), 1, P, "  {pusta lub błędna instrukcja}"},
                      {Assign("x := 1\n\nflag := true"), 1, CPP,
                       "  x = 1;\n  /*pusta lub błędna instrukcja*/\n  flag = true;"},
                      {Assign("x := x + 1\nr := x / 2\r"), 0, PY, "x = (x + 1)\nr = (x / 2)"},
                      // A real stored into an integer is rounded as the interpreter stores it.
                      {Assign("x := r * 2"), 0, CS, "x = ToLong(Math.Round((r * 2), MidpointRounding.ToEven));"},
                      {Assign("x := 7 / 2"), 0, JAVA, "x = (long)Math.rint((7 / (double) 2));"},
                      {Assign("x := unknown + 1"), 0, P, "x := (unknown + 1);"},
                      {Call("", ""), 1, P, "  {brak};"},
                      {Call("  ", " "), 0, PY, "\"\"\"brak\"\"\""},
                      {Call("f(2)", "x"), 1, P, "  x := f(2);"},
                      {Call("f(2)", "X"), 1, CPP, "  x = f(2);"},
                      {Call("f(2)", "x"), 0, PY, "x = f(2)"},
                      // The interpreter hands a result over through the target's conversion function.
                      {Call("half(3)", "x"), 0, JS, "x = roundHalfEven(half(3));"},
                      {Call("f(3)", "s"), 0, JAVA, "s = String.valueOf(f(3));"},
                      // A procedure's target receives nothing.
                      {Call("p(1)", "x"), 0, CPP, "p(1);"},
                      // A call the project cannot satisfy is left as a comment.
                      {Call("g(1)", "x"), 0, P, "x := {pusta lub błędna instrukcja};"},
                      {Call("f(1, 2)", ""), 0, CPP, "/*pusta lub błędna instrukcja*/;"},
                  });
}

// A breakpoint is a one-line comment. A comment block puts its text between the language's
// block-comment markers, with carriage returns dropped. A trailing line ending leaves an empty
// line before the closer. Python writes a triple-quoted string, indented four spaces per level,
// with its quotes and backslashes escaped.
TEST_F(BlockCode, BreakpointAndComment)
{
  auto comment = [](const std::string& text) {
    return Block<TTVCBProjectObjectComment>([text](TTVCBProjectObjectComment& c) { c.Text = text; });
  };
  auto breakpoint = Block<TTVCBProjectObjectBreakpoint>([](TTVCBProjectObjectBreakpoint&) {});
  CheckAll(*this, {
                      {breakpoint, 1, P, "  // (punkt przerwania)"},
                      {breakpoint, 0, PY, "# (punkt przerwania)"},
                      {comment(""), 1, P, "  {\n  \n  }"},
                      {comment("a\r\nb"), 0, CPP, "/*\na\nb\n*/"},
                      {comment("a\r\nb\r\n"), 0, CS, "/*\na\nb\n\n*/"},
                      // The language's comment closer inside the text would end the comment early.
                      {comment("x */ y"), 0, JAVA, "/*\nx * / y\n*/"},
                      {comment("a } b"), 0, P, "{\na ) b\n}"},
                      {comment("say \"\"\"hi"), 1, PY, "    \"\"\"\n    say \\\"\\\"\\\"hi\n    \"\"\""},
                  });
}

// A breakpoint is only a comment in Python, so a body of breakpoints alone needs a statement;
// a comment is a string there and counts as one.
TEST_F(BlockCode, PythonBodyOfBreakpointsOnlyGetsPass)
{
  // Two copies of the same block go into the body, so the Python case shows a single pass after
  // all the breakpoints rather than one after each.
  auto whileWith = [](std::function<std::unique_ptr<TTVCBProjectObject>()> make) {
    return Block<TTVCBProjectObjectWhile>([make](TTVCBProjectObjectWhile& b) {
      b.Condition = "x > 0";
      b.Body->Add(make());
      b.Body->Add(make());
    });
  };
  auto breakpoint = [] { return std::make_unique<TTVCBProjectObjectBreakpoint>(); };
  auto comment = [] { return std::make_unique<TTVCBProjectObjectComment>("c"); };
  // Only the else part holds a block, so Python negates the condition and writes the else body
  // under if not(...); the true part needs no branch of its own.
  auto ifWithBreakpoint = Block<TTVCBProjectObjectIf>([](TTVCBProjectObjectIf& b) {
    b.Condition = "x > 1";
    b.ElseBody->Add(std::make_unique<TTVCBProjectObjectBreakpoint>());
  });
  CheckAll(*this, {
                      {whileWith(breakpoint), 0, PY,
                       "while (x > 0) :\n    # (punkt przerwania)\n    # (punkt przerwania)\n    pass\n"},
                      {whileWith(comment), 0, PY,
                       "while (x > 0) :\n    \"\"\"\n    c\n    \"\"\"\n    \"\"\"\n    c\n    \"\"\"\n"},
                      {ifWithBreakpoint, 0, PY, "if not((x > 1)) :\n    # (punkt przerwania)\n    pass\n"},
                      // Other languages take an empty body as it is.
                      {whileWith(breakpoint), 0, P,
                       "while (x > 0) do begin\n  // (punkt przerwania)\n  // (punkt przerwania)\nend;"},
                  });
}

TEST_F(BlockCode, InputAndOutput)
{
  // One read per named variable, in order. An empty name gives the placeholder instead of a read.
  auto input = [](std::vector<std::string> names) {
    return Block<TTVCBProjectObjectInput>([names](TTVCBProjectObjectInput& b) { b.Variables = names; });
  };
  // format is the print format and items the expressions that fill it. "%\n" in a format is its
  // line ending, which FreePascal joins on as LineEnding with + and the others keep as \n inside
  // the string. FreePascal passes Boolean items through BoolToStr, so %s prints true or false.
  auto output = [](std::string format, std::vector<std::string> items) {
    return Block<TTVCBProjectObjectOutput>([format, items](TTVCBProjectObjectOutput& b) {
      b.Format = format;
      b.Expressions = items;
    });
  };
  // In C#, indent 2 gives two tabs; an empty item in the Python list becomes the placeholder
  // string as an extra argument.
  CheckAll(*this,
           {
               // One line per value, read by the variable's kind.
               {input({"x", "s"}), 1, P, "  x := ReadInteger;\n  s := ReadText;"},
               {input({"r", "flag"}), 0, CPP, "r = read_real();\nflag = read_boolean();"},
               {input({"x"}), 2, CS, "\t\tx = ReadInteger();"},
               {input({"s"}), 0, JAVA, "s = NodrelRuntime.readText();"},
               {input({"r"}), 0, JS, "r = readReal();"},
               {input({"x", "r"}), 0, PY, "x = read_integer()\nr = read_real()"},
               // Nothing to read: the placeholder, in every language.
               {input({}), 1, P, "  {brak}"},
               {input({}), 0, JS, "/*brak*/"},
               {input({"x", ""}), 0, CPP, "x = read_integer();\n/*brak*/"},
               {output("x=%d%\\n", {"x"}), 1, P, "  Write(FormatText('x=%d' + LineEnding, [x]));"},
               {output("x=%d%\\n", {"x"}), 1, CPP, "  cout << format_text(\"x=%d\\n\", x);"},
               {output("It's", {}), 0, P, "Write(FormatText('It''s', []));"},
               {output("a%\\nb%\\n", {}), 0, P, "Write(FormatText('a' + LineEnding + 'b' + LineEnding, []));"},
               {output("say \"hi\" \\", {}), 0, CS, "Console.Write(PrintF(\"say \\\"hi\\\" \\\\\"));"},
               {output("%s %s", {"flag", "x > 1"}), 0, P,
                "Write(FormatText('%s %s', [BoolToStr(flag, 'true', 'false'), BoolToStr((x > 1), 'true', 'false')]));"},
               {output("%d", {"x"}), 0, JAVA, "System.out.print(NodrelRuntime.printf(\"%d\", x));"},
               {output("%d", {"x"}), 0, JS, "process.stdout.write(printf(\"%d\", x));"},
               {output("%d%\\n", {"x", ""}), 0, PY, "print(format_text(\"%d\\n\", x, \"\"\"brak\"\"\"), end = \"\")"},
           });
}

TEST_F(BlockCode, IfWhileRepeat)
{
  // With neither body the block is only the placeholder. With only the else body, the C family
  // writes the true branch under !(...).
  auto ifBlock = [](std::string condition, bool withTrue, bool withElse) {
    return Block<TTVCBProjectObjectIf>([=](TTVCBProjectObjectIf& b) {
      b.Condition = condition;
      if (withTrue) b.TrueBody->Add(std::make_unique<TTVCBProjectObjectAssign>("x := 1"));
      if (withElse) b.ElseBody->Add(std::make_unique<TTVCBProjectObjectAssign>("x := 2"));
    });
  };
  auto whileBlock = [](std::string condition, bool withBody) {
    return Block<TTVCBProjectObjectWhile>([=](TTVCBProjectObjectWhile& b) {
      b.Condition = condition;
      if (withBody) b.Body->Add(std::make_unique<TTVCBProjectObjectAssign>("x := x - 1"));
    });
  };
  // The body runs before the test, as in FreePascal's repeat. The C family loops while !(cond).
  // Python loops forever with a break at the body's end.
  auto repeatBlock = [](std::string condition, bool withBody) {
    return Block<TTVCBProjectObjectRepeat>([=](TTVCBProjectObjectRepeat& b) {
      b.UntilCondition = condition;
      if (withBody) b.Body->Add(std::make_unique<TTVCBProjectObjectAssign>("x := x + 1"));
    });
  };
  // The expression brackets a condition once, and the C family's if and while add another pair,
  // giving ((x > 1)); FreePascal and Python keep one pair.
  CheckAll(*this, {
                      {ifBlock("x > 1", false, false), 1, P, "  {brak}"},
                      {ifBlock("x > 1", true, true), 1, P,
                       "  if (x > 1) then begin\n    x := 1;\n  end else begin\n    x := 2;\n  end;"},
                      // Python's empty end keyword leaves a line of indentation behind each part.
                      {ifBlock("x > 1", true, true), 0, PY, "if (x > 1) :\n    x = 1\nelse :\n    x = 2\n"},
                      {ifBlock("x > 1", true, false), 0, CPP, "if ((x > 1)) {\n  x = 1;\n}"},
                      {ifBlock("x > 1", false, true), 0, CPP, "if (!((x > 1))) {\n  x = 2;\n}"},
                      {ifBlock("", true, false), 0, JS, "if (/*brak*/) {\n  x = 1;\n}"},
                      {whileBlock("x > 0", true), 0, P, "while (x > 0) do begin\n  x := (x - 1);\nend;"},
                      {whileBlock("x > 0", false), 0, CS, "while ((x > 0)) {\n}"},
                      // Python has no empty block.
                      {whileBlock("x > 0", false), 0, PY, "while (x > 0) :\n    pass\n"},
                      {repeatBlock("x >= 3", true), 0, P, "repeat\n  x := (x + 1);\nuntil (x >= 3);"},
                      {repeatBlock("x >= 3", true), 0, JAVA, "do {\n\tx = (x + 1);\n} while (!(x >= 3));"},
                      {repeatBlock("x >= 3", true), 0, PY, "while True :\n    x = (x + 1)\n    if (x >= 3): break"},
                      {repeatBlock("x >= 3", false), 1, P, "  repeat\n  until (x >= 3);"},
                      {repeatBlock("", false), 0, CPP, "do {\n} while (!/*brak*/);"},
                  });
}

namespace {

// A counting loop with an assignment in its body, or none.
std::function<std::unique_ptr<TTVCBProjectObject>()> ForBlock(std::string it, std::string from, std::string to,
                                                              bool down, bool withBody)
{
  // A counting loop: Iterator is the counter and RangeFrom and RangeTo are its bounds as text.
  // IsDownTo counts down.
  return Block<TTVCBProjectObjectFor>([=](TTVCBProjectObjectFor& b) {
    b.Iterator = it;
    b.RangeFrom = from;
    b.RangeTo = to;
    b.IsDownTo = down;
    if (withBody) b.Body->Add(std::make_unique<TTVCBProjectObjectAssign>("r := r + x"));
  });
}

}  // namespace

TEST_F(BlockCode, CountingLoop)
{
  // Python's range excludes its end, so "to 3" becomes 3+1, and "downto 1" becomes 1-1 with step
  // -1: range(3, 0, -1) gives 3, 2, 1. Empty fields each become the placeholder, the counter in
  // the step included.
  CheckAll(*this,
           {
               {ForBlock("x", "1", "10", false, true), 1, P, "  for x := 1 to 10 do begin\n    r := (r + x);\n  end;"},
               {ForBlock("x", "10", "1", true, true), 0, CPP, "for (x = 10; x >= 1; x--) {\n  r = (r + x);\n}"},
               {ForBlock("x", "3", "1", true, true), 0, PY, "for x in range(3, 1-1, -1) :\n    r = (r + x)\n"},
               {ForBlock("x", "1", "3", false, false), 0, PY, "for x in range(1, 3+1, 1) :\n    pass\n"},
               {ForBlock("", "", "", false, false), 0, JS,
                "for (/*brak*/ = /*brak*/; /*brak*/ <= /*brak*/; /*brak*/++) {\n/*brak*/\n}"},
               {ForBlock("", "", "", true, false), 0, P, "for {brak} := {brak} downto {brak} do begin\n{brak}\nend;"},
           });
}

// The interpreter takes the end once; where the body changes it, the C family holds it.
TEST_F(BlockCode, ALoopEndTheBodyChangesIsTakenOnceInTheCFamily)
{
  // The body changes r, the loop's end. C++ and JavaScript copy the end into x_end before the
  // loop, so x is compared with r's value at entry. The start is rounded into x half to even: with
  // r = 2.5, x starts at 2 and x_end is 2.5.
  CheckAll(*this,
           {
               {ForBlock("x", "r", "r", false, true), 1, CPP,
                "  double x_end = r;\n  for (x = (long long)nearbyint(r); x <= x_end; x++) {\n    r = (r + x);\n  }"},
               {ForBlock("x", "r", "r - 1", false, true), 0, JS,
                "var x_end = (r - 1);\nfor (x = roundHalfEven(r); x <= x_end; x++) {\n  r = (r + x);\n}"},
           });
}

// The start is stored as into the counter: rounded into an integer. A real end takes the whole
// counter to its floor (down to its ceiling), which Pascal and Python need as an integer.
TEST_F(BlockCode, ARealLoopStartIsRoundedIntoTheIntegerCounter)
{
  // Java's end (r + 10) is written inline because the empty body cannot change it. For r = 2.5,
  // Python's range(round(2.5), math.floor(2.5)+1, 1) is range(2, 3, 1), giving x = 2 only;
  // FreePascal counting down stops at Ceil64(r).
  CheckAll(*this, {
                      {ForBlock("x", "r", "r + 10", false, false), 0, JAVA,
                       "for (x = (long)Math.rint(r); x <= (r + 10); x++) {\n/*brak*/\n}"},
                      {ForBlock("x", "r", "r", true, false), 0, P,
                       "for x := Round(r) downto Ceil64(r) do begin\n{brak}\nend;"},
                      {ForBlock("x", "r", "r", false, true), 0, PY,
                       "for x in range(round(r), math.floor(r)+1, 1) :\n    r = (r + x)\n"},
                  });
}

// A whole start with a real end (or the other way round) stops the interpreter when it reaches
// the loop; the program stops there too, with the interpreter's message, and still compiles.
TEST_F(BlockCode, ALoopBetweenAWholeAndARealNumberStops)
{
  // The whole loop becomes a message on standard error and exit code 1. It sits in a begin...end
  // or brace block, so it stands as one statement wherever the loop stood.
  CheckAll(*this,
           {
               {ForBlock("x", "1", "r", false, true), 0, P,
                "begin WriteLn(StdErr, 'Pętla licznikowa nie jest poprawnie ustawiona.'); Halt(1); end;"},
               {ForBlock("x", "r", "10", true, true), 1, CPP,
                "  { std::cerr << \"Pętla licznikowa nie jest poprawnie ustawiona.\" << std::endl; std::exit(1); }"},
           });
}

TEST_F(BlockCode, KindsWithoutCode)
{
  // The main flowchart's start block, used as the parent of the section and of each block made by
  // kind.
  TTVCBProjectObjectStartStop& root = *FEditor->Project()->Flowcharts->MainFlowchart()->Root;
  TTVCBProjectObjectSection section(&root);
  section.InitInstructions = "x := 1";
  // A section makes no code in any language, whatever its InitInstructions.
  for (auto language : AllProgrammingLanguages)
    EXPECT_EQ(Code(section, 1, language), "");
  for (TTVCBProjectObjectKind kind : {pokRaise, pokTryFinally, pokTryExcept, pokOn, pokContinue, pokBreak}) {
    auto block = CreateBlockOfKind(kind, &root);
    EXPECT_EQ(Code(*block, 1, CPP), "") << kind;
  }
  // A list keeps a line for a block without code.
  TTVCBProjectObjects list;
  list.Add(std::make_unique<TTVCBProjectObjectAssign>("x := 1"));
  // The break makes no code but keeps its line. At level 0, list code still indents its statements
  // by one step, as in "  x := 1;".
  list.Add(CreateBlockOfKind(pokBreak, &root));
  list.Add(std::make_unique<TTVCBProjectObjectAssign>("x := 2"));
  list.SetEditor(FEditor.get());
  std::string code;
  AppendListCode(list, code, 0, P);
  EXPECT_EQ(code, "  x := 1;\n\n  x := 2;");
  // An empty list adds nothing to what is there.
  const TTVCBProjectObjects empty;
  // Appending an empty list leaves the existing text as it was; no line ending is added.
  AppendListCode(empty, code, 0, P);
  EXPECT_EQ(code, "  x := 1;\n\n  x := 2;");
}

TEST_F(BlockCode, ADeepChartIndentsEveryLevel)
{
  // A thousand loops, one inside the other, around one statement: each level one step deeper.
  const int depth = 1000;
  TTVCBProjectObjects list;
  // inner walks down the nest. The body pointer is taken before std::move, since loop is empty
  // afterwards; the body stays valid because the loop now lives in the list.
  TTVCBProjectObjects* inner = &list;
  for (int i = 0; i < depth; ++i) {
    auto loop = std::make_unique<TTVCBProjectObjectWhile>();
    loop->Condition = "x > 0";
    TTVCBProjectObjects* body = loop->Body.get();
    inner->Add(std::move(loop));
    inner = body;
  }
  inner->Add(std::make_unique<TTVCBProjectObjectAssign>("x := x - 1"));
  list.SetEditor(FEditor.get());
  // The pieces expected per language: indent step, loop head, innermost statement and closing
  // line. Python's closing piece is empty, so its tail lines hold only indentation.
  struct {
    TTVCBProgrammingLanguage Language;
    std::string Step;
    std::string Head;
    std::string Statement;
    std::string Tail;
  } cases[] = {
      {P, "  ", "while (x > 0) do begin", "x := (x - 1);", "end;"},
      {CPP, "  ", "while ((x > 0)) {", "x = (x - 1);", "}"},
      {PY, "    ", "while (x > 0) :", "x = (x - 1)", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Language);
    std::string code;
    AppendListCode(list, code, 0, c.Language);
    std::string expected;
    // Loop i sits at i + 1 steps, because list code at level 0 already indents once; in Python,
    // the statement ends up 1001 steps of four spaces deep. Tails follow innermost first, each on
    // its own line.
    for (int i = 0; i < depth; ++i)
      expected += RepeatString(c.Step, i + 1) + c.Head + "\n";
    expected += RepeatString(c.Step, depth + 1) + c.Statement;
    for (int i = depth - 1; i >= 0; --i)
      expected += "\n" + RepeatString(c.Step, i + 1) + c.Tail;
    EXPECT_EQ(code, expected);
  }
}

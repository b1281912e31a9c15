/*
 * Checks the declared data of an algorithm function. TTVCBAlgMemoryVar holds a name, kind, current
 * value and initial value, and reads and writes them as a pugixml "data" element.
 * TTVCBAlgMemoryVarList reads and writes the "data" children of a named list element.
 * TTVCBAlgMemoryManager bundles the function name, return kind and return expression with lists of
 * parameters, variables and constants. Most checks save to a document, serialise it, parse it
 * again and load it into a fresh object. Failures are compared by their exact std::runtime_error
 * text, and a failed save must leave the parent element without children.
 */
#include "expr/MemoryManager.h"
#include "expr/MemoryVar.h"
#include "expr/MemoryXml.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The message of the std::runtime_error `action` throws, or "(no error)".
template <class F>
std::string ErrorOf(F&& action)
{
  // Only std::runtime_error is caught, so any other exception ends the test. A call that throws
  // nothing yields a fixed text that compares like a message.
  try {
    action();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(no error)";
}

// A document as the project file would hold it: serialised and parsed again, so the writer's
// escaping and the reader's normalisation both take part.
std::string Serialise(const pugi::xml_document& doc)
{
  std::ostringstream out;
  // Indents with two spaces per level; the expected document in WritesTheElementsInTheirOrder is
  // laid out to match.
  doc.save(out, "  ");
  return out.str();
}

void Reparse(const pugi::xml_document& from, pugi::xml_document& to)
{
  const std::string text = Serialise(from);
  // On a parse failure the serialised text is printed, so the offending output can be seen.
  ASSERT_TRUE(to.load_string(text.c_str())) << text;
}

// Writes the variable to a file-like document and reads it back into a fresh variable.
std::unique_ptr<TTVCBAlgMemoryVar> RoundTrip(const TTVCBAlgMemoryVar& var, std::string* text = nullptr,
                                             pugi::xml_document* written = nullptr)
{
  pugi::xml_document doc;
  var.SaveToXML(doc);
  // The text is taken from the written document before reparsing, so it shows what the writer
  // produced.
  if (text) *text = XmlTextContent(doc.child("data"));
  pugi::xml_document reread;
  Reparse(doc, reread);
  // The caller gets a copy of the reparsed document and sees the attributes as the reader saw
  // them.
  if (written) written->reset(reread);
  // The target starts as an unnamed integer holding zeros, so every field the read sets must come
  // from the element. The array part test depends on this for its initial value.
  auto copy = std::make_unique<TTVCBAlgMemoryVar>("", mvkInteger, TVariant::Int64(0), TVariant::Int64(0));
  copy->LoadFromXML(reread.child("data"));
  return copy;
}

TTVCBAlgMemoryVar* AddVar(TTVCBAlgMemoryVarList& list, const std::string& name, TTVCBAlgMemoryVarKind kind,
                          const TVariant& value, const TVariant& initial)
{
  // The list takes ownership. The returned raw pointer stays valid only while the list holds the
  // item.
  auto var = std::make_unique<TTVCBAlgMemoryVar>(name, kind, value, initial);
  TTVCBAlgMemoryVar* raw = var.get();
  list.Add(std::move(var));
  return raw;
}

// Every element of an array value equals `expected`.
bool AllElementsAre(const TVariant& array, const TVariant& expected)
{
  // Walks the elements in flat order, so one check serves any number of dimensions. It returns
  // true for an array with no elements.
  for (std::size_t i = 0; i < array.ElementCount(); ++i)
    if (!(array.FlatElement(i) == expected)) return false;
  return true;
}

// ---- NewArray, FillArray, Reset ---------------------------------------------------------------

TEST(MemoryVarTest, NewArrayShapes)
{
  struct Case {
    int dims, size;
    bool null;
    int expectDims;
    std::int64_t expectHigh;
  };
  // dims and size describe a cube with dims dimensions, each indexed 0 to size-1. A negative count
  // gives a null value. Zero or more than ten dimensions fall back to one dimension, and size 0
  // gives a high bound of -1.
  const Case cases[] = {
      {-1, 5, true, 0, 0}, {2, -1, true, 0, 0},   {2, 3, false, 2, 2},
      {1, 1, false, 1, 0}, {10, 2, false, 10, 1}, {1, 0, false, 1, -1},  // an empty dimension is still an array
      {0, 3, false, 1, 1}, {11, 2, false, 1, 1},                         // cannot be made: one dimension 0..1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dims) + " x " + std::to_string(c.size));
    const TVariant array = TTVCBAlgMemoryVar::NewArray(c.dims, c.size, TVariant::Int64(7));
    if (c.null) {
      EXPECT_TRUE(array.IsNull());
      continue;
    }
    ASSERT_TRUE(array.IsArray());
    EXPECT_EQ(array.DimCount(), c.expectDims);
    for (int d = 0; d < array.DimCount(); ++d) {
      EXPECT_EQ(array.Bounds(d).Low, 0);
      EXPECT_EQ(array.Bounds(d).High, c.expectHigh);
    }
    EXPECT_TRUE(AllElementsAre(array, TVariant::Int64(7)));
  }
  // Two dimensions of three indices hold 3 × 3 = 9 elements.
  EXPECT_EQ(TTVCBAlgMemoryVar::NewArray(2, 3, TVariant::Int64(7)).ElementCount(), 9u);
}

TEST(MemoryVarTest, ResetAndFillKeepTheArrayShapeAndTouchOnlyArrayKinds)
{
  // FillArray writes every element. Reset rebuilds the current value from the initial value in the
  // same shape, so the 2 x 4 array keeps high bound 3 on its second dimension.
  TTVCBAlgMemoryVar array("t", mvkArrayOfReal, TTVCBAlgMemoryVar::NewArray(2, 4, TVariant::Double(0)),
                          TVariant::Double(1.5));
  array.FillArray(TVariant::Double(9));
  EXPECT_TRUE(AllElementsAre(array.GetValue(), TVariant::Double(9)));
  array.Reset();
  const TVariant value = array.GetValue();
  EXPECT_EQ(value.DimCount(), 2);
  EXPECT_EQ(value.Bounds(1).High, 3);
  EXPECT_TRUE(AllElementsAre(value, TVariant::Double(1.5)));

  // A copy handed out is the caller's own: writing it leaves the variable alone.
  TVariant copy = array.GetValue();
  // The index vector has one entry per dimension; {0, 0} is the first element.
  copy.SetElement(std::vector<std::int64_t>{0, 0}, TVariant::Double(-1));
  EXPECT_TRUE(AllElementsAre(array.GetValue(), TVariant::Double(1.5)));

  // For a scalar kind, FillArray changes nothing and Reset copies the initial value into the
  // current one.
  TTVCBAlgMemoryVar scalar("i", mvkInteger, TVariant::Int64(5), TVariant::Int64(3));
  scalar.FillArray(TVariant::Int64(9));  // no array kind: nothing happens
  EXPECT_EQ(scalar.GetValue(), TVariant::Int64(5));
  scalar.Reset();
  EXPECT_EQ(scalar.GetValue(), TVariant::Int64(3));
}

// ---- XML form of one variable ---------------------------------------------------------------

struct ScalarCase {
  const char* label;
  TTVCBAlgMemoryVarKind kind;
  // initial is the value saved to the file; reread is what the reader rebuilds from that text for
  // the given kind.
  TVariant initial;
  std::string text;  // the element's text as written
  TVariant reread;   // the initial value read back
};

TEST(MemoryVarXmlTest, ScalarsRoundTripInTheirTextForm)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Reals are written in the FloatToText form. Strings and characters go between single quotes
  // with each inner quote doubled, so it's becomes 'it''s'. Markup, tabs and line feeds stay raw
  // in the text and are left to the XML writer to escape.
  const ScalarCase cases[] = {
      {"integer", mvkInteger, TVariant::Int64(-42), "-42", TVariant::Int64(-42)},
      {"integer extreme", mvkInteger, TVariant::Int64(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808",
       TVariant::Int64(std::numeric_limits<std::int64_t>::min())},
      {"real", mvkReal, TVariant::Double(2.5), "2.5", TVariant::Double(2.5)},
      {"real third", mvkReal, TVariant::Double(1.0 / 3), "0.333333333333333", TVariant::Double(0.333333333333333)},
      {"real large", mvkReal, TVariant::Double(1e20), "1E20", TVariant::Double(1e20)},
      {"real infinity", mvkReal, TVariant::Double(-INFINITY), "-Inf", TVariant::Double(-INFINITY)},
      {"true", mvkBoolean, TVariant::Boolean(true), "true", TVariant::Boolean(true)},
      {"false", mvkBoolean, TVariant::Boolean(false), "false", TVariant::Boolean(false)},
      {"text with quote", mvkString, TVariant::String("it's"), "'it''s'", TVariant::String("it's")},
      {"empty text", mvkString, TVariant::String(""), "''", TVariant::String("")},
      {"text of quotes", mvkString, TVariant::String("''"), "''''''", TVariant::String("''")},
      {"text with blanks", mvkString, TVariant::String("  a b  "), "'  a b  '", TVariant::String("  a b  ")},
      {"text with markup", mvkString, TVariant::String("<a & \"b\">"), "'<a & \"b\">'",
       TVariant::String("<a & \"b\">")},
      {"text with tab and line", mvkString, TVariant::String("a\tb\nc"), "'a\tb\nc'", TVariant::String("a\tb\nc")},
      {"text in Polish", mvkString, TVariant::String("zażółć"), "'zażółć'", TVariant::String("zażółć")},
      {"character", mvkChar, TVariant::String("x"), "'x'", TVariant::String("x")},
      {"quote character", mvkChar, TVariant::String("'"), "''''", TVariant::String("'")},
      {"empty character", mvkChar, TVariant::String(""), "''", TVariant::String("")},
      {"two-byte character", mvkChar, TVariant::String("ż"), "'ż'", TVariant::String("ż")},
      // The value's own type decides the text; the kind decides how it is read back.
      {"integer held as real", mvkReal, TVariant::Int64(3), "3", TVariant::Double(3)},
      {"unassigned", mvkInteger, TVariant(), "", TVariant::Int64(0)},
  };
  for (const ScalarCase& c : cases) {
    SCOPED_TRACE(c.label);
    // The current value 99 is never written. Only the name, kind and initial value reach the file.
    TTVCBAlgMemoryVar var(" v ", c.kind, TVariant::Int64(99), c.initial);
    std::string text;
    pugi::xml_document written;
    const auto copy = RoundTrip(var, &text, &written);
    EXPECT_EQ(text, c.text);
    // A scalar carries its kind name in the kind attribute and has no dim attribute.
    EXPECT_EQ(std::string(written.child("data").attribute("kind").value()), std::string(MemoryVarKindName(c.kind)));
    EXPECT_FALSE(written.child("data").attribute("dim"));
    // The name's surrounding blanks are part of the test because the reader refuses a name of
    // blanks alone.
    EXPECT_EQ(copy->GetName(), " v ");  // blanks around a name are kept
    EXPECT_EQ(copy->GetKind(), c.kind);
    EXPECT_EQ(copy->InitialValue, c.reread);
    EXPECT_EQ(copy->GetValue(), c.reread);  // reset from the initial value
  }
  // NaN is checked apart because it never equals itself.
  TTVCBAlgMemoryVar nanVar("n", mvkReal, TVariant::Double(0), TVariant::Double(nan));
  EXPECT_TRUE(std::isnan(RoundTrip(nanVar)->InitialValue.AsDouble()));
}

TEST(MemoryVarXmlTest, EmptyCharacterSurvivesRepeatedSaves)
{
  // An empty character is written as '' and must neither grow nor change however many times it is
  // saved and read back.
  auto var = std::make_unique<TTVCBAlgMemoryVar>("c", mvkChar, TVariant::String(""), TVariant::String(""));
  for (int round = 0; round < 4; ++round) {
    std::string text;
    var = RoundTrip(*var, &text);
    EXPECT_EQ(text, "''");
    EXPECT_EQ(var->InitialValue, TVariant::String(""));
  }
  // The same holds for each element of an array of characters, where the empty value is the
  // initial value.
  auto chars = std::make_unique<TTVCBAlgMemoryVar>(
      "cs", mvkArrayOfChar, TTVCBAlgMemoryVar::NewArray(1, 3, TVariant::String("")), TVariant::String(""));
  for (int round = 0; round < 3; ++round)
    chars = RoundTrip(*chars);
  EXPECT_TRUE(AllElementsAre(chars->GetValue(), TVariant::String("")));
}

TEST(MemoryVarXmlTest, ArraysOfEveryKindAndDimensionRoundTrip)
{
  struct Kind {
    TTVCBAlgMemoryVarKind kind;
    TVariant initial;
  };
  const Kind kinds[] = {
      {mvkArrayOfInteger, TVariant::Int64(-3)},     {mvkArrayOfReal, TVariant::Double(0.5)},
      {mvkArrayOfBoolean, TVariant::Boolean(true)}, {mvkArrayOfString, TVariant::String("a'b")},
      {mvkArrayOfChar, TVariant::String("q")},
  };
  for (const Kind& k : kinds) {
    // dims runs up to ten, the largest count the reader accepts. size drops to 2 above three
    // dimensions to keep the array small: 2^10 is 1024 elements.
    for (int dims = 1; dims <= 10; ++dims) {
      const int size = dims <= 3 ? 4 : 2;
      SCOPED_TRACE(std::string(MemoryVarKindName(k.kind)) + " dims " + std::to_string(dims));
      // The current value holds run-time data; only the shape and the initial value are kept.
      TTVCBAlgMemoryVar var("t", k.kind, TTVCBAlgMemoryVar::NewArray(dims, size, TVariant::Int64(1)), k.initial);
      pugi::xml_document written;
      const auto copy = RoundTrip(var, nullptr, &written);
      // An array writes only dim and one shared high bound, so every dimension has the same size;
      // high is 3 for the four-wide arrays.
      EXPECT_EQ(std::string(written.child("data").attribute("dim").value()), std::to_string(dims));
      EXPECT_EQ(std::string(written.child("data").attribute("high").value()), std::to_string(size - 1));
      const TVariant value = copy->GetValue();
      ASSERT_EQ(value.DimCount(), dims);
      for (int d = 0; d < dims; ++d) {
        EXPECT_EQ(value.Bounds(d).Low, 0);
        EXPECT_EQ(value.Bounds(d).High, size - 1);
      }
      // Every element of the reread array holds the initial value, not the 1 the source held,
      // since the current value is rebuilt from the initial value.
      EXPECT_TRUE(AllElementsAre(value, k.initial));
      EXPECT_EQ(copy->InitialValue, k.initial);
    }
  }
}

TEST(MemoryVarXmlTest, ArrayPartKeepsItsInitialValueWhenRead)
{
  // The array part's initial value is written, but reading it back keeps the fresh variable's own
  // starting value.
  TTVCBAlgMemoryVar part("p", mvkArrayPart, TVariant::Int64(0), TVariant::String("ignored"));
  std::string text;
  const auto copy = RoundTrip(part, &text);
  EXPECT_EQ(text, "'ignored'");
  EXPECT_EQ(copy->GetKind(), mvkArrayPart);
  EXPECT_EQ(copy->InitialValue, TVariant::Int64(0));  // the reader's own starting value
}

// Reading hand-written "data" elements.
struct MemoryReadCase {
  const char* xml;
  std::string error;  // empty: reads fine
  // Expected kind and initial value for a successful read; unused when error is set.
  TTVCBAlgMemoryVarKind kind = mvkInteger;
  TVariant initial = TVariant();
  int dims = 0;  // arrays: the shape of the current value
  std::int64_t high = 0;
};

class MemoryVarReadTest : public ::testing::TestWithParam<MemoryReadCase> {};

// The target starts as an unnamed integer, so a refused read is judged by its message alone.
TEST_P(MemoryVarReadTest, ReadsOrRefusesWithTheExactText)
{
  const MemoryReadCase& c = GetParam();
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(c.xml));
  TTVCBAlgMemoryVar var("", mvkInteger, TVariant::Int64(0), TVariant::Int64(0));
  const std::string error = ErrorOf([&] { var.LoadFromXML(doc.child("data")); });
  if (!c.error.empty()) {
    EXPECT_EQ(error, c.error);
    return;
  }
  ASSERT_EQ(error, "(no error)");
  EXPECT_EQ(var.GetKind(), c.kind);
  EXPECT_EQ(var.InitialValue, c.initial);
  // For a scalar, the current value right after the read must equal the initial value.
  if (c.dims == 0) {
    EXPECT_EQ(var.GetValue(), c.initial);
    return;
  }
  const TVariant value = var.GetValue();
  ASSERT_EQ(value.DimCount(), c.dims);
  for (int d = 0; d < c.dims; ++d)
    EXPECT_EQ(value.Bounds(d).High, c.high);
  EXPECT_TRUE(AllElementsAre(value, c.initial));
}

// A name that is absent or all blanks is refused, and so is an unknown kind name; kind names match
// in any case. dim must be 1 to 10 and high at least 0. One dimension up to index 999999 holds
// 1,000,000 elements and is read, while 1001 squared and 4^10 (1,048,576) are refused. A value
// that does not parse for its kind becomes that kind's zero, and "True" reads as false. A
// character keeps only its first letter.
const MemoryReadCase kReadCases[] = {
    MemoryReadCase{R"(<data name=" " kind="mvkInteger">1</data>)", "Invalid data name."},
    MemoryReadCase{R"(<data name="" kind="mvkInteger">1</data>)", "Invalid data name."},
    MemoryReadCase{R"(<data kind="mvkInteger">1</data>)", "Invalid data name."},
    MemoryReadCase{R"(<data name="&#9;&#10; " kind="mvkInteger">1</data>)", "Invalid data name."},
    MemoryReadCase{R"(<data name="x" kind="mvkNumber">1</data>)", "Invalid data kind."},
    MemoryReadCase{R"(<data name="x">1</data>)", "Invalid data kind."},
    MemoryReadCase{R"(<data name="t" kind="mvkArrayOfInteger" dim="11" high="1">1</data>)", "Invalid array dimension."},
    MemoryReadCase{R"(<data name="t" kind="mvkArrayOfInteger" dim="0" high="1">1</data>)", "Invalid array dimension."},
    MemoryReadCase{R"(<data name="t" kind="mvkArrayOfInteger" high="1">1</data>)", "Invalid array dimension."},
    MemoryReadCase{R"(<data name="t" kind="mvkArrayOfInteger" dim="two" high="1">1</data>)", "Invalid array dimension."},
    MemoryReadCase{R"(<data name="t" kind="mvkArrayOfInteger" dim="1" high="-1">1</data>)", "Invalid array high bound."},
    // Larger than the declarations grid can make: refused before anything is allocated.
    MemoryReadCase{R"(<data name="t" kind="mvkArrayOfInteger" dim="1" high="1000000">1</data>)", "Invalid array high bound."},
    MemoryReadCase{R"(<data name="t" kind="mvkArrayOfInteger" dim="2" high="1000">1</data>)", "Invalid array high bound."},
    MemoryReadCase{R"(<data name="t" kind="mvkArrayOfInteger" dim="10" high="3">1</data>)", "Invalid array high bound."},
    MemoryReadCase{R"(<data name="t" kind="mvkArrayOfInteger" dim="10" high="2147483647">1</data>)",
             "Invalid array high bound."},
    MemoryReadCase{R"(<data name="t" kind="mvkArrayOfInteger" dim="1" high="999999">5</data>)", "", mvkArrayOfInteger,
             TVariant::Int64(5), 1, 999999},
    MemoryReadCase{R"(<data name="t" kind="mvkArrayOfReal" dim="3">2.5</data>)", "", mvkArrayOfReal, TVariant::Double(2.5), 3,
             0},  // no "high": the single index 0
    MemoryReadCase{R"(<data name="r" kind="MVKREAL">2.5</data>)", "", mvkReal, TVariant::Double(2.5)},
    MemoryReadCase{R"(<data name="b" kind="mvkBoolean">True</data>)", "", mvkBoolean, TVariant::Boolean(false)},
    MemoryReadCase{R"(<data name="b" kind="mvkArrayOfBoolean" dim="1" high="1">true</data>)", "", mvkArrayOfBoolean,
             TVariant::Boolean(true), 1, 1},
    MemoryReadCase{R"(<data name="i" kind="mvkInteger">12abc</data>)", "", mvkInteger, TVariant::Int64(0)},
    MemoryReadCase{R"(<data name="r" kind="mvkReal">2,5</data>)", "", mvkReal, TVariant::Double(0)},
    MemoryReadCase{R"(<data name="s" kind="mvkString">plain</data>)", "", mvkString, TVariant::String("plain")},
    MemoryReadCase{R"(<data name="s" kind="mvkString">'a'b'</data>)", "", mvkString,
             TVariant::String("ab")},  // a lone quote inside is dropped
    MemoryReadCase{R"(<data name="s" kind="mvkString">'</data>)", "", mvkString, TVariant::String("'")},
    MemoryReadCase{R"(<data name="c" kind="mvkChar">'xyz'</data>)", "", mvkChar, TVariant::String("x")},
    MemoryReadCase{R"(<data name="c" kind="mvkChar"></data>)", "", mvkChar, TVariant::String("")},
    MemoryReadCase{R"(<data name="s" kind="mvkString">'a<![CDATA[<b>]]>c'</data>)", "", mvkString, TVariant::String("a<b>c")},
};

// A row is named by the element's attributes and content: "name_r_kind_MVKREAL_2_dot_5".
std::string ReadCaseText(const MemoryReadCase& c)
{
  std::string text = c.xml;
  // sizeof "<data" - 1 is 5, the length of the tag opening without the terminator. The cut drops
  // that opening and the closing tag, and the loop turns "=" and ">" into blanks, so a row reads
  // as its attributes and content.
  text = text.substr(sizeof "<data" - 1, text.rfind("</data>") - (sizeof "<data" - 1));
  for (char& ch : text)
    if (ch == '=' || ch == '>') ch = ' ';
  return text;
}

// Each row of kReadCases runs as its own test, named from the text ReadCaseText gives.
INSTANTIATE_TEST_SUITE_P(Cases, MemoryVarReadTest, ::testing::ValuesIn(kReadCases),
                         NodrelTest::RowNames(kReadCases, ReadCaseText));

TEST(MemoryVarXmlTest, SaveRefusesWhatTheFileCannotHoldAndWritesNothing)
{
  struct Case {
    const char* label;
    std::string name;
    TTVCBAlgMemoryVarKind kind;
    TVariant value;
    TVariant initial;
    std::string error;
  };
  // Built with a count because a string literal would end at the NUL and leave an empty text.
  const std::string nul(1, '\0');
  // Values are refused for NUL, other control characters, a carriage return, broken UTF-8 and
  // non-characters. A tab or line feed in a value is accepted, as the scalar round trip shows. A
  // name with a control character is refused as well. An array kind must hold an array with at
  // least one element.
  const Case cases[] = {
      {"NUL character", "c", mvkChar, TVariant::String(""), TVariant::String(nul),
       "The value of data \"c\" holds a character that cannot be saved."},
      {"control character", "s", mvkString, TVariant::String(""), TVariant::String("a\x01"),
       "The value of data \"s\" holds a character that cannot be saved."},
      {"carriage return", "s", mvkString, TVariant::String(""), TVariant::String("a\r\nb"),
       "The value of data \"s\" holds a character that cannot be saved."},
      {"broken UTF-8", "s", mvkString, TVariant::String(""), TVariant::String("\xC5"),
       "The value of data \"s\" holds a character that cannot be saved."},
      {"non-character", "s", mvkString, TVariant::String(""), TVariant::String("\xEF\xBF\xBF"),
       "The value of data \"s\" holds a character that cannot be saved."},
      {"control in name", "a\x02", mvkInteger, TVariant::Int64(0), TVariant::Int64(0),
       "The name of data \"a\x02\" holds a character that cannot be saved."},
      {"array without array", "t", mvkArrayOfInteger, TVariant::Int64(0), TVariant::Int64(0),
       "Data \"t\" holds no array to save."},
      {"array of no elements", "t", mvkArrayOfInteger, TTVCBAlgMemoryVar::NewArray(1, 0, 0), TVariant::Int64(0),
       "Data \"t\" holds no array to save."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TTVCBAlgMemoryVarList list;
    // A valid item goes first, so the check shows the list writes nothing at all rather than
    // stopping at the bad item.
    AddVar(list, "ok", mvkInteger, TVariant::Int64(1), TVariant::Int64(1));
    AddVar(list, c.name, c.kind, c.value, c.initial);
    pugi::xml_document doc;
    pugi::xml_node parent = doc.append_child("memory-manager");
    EXPECT_EQ(ErrorOf([&] { list.SaveToXML("variable", parent); }), c.error);
    EXPECT_FALSE(parent.first_child());  // no half-written list
  }
  // A carriage return, a tab and a line feed in a name are escaped by the writer and survive.
  TTVCBAlgMemoryVar var("a\r\n\tb", mvkInteger, TVariant::Int64(0), TVariant::Int64(0));
  EXPECT_EQ(RoundTrip(var)->GetName(), "a\r\n\tb");
}

// ---- lists, FindChildNode --------------------------------------------------------------------

TEST(MemoryXmlTest, FindChildNodeLooksAtDirectChildrenOnly)
{
  pugi::xml_document doc;
  // The const-list nested under x is not a direct child and must not be found. With two
  // variable-list children, the first one is returned.
  ASSERT_TRUE(
      doc.load_string("<memory-manager><x><const-list/></x><variable-list/><variable-list id='2'/></memory-manager>"));
  const pugi::xml_node manager = doc.child("memory-manager");
  EXPECT_EQ(FindChildNode(manager, "variable-list"), manager.child("variable-list"));
  EXPECT_EQ(ErrorOf([&] { FindChildNode(manager, "const-list"); }),
            "Cannot find child node \"const-list\" in parent \"memory-manager\".");
  // For the document node itself, the message names the parent "#document".
  EXPECT_EQ(ErrorOf([&] { FindChildNode(doc, "nodrel-project"); }),
            "Cannot find child node \"nodrel-project\" in parent \"#document\".");
}

TEST(MemoryVarListTest, ReadsDirectDataChildrenAndKeepsWhatWasReadOnFailure)
{
  pugi::xml_document doc;
  // Only direct data children count, so "nested" is never read. The const-list fails on its second
  // item, and the third is never reached.
  ASSERT_TRUE(doc.load_string(R"(<f>
      <variable-list>
        <data name="a" kind="mvkInteger">1</data>
        <group><data name="nested" kind="mvkInteger">9</data></group>
        <data name="b" kind="mvkString">'x'</data>
      </variable-list>
      <const-list>
        <data name="c" kind="mvkInteger">3</data>
        <data name=" " kind="mvkInteger">4</data>
        <data name="never" kind="mvkInteger">5</data>
      </const-list>
    </f>)"));
  TTVCBAlgMemoryVarList list;
  // The old item shows that reading replaces the list's items rather than appending to them.
  AddVar(list, "old", mvkInteger, TVariant::Int64(0), TVariant::Int64(0));
  list.LoadFromXML("variable", doc.child("f"));
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetItem(0)->GetName(), "a");
  EXPECT_EQ(list.GetItem(1)->GetValue(), TVariant::String("x"));

  EXPECT_EQ(ErrorOf([&] { list.LoadFromXML("const", doc.child("f")); }), "Invalid data name.");
  ASSERT_EQ(list.Count(), 2);  // "c" and the failing one
  EXPECT_EQ(list.GetItem(0)->GetName(), "c");

  // When the list element itself is missing, the read fails and leaves the list empty.
  EXPECT_EQ(ErrorOf([&] { list.LoadFromXML("parameter", doc.child("f")); }),
            "Cannot find child node \"parameter-list\" in parent \"f\".");
  EXPECT_TRUE(list.IsEmpty());
}

// ---- the manager -----------------------------------------------------------------------------

class MemoryManagerTest : public ::testing::Test {
protected:
  // A function with a bit of everything, its variables holding run-time values.
  void Fill(TTVCBAlgMemoryManager& m)
  {
    // Current and initial values differ in every item, so a test can tell a reset from a copy of
    // run-time data. The return expression holds "<" and a doubled quote to test the writer's
    // escaping.
    m.Name = "sum";
    m.ReturnKind = mrkReal;
    m.ReturnExpression = "a + b < 'x''y'";
    AddVar(m.Parameters, "a", mvkInteger, TVariant::Int64(10), TVariant::Int64(1));
    AddVar(m.Parameters, "b", mvkReal, TVariant::Double(20), TVariant::Double(2.5));
    AddVar(m.Variables, "s", mvkString, TVariant::String("run"), TVariant::String("it's"));
    AddVar(m.Variables, "t", mvkArrayOfInteger, TTVCBAlgMemoryVar::NewArray(3, 4, TVariant::Int64(8)),
           TVariant::Int64(0));
    AddVar(m.Constants, "k", mvkBoolean, TVariant::Boolean(false), TVariant::Boolean(true));
  }
};

TEST_F(MemoryManagerTest, StartsAsAnEmptyProcedureNamedFunc)
{
  TTVCBAlgMemoryManager m;
  EXPECT_EQ(m.Name, "func");
  EXPECT_EQ(m.ReturnKind, mrkNone);
  EXPECT_EQ(m.ReturnExpression, "");
  EXPECT_TRUE(m.Parameters.IsEmpty() && m.Variables.IsEmpty() && m.Constants.IsEmpty());
  EXPECT_TRUE(m.Parameters.OwnsObjects());
  // Two fresh managers with equal contents still give different GetHashCode values.
  EXPECT_NE(m.GetHashCode(), TTVCBAlgMemoryManager().GetHashCode());
}

TEST_F(MemoryManagerTest, Signature)
{
  struct Case {
    std::string name;
    std::vector<std::string> params;
    std::string signature;
  };
  // The signature is the name followed by the parameter names, joined by a comma and a blank, in
  // brackets. An empty name still gets the brackets.
  const Case cases[] = {{"f", {}, "f()"}, {"sum", {"a", "b"}, "sum(a, b)"}, {"g", {"x"}, "g(x)"}, {"", {}, "()"}};
  for (const Case& c : cases) {
    TTVCBAlgMemoryManager m;
    m.Name = c.name;
    for (const std::string& p : c.params)
      AddVar(m.Parameters, p, mvkInteger, 0, 0);
    EXPECT_EQ(m.GetSignature(), c.signature);
  }
}

TEST_F(MemoryManagerTest, ResetValuesLeavesConstantsAlone)
{
  TTVCBAlgMemoryManager m;
  Fill(m);
  // Parameters and variables go back to their initial values. The array keeps its three
  // dimensions, with every element set to its initial value 0.
  m.ResetValues();
  EXPECT_EQ(m.Parameters.GetItem(0)->GetValue(), TVariant::Int64(1));
  EXPECT_EQ(m.Parameters.GetItem(1)->GetValue(), TVariant::Double(2.5));
  EXPECT_EQ(m.Variables.GetItem(0)->GetValue(), TVariant::String("it's"));
  const TVariant t = m.Variables.GetItem(1)->GetValue();
  EXPECT_EQ(t.DimCount(), 3);
  EXPECT_TRUE(AllElementsAre(t, TVariant::Int64(0)));
  EXPECT_EQ(m.Constants.GetItem(0)->GetValue(), TVariant::Boolean(false));  // untouched
}

TEST_F(MemoryManagerTest, WritesTheElementsInTheirOrder)
{
  TTVCBAlgMemoryManager m;
  Fill(m);
  pugi::xml_document doc;
  // Lists are written in the order variables, constants, parameters, each item holding its initial
  // value. returns carries the return kind as a number, 2 for mrkReal, with the expression escaped
  // so "<" becomes "&lt;". The 3 x 4 array is written as dim 3 and high 3.
  m.SaveToXML(doc);
  const std::string expected = R"(<?xml version="1.0"?>
<memory-manager name="sum">
  <returns type="2">a + b &lt; 'x''y'</returns>
  <variable-list>
    <data name="s" kind="mvkString">'it''s'</data>
    <data name="t" kind="mvkArrayOfInteger" dim="3" high="3">0</data>
  </variable-list>
  <const-list>
    <data name="k" kind="mvkBoolean">true</data>
  </const-list>
  <parameter-list>
    <data name="a" kind="mvkInteger">1</data>
    <data name="b" kind="mvkReal">2.5</data>
  </parameter-list>
</memory-manager>
)";
  EXPECT_EQ(Serialise(doc), expected);
}

TEST_F(MemoryManagerTest, RoundTripThroughAFile)
{
  TTVCBAlgMemoryManager m;
  Fill(m);
  pugi::xml_document doc;
  m.SaveToXML(doc);
  pugi::xml_document reread;
  Reparse(doc, reread);
  TTVCBAlgMemoryManager copy;
  // Run-time values are not in the file, so only declarations and initial values survive the trip.
  copy.LoadFromXML(reread.child("memory-manager"));
  EXPECT_EQ(copy.Name, "sum");
  EXPECT_EQ(copy.ReturnKind, mrkReal);
  EXPECT_EQ(copy.ReturnExpression, "a + b < 'x''y'");
  EXPECT_EQ(copy.GetSignature(), "sum(a, b)");
  ASSERT_EQ(copy.Variables.Count(), 2);
  ASSERT_EQ(copy.Constants.Count(), 1);
  EXPECT_EQ(copy.Constants.GetItem(0)->InitialValue, TVariant::Boolean(true));
}

TEST_F(MemoryManagerTest, ReturnsElementIsOptionalAndItsTypeChecked)
{
  struct Case {
    const char* returns;
    TTVCBAlgMemoryReturnKind kind;
    std::string expression;
  };
  // Without a returns element, the read gives mrkNone and an empty expression. An unknown,
  // negative, non-numeric or missing type gives mrkNone but keeps the expression. The stale
  // starting values show that each read overwrites both fields.
  const Case cases[] = {
      {"", mrkNone, ""},
      {R"(<returns type="7">x</returns>)", mrkNone, "x"},
      {R"(<returns type="-1">x</returns>)", mrkNone, "x"},
      {R"(<returns type="abc">x</returns>)", mrkNone, "x"},
      {R"(<returns>x</returns>)", mrkNone, "x"},
      {R"(<returns type="5">a+b</returns>)", mrkChar, "a+b"},
      {R"(<returns type="1"/>)", mrkInteger, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.returns);
    const std::string xml = std::string("<memory-manager name='f'>") + c.returns
                            + "<variable-list/><const-list/><parameter-list/></memory-manager>";
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str()));
    TTVCBAlgMemoryManager m;
    m.ReturnKind = mrkReal;
    m.ReturnExpression = "stale";
    m.LoadFromXML(doc.child("memory-manager"));
    EXPECT_EQ(m.ReturnKind, c.kind);
    EXPECT_EQ(m.ReturnExpression, c.expression);
  }
}

TEST_F(MemoryManagerTest, MissingListIsReportedByName)
{
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string("<memory-manager name='f'><variable-list/><parameter-list/></memory-manager>"));
  TTVCBAlgMemoryManager m;
  // Each of the three lists is required, and the message names the missing one.
  EXPECT_EQ(ErrorOf([&] { m.LoadFromXML(doc.child("memory-manager")); }),
            "Cannot find child node \"const-list\" in parent \"memory-manager\".");
}

TEST_F(MemoryManagerTest, AssignCopiesDeclarationsAndResetsValues)
{
  TTVCBAlgMemoryManager source;
  Fill(source);
  TTVCBAlgMemoryManager target;
  AddVar(target.Variables, "stale", mvkInteger, 0, 0);
  // Assign replaces the target's items, so "stale" disappears. Every copied item starts with its
  // initial value as its current value.
  target.Assign(source);

  EXPECT_EQ(target.Name, "sum");
  EXPECT_EQ(target.ReturnKind, mrkReal);
  EXPECT_EQ(target.ReturnExpression, source.ReturnExpression);
  ASSERT_EQ(target.Parameters.Count(), 2);
  ASSERT_EQ(target.Variables.Count(), 2);
  ASSERT_EQ(target.Constants.Count(), 1);
  EXPECT_EQ(target.Parameters.GetItem(0)->GetValue(), TVariant::Int64(1));       // not 10
  EXPECT_EQ(target.Variables.GetItem(0)->GetValue(), TVariant::String("it's"));  // not "run"
  EXPECT_EQ(target.Constants.GetItem(0)->GetValue(), TVariant::Boolean(true));
  const TVariant t = target.Variables.GetItem(1)->GetValue();
  EXPECT_EQ(t.DimCount(), 3);
  EXPECT_EQ(t.Bounds(2).High, 3);
  EXPECT_TRUE(AllElementsAre(t, TVariant::Int64(0)));

  // The copy is its own: the source keeps its run-time values and its items.
  EXPECT_EQ(source.Parameters.GetItem(0)->GetValue(), TVariant::Int64(10));
  // The target holds its own items, not pointers shared with the source.
  EXPECT_NE(source.Parameters.GetItem(0), target.Parameters.GetItem(0));

  // Assigning a manager to itself must not clear it through the replacement of its own items.
  target.Assign(target);  // onto itself: unchanged
  EXPECT_EQ(target.GetSignature(), "sum(a, b)");
  EXPECT_EQ(target.Variables.Count(), 2);
}

TEST_F(MemoryManagerTest, FailedSaveOrAssignLeavesEverythingAsItWas)
{
  TTVCBAlgMemoryManager source;
  Fill(source);
  // A constant whose initial value is a single NUL character cannot be saved.
  AddVar(source.Constants, "bad", mvkChar, TVariant::String(""), TVariant::String(std::string(1, '\0')));
  pugi::xml_document doc;
  pugi::xml_node flowchart = doc.append_child("flowchart");
  EXPECT_EQ(ErrorOf([&] { source.SaveToXML(flowchart); }),
            "The value of data \"bad\" holds a character that cannot be saved.");
  // The failed save leaves the flowchart node without any child.
  EXPECT_FALSE(flowchart.first_child());

  TTVCBAlgMemoryManager target;
  target.Name = "kept";
  // Assign fails on the same constant and the target keeps its name.
  EXPECT_NE(ErrorOf([&] { target.Assign(source); }), "(no error)");
  EXPECT_EQ(target.Name, "kept");
}

}  // namespace

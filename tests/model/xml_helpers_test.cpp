/*
 * Tests the string-array and date helpers for project XML. WriteStringArrayXML appends a
 * "<name>-string-array" element with a length attribute and one "element" child per text.
 * ReadStringArrayXML reads such an element back and throws std::runtime_error "Invalid array
 * length." when the length is negative, above 1000, or differs from the number of children.
 * ReadNodeDateTime parses a node's text in the dd.MM.yyyy HH:mm:ss form and throws an error naming
 * the node when the text does not fit.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <sstream>

#include "flowchart/model/XmlHelpers.h"
#include "tests/support/TestSupport.h"

namespace {

// A failed load is only a non-fatal failure that shows pugixml's description, so the test goes on
// with whatever element the document holds.
pugi::xml_node Parse(pugi::xml_document& doc, const std::string& xml)
{
  const auto result = doc.load_string(xml.c_str());
  EXPECT_TRUE(result) << result.description();
  return doc.document_element();
}

TEST(StringArrayXml, WritesTheDocumentedForm)
{
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("root");
  const std::vector<std::string> texts = {"a", "b"};
  pugi::xml_node element = WriteStringArrayXML(texts, "variable", root);
  // The helper returns the new element, appended under the parent it was given.
  EXPECT_EQ(element.parent(), root);
  std::ostringstream out;
  // format_raw prints with no indentation or newlines, so the whole text can be compared exactly.
  root.print(out, "", pugi::format_raw);
  EXPECT_EQ(out.str(), "<root><variable-string-array length=\"2\"><element>a</element><element>b</element>"
                       "</variable-string-array></root>");

  pugi::xml_document empty;
  // A document can serve as the parent; an empty list still writes length "0" and no children.
  pugi::xml_node emptyElement = WriteStringArrayXML({}, "variable", empty);
  EXPECT_STREQ(emptyElement.attribute("length").value(), "0");
  EXPECT_TRUE(emptyElement.first_child().empty());
}

TEST(StringArrayXml, RoundTripKeepsTextsAndOrder)
{
  // The texts include an empty one, markup characters, non-ASCII UTF-8 and both kinds of quote,
  // all of which must survive escaping.
  const std::vector<std::string> texts = {"x := 1", "", "a < b & c", "zażółć", "it's \"quoted\""};
  pugi::xml_document doc;
  WriteStringArrayXML(texts, "expr", doc);
  std::ostringstream saved;
  // Saving and then parsing again tests the real serialised text, not just the tree in memory.
  doc.save(saved);
  pugi::xml_document loaded;
  pugi::xml_node element = Parse(loaded, saved.str());
  EXPECT_STREQ(element.name(), "expr-string-array");
  EXPECT_EQ(ReadStringArrayXML(element), texts);
}

TEST(StringArrayXml, ATextXmlCannotHoldIsRefusedBeforeWriting)
{
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("root");
  // 0x07 is a control character that XML 1.0 cannot hold, so the write must throw before it
  // appends anything.
  const std::vector<std::string> texts = {"fine", std::string("bell\x07"), "fine too"};
  EXPECT_THROW(WriteStringArrayXML(texts, "variable", root), std::runtime_error);
  EXPECT_TRUE(root.first_child().empty());  // nothing half-written
  const std::vector<std::string> allowed = {"tab\there", "two\nlines"};
  EXPECT_NO_THROW(WriteStringArrayXML(allowed, "variable", root));
}

TEST(StringArrayXml, LengthMustMatchTheChildren)
{
  // The declared length and the real child count are chosen separately: many(2, 3) declares 2 but
  // holds 3 elements.
  auto many = [](int length, int children) {
    std::string xml = "<a-string-array length=\"" + std::to_string(length) + "\">";
    for (int i = 0; i < children; ++i)
      xml += "<element>" + std::to_string(i) + "</element>";
    return xml + "</a-string-array>";
  };
  struct TCase {
    std::string Xml;
    bool Valid;
  };
  // These cases fix the bound: 1000 is accepted, 1001 is refused even when it matches its
  // children.
  const TCase cases[] = {
      {many(1000, 1000), true},
      {many(1001, 1001), false},
      {"<a-string-array length=\"-1\"/>", false},
      {many(2, 3), false},
      {many(3, 2), false},
      {"<a-string-array/>", true},                                          // missing length is 0
      {"<a-string-array length=\"x\"><element/></a-string-array>", false},  // no number counts as 0
      {"<a-string-array length=\"0\"></a-string-array>", true},
      {"<a-string-array length=\"1\">text</a-string-array>", true},  // any child node counts
  };
  for (const auto& c : cases) {
    pugi::xml_document doc;
    pugi::xml_node element = Parse(doc, c.Xml);
    if (c.Valid) {
      EXPECT_NO_THROW(ReadStringArrayXML(element)) << c.Xml.substr(0, 60);
    } else {
      try {
        ReadStringArrayXML(element);
        // ADD_FAILURE does not stop the test, so the remaining cases still run.
        ADD_FAILURE() << "accepted " << c.Xml.substr(0, 60);
      } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Invalid array length.");
      }
    }
  }
  // At the limit every child is read in order: the text "999" ends up at index 999.
  pugi::xml_document doc;
  const auto texts = ReadStringArrayXML(Parse(doc, many(1000, 1000)));
  ASSERT_EQ(texts.size(), 1000u);
  EXPECT_EQ(texts[999], "999");
}

TEST(NodeDateTime, ReadsTheProjectFileForm)
{
  pugi::xml_document doc;
  pugi::xml_node node = Parse(doc, "<date-created>13.12.2026 11:22:23</date-created>");
  const QDateTime value = ReadNodeDateTime(node);
  EXPECT_EQ(value.date(), QDate(2026, 12, 13));
  EXPECT_EQ(value.time(), QTime(11, 22, 23));
}

TEST(NodeDateTime, ATimeTheLocalClockSkippedIsStillRead)
{
  {
    // The scoped variable puts TZ back when the block ends; tzset makes the C library read TZ
    // again.
    const NodrelTest::TScopedEnvironmentVariable zone("TZ", "Europe/Warsaw");
    tzset();
    pugi::xml_document doc;
    pugi::xml_node node = Parse(doc, "<date-created>29.03.2026 02:30:00</date-created>");
    const QDateTime value = ReadNodeDateTime(node);
    EXPECT_TRUE(value.isValid());
    EXPECT_EQ(value.date(), QDate(2026, 3, 29));
    // A wall-clock time that the zone skips comes back one hour later instead of as an invalid
    // value.
    EXPECT_EQ(value.time(), QTime(3, 30, 0));
  }
  // Runs again after TZ has been restored, so later tests use the original zone.
  tzset();
}

TEST(NodeDateTime, RejectsTextsOutsideThePattern)
{
  const char* texts[] = {
      "1.2.2025 11:22:23",    // one-digit day and month
      "13.12.2026",           // no time
      "13-12-2026 11:22:23",  // wrong separators
      "31.02.2026 10:00:00",  // no such day
      "13.12.2026 24:00:00",  // no such hour
      "13.12.2026 11:22:23 ", "",
  };
  for (const char* text : texts) {
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("date-modified");
    node.text().set(text);
    try {
      ReadNodeDateTime(node);
      ADD_FAILURE() << "accepted " << text;
    } catch (const std::runtime_error& e) {
      // Only the node's name is required in the message, so the user can tell which field was
      // wrong.
      EXPECT_NE(std::string(e.what()).find("date-modified"), std::string::npos) << e.what();
    }
  }
}

}  // namespace

// The project file's writer: pugixml's own indented text for ordinary documents, indentation
// capped below that.

#include "flowchart/model/ModelXml.h"
#include "flowchart/model/XmlIndentedWriter.h"

#include "ModelTestUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Collects everything pugixml writes into one string, so two writers can be compared byte for
// byte.
class TStringWriter : public pugi::xml_writer {
public:
  std::string Text;
  void write(const void* data, std::size_t size) override { Text.append(static_cast<const char*>(data), size); }
};

// Uses the same two-space indent that Pugi and PugiNode pass, so any difference comes from the
// writer alone.
std::string Ours(pugi::xml_node node, unsigned maxDepth = MaxXmlIndentDepth)
{
  TStringWriter out;
  WriteIndentedXml(node, out, "  ", maxDepth);
  return out.Text;
}

std::string Pugi(const pugi::xml_document& document)
{
  TStringWriter out;
  document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  return out.Text;
}

// save takes a whole document and print takes a single node, so both kinds of input to
// WriteIndentedXml are checked.
std::string PugiNode(pugi::xml_node node)
{
  TStringWriter out;
  node.print(out, "  ", pugi::format_default, pugi::encoding_utf8);
  return out.Text;
}

// Every byte but 0, in a text and in an attribute, with markup and quotes among them.
std::string AllBytes()
{
  std::string text;
  // Starts at 1 because a 0 byte would end the C string passed at 386 and 388.
  for (int c = 1; c < 256; ++c) {
    text.push_back(static_cast<char>(c));
  }
  return text;
}

// The tree covers escaping, empty elements, whitespace-only text, mixed content, adjacent text
// nodes and deep nesting.
void Tricky(pugi::xml_document& d)
{
  pugi::xml_node root = d.append_child("root");
  root.append_attribute("all") = AllBytes().c_str();
  root.append_attribute("plain") = "a 'b' \"c\" <d> & e";
  root.append_child("text").text() = AllBytes().c_str();
  root.append_child("empty");
  root.append_child("blank").text() = "  \r\n\t ";
  pugi::xml_node mixed = root.append_child("mixed");
  mixed.append_child(pugi::node_pcdata).set_value("before");
  mixed.append_child("inside").append_attribute("x") = "1";
  mixed.append_child(pugi::node_pcdata).set_value("after");
  mixed.append_child("last");
  pugi::xml_node two = root.append_child("two-texts");
  two.append_child(pugi::node_pcdata).set_value("a\r\n  b");
  two.append_child(pugi::node_pcdata).set_value("c");
  // As deep as indentation goes.
  pugi::xml_node deep = root;
  // Adds one level fewer than the cap below root, so with root the nesting reaches the cap; a cap
  // of 5 would give four "level" elements.
  for (unsigned i = 0; i + 1 < MaxXmlIndentDepth; ++i) {
    deep = deep.append_child("level");
    deep.append_child("note").text() = "x\r\ny";
  }
}

TEST(XmlIndentedWriter, WritesWhatPugixmlWritesUpToTheCap)
{
  pugi::xml_document tricky;
  Tricky(tricky);
  EXPECT_EQ(Ours(tricky), Pugi(tricky));
  EXPECT_EQ(Ours(tricky.document_element()), PugiNode(tricky.document_element()));
  EXPECT_EQ(Ours(tricky.document_element().child("empty")), PugiNode(tricky.document_element().child("empty")));

  for (const char* name : {"loops.ndproj", "functions.ndproj", "every_kind.ndproj"}) {
    SCOPED_TRACE(name);
    pugi::xml_document fixture;
    // The fixtures are loaded with the model's own parse flags, as a project file would be.
    ASSERT_TRUE(fixture.load_file(DataPath(name).c_str(), ModelXml::ParseFlags));
    EXPECT_EQ(Ours(fixture), Pugi(fixture));
  }
}

TEST(XmlIndentedWriter, DeeperLinesKeepTheCapsIndentationAndTheSameContent)
{
  pugi::xml_document tricky;
  Tricky(tricky);
  // A cap of 3 on a deeper tree must make the output differ from pugixml's.
  const std::string capped = Ours(tricky, 3);
  EXPECT_NE(capped, Pugi(tricky));
  // With a two-space indent, eight spaces before a tag would be a fourth level and six spaces is
  // the third.
  EXPECT_EQ(capped.find("\n        <"), std::string::npos);  // never four levels
  EXPECT_NE(capped.find("\n      <level>"), std::string::npos);

  // Read back, the capped text holds the same document.
  pugi::xml_document again;
  // Both texts are parsed the same way and saved raw, so only indentation is dropped from the
  // comparison; parse_ws_pcdata_single keeps whitespace-only text that is a node's only child,
  // such as that of "blank".
  ASSERT_TRUE(again.load_string(capped.c_str(), pugi::parse_default | pugi::parse_ws_pcdata_single));
  pugi::xml_document original;
  ASSERT_TRUE(original.load_string(Pugi(tricky).c_str(), pugi::parse_default | pugi::parse_ws_pcdata_single));
  TStringWriter a, b;
  again.save(a, "", pugi::format_raw);
  original.save(b, "", pugi::format_raw);
  EXPECT_EQ(a.Text, b.Text);
}

}  // namespace

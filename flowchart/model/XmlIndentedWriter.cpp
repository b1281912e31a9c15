/*
 * Writes a pugixml node tree as indented UTF-8 XML without recursion, indenting no line deeper
 * than maxDepth levels. WriteIndentedXml walks the tree in one loop. It goes down to a first
 * child, across to a sibling, or up through parents, and it writes an end tag each time it climbs
 * out of an element. A flags value carries whether a line break and indentation are due before the
 * next node. All output passes through TIndentedOutput, which gathers text in a 64 KiB buffer and
 * hands it to the writer in large chunks. A final Flush writes whatever is left.
 */
#include "flowchart/model/XmlIndentedWriter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Characters escaped in text and in attribute values, as pugixml escapes them: markup, the
// quote of the attributes and the control characters (tab and line breaks survive in text).
enum : unsigned char { ceText = 1, ceAttribute = 2 };

// Each byte maps to the contexts that escape it. NUL has both bits, so Escaped stops at the string
// terminator in either context.
constexpr std::array<unsigned char, 256> EscapeTable = [] {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 32; ++c) {
    table[static_cast<std::size_t>(c)] = ceText | ceAttribute;
  }
  for (const char c : {'\t', '\r', '\n'}) {
    table[static_cast<unsigned char>(c)] = ceAttribute;
  }
  table['&'] = ceText | ceAttribute;
  table['<'] = ceText | ceAttribute;
  table['>'] = ceText;
  table['"'] = ceAttribute;
  return table;
}();

class TIndentedOutput {
public:
  // FIndent holds maxDepth copies of the unit, e.g. 32 tabs for "\t". A null or empty indent makes
  // the unit 0, so no indentation is ever written.
  TIndentedOutput(pugi::xml_writer& writer, const char* indent, unsigned maxDepth)
      : FWriter(writer), FIndentUnit(indent != nullptr ? std::strlen(indent) : 0)
  {
    // The deepest indentation once; a line takes its front part.
    for (unsigned i = 0; i < maxDepth && FIndentUnit > 0; ++i) {
      FIndent += indent;
    }
    FBuffer.reserve(BufferSize + 1024);
  }
  ~TIndentedOutput() = default;

  void Raw(std::string_view text)
  {
    FBuffer.append(text);
    FlushIfFull();
  }

  void Raw(char c) { FBuffer.push_back(c); }

  void Indent(unsigned depth)
  {
    // The amount is capped by the prebuilt string. With a unit of two characters and maxDepth 32,
    // depth 40 gives min(64, 80) = 64 characters, the same as depth 32.
    FBuffer.append(FIndent, 0, std::min<std::size_t>(FIndent.size(), depth * FIndentUnit));
    FlushIfFull();
  }

  void Escaped(const char* text, unsigned char context)
  {
    // run marks where the text not yet copied begins, so characters that need no escaping are
    // appended in one piece before each escape.
    const char* run = text;
    for (const char* s = text;; ++s) {
      const unsigned char c = static_cast<unsigned char>(*s);
      if ((EscapeTable[c] & context) == 0) {
        continue;
      }
      FBuffer.append(run, static_cast<std::size_t>(s - run));
      run = s + 1;
      switch (c) {
        // NUL ends the string; the run before it has just been appended.
        case 0: FlushIfFull(); return;
        case '&': FBuffer.append("&amp;"); break;
        case '<': FBuffer.append("&lt;"); break;
        case '>': FBuffer.append("&gt;"); break;
        case '"': FBuffer.append("&quot;"); break;
        default:
          // Control characters 1 to 31 always fit in two decimal digits: 7 becomes "&#07;" and 27
          // becomes "&#27;".
          FBuffer.append("&#");
          FBuffer.push_back(static_cast<char>('0' + c / 10));
          FBuffer.push_back(static_cast<char>('0' + c % 10));
          FBuffer.push_back(';');
          break;
      }
      FlushIfFull();
    }
  }

  void Flush()
  {
    if (!FBuffer.empty()) {
      FWriter.write(FBuffer.data(), FBuffer.size());
      FBuffer.clear();
    }
  }

private:
  static constexpr std::size_t BufferSize = 1 << 16;

  void FlushIfFull()
  {
    if (FBuffer.size() >= BufferSize) {
      Flush();
    }
  }

  pugi::xml_writer& FWriter;
  std::size_t FIndentUnit;
  std::string FIndent;
  std::string FBuffer;
};

// What is due before the next node: a line break, the indentation, or both.
enum : unsigned { ifNewline = 1, ifIndent = 2 };

// A node that is neither element, text nor document is written as pugixml writes it alone.
class TStringWriter : public pugi::xml_writer {
public:
  std::string Text;
  void write(const void* data, std::size_t size) override { Text.append(static_cast<const char*>(data), size); }
};

// Renders the node alone in raw format into a string, then copies that string. It serves CDATA,
// comments, declarations and any other node kind that has no path of its own here.
void WriteSimple(TIndentedOutput& out, pugi::xml_node node)
{
  TStringWriter text;
  node.print(text, "", pugi::format_raw, pugi::encoding_utf8);
  out.Raw(text.Text);
}

// Start tag with attributes; true when the element has children to write before its end tag.
bool WriteStart(TIndentedOutput& out, pugi::xml_node node)
{
  const char* name = node.name()[0] != 0 ? node.name() : ":anonymous";
  out.Raw('<');
  out.Raw(name);
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
    out.Raw(' ');
    out.Raw(a.name()[0] != 0 ? a.name() : ":anonymous");
    out.Raw("=\"");
    out.Escaped(a.value(), ceAttribute);
    out.Raw('"');
  }
  // A childless element closes itself, and false tells the walk not to descend.
  if (!node.first_child()) {
    out.Raw(" />");
    return false;
  }
  out.Raw('>');
  return true;
}

void WriteEnd(TIndentedOutput& out, pugi::xml_node node)
{
  out.Raw("</");
  out.Raw(node.name()[0] != 0 ? node.name() : ":anonymous");
  out.Raw('>');
}

// A declaration counts only when it comes before the first element child.
bool HasDeclaration(pugi::xml_node document)
{
  for (pugi::xml_node child = document.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_declaration) {
      return true;
    }
    if (child.type() == pugi::node_element) {
      return false;
    }
  }
  return false;
}

}  // namespace

void WriteIndentedXml(pugi::xml_node root, pugi::xml_writer& writer, const char* indent, unsigned maxDepth)
{
  TIndentedOutput out(writer, indent, maxDepth);
  if (root.type() == pugi::node_document && !HasDeclaration(root)) {
    out.Raw("<?xml version=\"1.0\"?>\n");
  }
  // The walk and its line breaks follow pugixml's own writer: a text keeps its element on one
  // line, everything else starts a line of its own.
  unsigned flags = ifIndent;
  // depth counts open elements only; entering a document does not raise it.
  unsigned depth = 0;
  pugi::xml_node node = root;
  do {
    const pugi::xml_node_type type = node.type();
    // Text is written where it stands. flags = 0 keeps the next sibling or the parent's end tag on
    // the same line, so <a>x</a> stays whole.
    if (type == pugi::node_pcdata || type == pugi::node_cdata) {
      if (type == pugi::node_pcdata) {
        out.Escaped(node.value(), ceText);
      } else {
        WriteSimple(out, node);
      }
      flags = 0;
    } else {
      if ((flags & ifNewline) != 0) {
        out.Raw('\n');
      }
      if ((flags & ifIndent) != 0) {
        out.Indent(depth);
      }
      if (type == pugi::node_element) {
        flags = ifNewline | ifIndent;
        if (WriteStart(out, node)) {
          node = node.first_child();
          ++depth;
          continue;
        }
      } else if (type == pugi::node_document) {
        flags = ifIndent;
        // An empty document falls through to the climb, which ends at once because node is root.
        if (node.first_child()) {
          node = node.first_child();
          continue;
        }
      } else {
        WriteSimple(out, node);
        flags = ifNewline | ifIndent;
      }
    }
    while (node != root) {
      if (node.next_sibling()) {
        node = node.next_sibling();
        break;
      }
      node = node.parent();
      if (node.type() == pugi::node_element) {
        // depth drops before the indent, so an end tag lines up with its start tag.
        --depth;
        if ((flags & ifNewline) != 0) {
          out.Raw('\n');
        }
        if ((flags & ifIndent) != 0) {
          out.Indent(depth);
        }
        WriteEnd(out, node);
        flags = ifNewline | ifIndent;
      }
    }
  } while (node != root);
  // A trailing line break follows a tag but not trailing text.
  if ((flags & ifNewline) != 0) {
    out.Raw('\n');
  }
  out.Flush();
}

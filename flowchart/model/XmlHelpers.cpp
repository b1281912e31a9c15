#include "flowchart/model/XmlHelpers.h"

#include <stdexcept>

#include "expr/TextHelpers.h"

namespace {

// Sibling to sibling: project files hold tens of thousands of nodes and every call into pugixml
// counts when they are read. Without recursion: a hostile file may nest elements inside a text
// element as deep as it likes.
void AppendText(const pugi::xml_node& root, std::string& out)
{
  pugi::xml_node node = root;
  while (node) {
    const pugi::xml_node_type type = node.type();
    if (type == pugi::node_pcdata || type == pugi::node_cdata) out += node.value();
    if (pugi::xml_node child = node.first_child()) {
      node = child;
      continue;
    }
    while (node != root && !node.next_sibling())
      node = node.parent();
    if (node == root) return;
    node = node.next_sibling();
  }
}

// Two-digit (or, for the year, four-digit) number at text[at..at+count); -1 when not digits.
int Digits(std::string_view text, std::size_t at, std::size_t count)
{
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

std::string NodeTextContent(const pugi::xml_node& node)
{
  // Most elements hold one text node: no walk needed.
  const pugi::xml_node first = node.first_child();
  if (first && !first.next_sibling() && first.type() == pugi::node_pcdata) return first.value();
  std::string out;
  AppendText(node, out);
  return out;
}

QDateTime ReadNodeDateTime(const pugi::xml_node& node)
{
  const std::string text = NodeTextContent(node);
  // dd.mm.yyyy hh:nn:ss
  static constexpr std::string_view pattern = "00.00.0000 00:00:00";
  bool fits = text.size() == pattern.size();
  for (std::size_t i = 0; fits && i < pattern.size(); ++i)
    fits = pattern[i] == '0' ? (text[i] >= '0' && text[i] <= '9') : text[i] == pattern[i];
  QDateTime value;
  if (fits) {
    const QDate date(Digits(text, 6, 4), Digits(text, 3, 2), Digits(text, 0, 2));
    const QTime time(Digits(text, 11, 2), Digits(text, 14, 2), Digits(text, 17, 2));
    if (date.isValid() && time.isValid()) {
      value = QDateTime(date, time);
      // A time that the local clock skipped (a file from another time zone) is taken as the
      // local time that follows, as a clock moved forward would show it.
      if (!value.isValid()) {
        const int offset = QDateTime(date, QTime(0, 0)).offsetFromUtc();
        value = QDateTime(date, time, Qt::UTC).addSecs(-offset).toLocalTime();
      }
    }
  }
  if (!value.isValid())
    throw std::runtime_error("Invalid date and time \"" + text + "\" in node \"" + node.name() + "\".");
  return value;
}

pugi::xml_node WriteStringArrayXML(std::span<const std::string> texts, std::string_view name, pugi::xml_node parent)
{
  // A control character would be written as it is and make the whole file unreadable, so it
  // is refused before anything is appended.
  for (const auto& text : texts)
    for (const char ch : text)
      if (static_cast<unsigned char>(ch) < 32 && ch != '\t' && ch != '\n' && ch != '\r')
        throw std::runtime_error("The text \"" + text.substr(0, 40) + "\" holds a character that XML cannot keep.");
  pugi::xml_node element = parent.append_child((std::string(name) + "-string-array").c_str());
  element.append_attribute("length").set_value(IntToText(static_cast<std::int64_t>(texts.size())).c_str());
  for (const auto& text : texts)
    element.append_child("element").text().set(text.c_str());
  return element;
}

std::vector<std::string> ReadStringArrayXML(const pugi::xml_node& element)
{
  std::int64_t length = 0;
  if (!TryTextToInt(element.attribute("length").value(), length)) length = 0;
  std::int64_t children = 0;
  for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
    ++children;
  if (length < 0 || length > MaxStringArrayLength || children != length)
    throw std::runtime_error("Invalid array length.");
  std::vector<std::string> texts;
  texts.reserve(static_cast<std::size_t>(length));
  for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
    texts.push_back(NodeTextContent(child));
  return texts;
}

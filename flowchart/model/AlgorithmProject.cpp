#include "flowchart/model/AlgorithmProject.h"

#include "expr/Identifier.h"
#include "expr/MemoryXml.h"
#include "flowchart/model/EditorLink.h"
#include "flowchart/model/ModelText.h"
#include "flowchart/model/ModelXml.h"
#include "flowchart/model/XmlHelpers.h"
#include "flowchart/model/XmlIndentedWriter.h"
#include "platform/WholeFileCommit.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <sstream>
#include <string_view>

const std::array<const char*, 75> IdentifierReservedWords = {
    "absolute",
    "and",
    "array",
    "asm",
    "begin",
    "case",
    "const",
    "constructor",
    "destructor",
    "div",
    "do",
    "downto",
    "else",
    "end",
    "file",
    "for",
    "function",
    "goto",
    "if",
    "implementation",
    "in",
    "inherited",
    "inline",
    "interface",
    "label",
    "mod",
    "nil",
    "not",
    "object",
    "of",
    "on",
    "operator",
    "or",
    "packed",
    "procedure",
    "program",
    "record",
    "reintroduce",
    "repeat",
    "self",
    "set",
    "shl",
    "shr",
    "string",
    "then",
    "to",
    "type",
    "unit",
    "until",
    "uses",
    "var",
    "while",
    "with",
    "xor",
    "as",
    "class",
    "except",
    "exports",
    "finalization",
    "finally",
    "initialization",
    "is",
    "library",
    "on",
    "out",
    "property",
    "raise",
    "threadvar",
    "try",
    "dispose",
    "exit",
    "false",
    "new",
    "true",
    "main",
};

namespace {

// Calls visit for every node below root in document order, without recursion, so that a
// deeply nested file cannot exhaust the stack.
template <typename TVisit>
void ForEachNodeInOrder(pugi::xml_node root, TVisit visit)
{
  pugi::xml_node child = root.first_child();
  while (child) {
    visit(child);
    if (pugi::xml_node first = child.first_child()) {
      child = first;
      continue;
    }
    while (child != root && !child.next_sibling()) {
      child = child.parent();
    }
    child = child == root ? pugi::xml_node() : child.next_sibling();
  }
}

// Refuses, before anything is written, what the reader would refuse or what XML cannot hold:
// a saved file must always load again.
void CheckStorable(pugi::xml_node root)
{
  ForEachNodeInOrder(root, [](pugi::xml_node child) {
    const pugi::xml_node node = child.parent();
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      if (!IsXmlStorableText(child.value(), TXmlTextPlace::xtpAttribute)) {
        throw std::runtime_error(std::string("The text of \"") + node.name()
                                 + "\" holds a character that a project file cannot keep.");
      }
    } else if (child.type() == pugi::node_element) {
      // Numbers, colours and flags are written by the program itself; the only attribute of
      // the user's own text is a block's font name (declarations check their names themselves).
      for (pugi::xml_attribute a = child.attribute("font-name"); a; a = pugi::xml_attribute()) {
        if (!IsXmlStorableText(a.value(), TXmlTextPlace::xtpAttribute)) {
          throw std::runtime_error(std::string("The attribute \"") + a.name() + "\" of \"" + child.name()
                                   + "\" holds a character that a project file cannot keep.");
        }
      }
      const std::string_view name = child.name();
      if (name.ends_with("-string-array") && child.attribute("length").as_llong() > MaxStringArrayLength) {
        throw std::runtime_error(std::string("\"") + child.name() + "\" holds more than "
                                 + std::to_string(MaxStringArrayLength) + " texts, more than a project file may keep.");
      }
      if (name == "data" && ModelText::IsBlank(child.attribute("name").value())) {
        throw std::runtime_error("A declaration without a name cannot be saved.");
      }
    }
  });
}

// Replaces, in every text and attribute of the document, what the writer would refuse by
// U+FFFD, so that whatever the reader accepts can be saved again; the number of replaced
// characters. The place is the writer's: a declaration's value is element text, where a
// carriage return does not survive; every other text keeps it. U+FFFD rather than a blank: it
// stands out where it is, and an expression that held the character fails visibly instead of
// quietly reading as something else.
std::int64_t ReplaceUnstorableCharacters(pugi::xml_node root)
{
  std::int64_t count = 0;
  const auto replace = [&count](auto&& item, TXmlTextPlace place) {
    if (!IsXmlStorableText(item.value(), place)) item.set_value(ToXmlStorableText(item.value(), place, count).c_str());
  };
  ForEachNodeInOrder(root, [&](pugi::xml_node child) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      const bool value = std::string_view(child.parent().name()) == "data";
      replace(child, value ? TXmlTextPlace::xtpElementText : TXmlTextPlace::xtpAttribute);
    } else if (child.type() == pugi::node_element) {
      for (pugi::xml_attribute a = child.first_attribute(); a; a = a.next_attribute())
        replace(a, TXmlTextPlace::xtpAttribute);
    }
  });
  return count;
}

// Streams the document into the file being saved in large pieces: the writer hands over
// small chunks, and one system call per chunk would dominate the save.
class TSaveFileWriter : public pugi::xml_writer {
public:
  explicit TSaveFileWriter(QSaveFile& file) : FFile(file) { FBuffer.reserve(BufferSize); }
  void write(const void* data, std::size_t size) override
  {
    FBuffer.append(static_cast<const char*>(data), size);
    if (FBuffer.size() >= BufferSize) {
      Flush();
    }
  }
  // False when any piece could not be written.
  bool Finish()
  {
    Flush();
    return FOk;
  }

private:
  static constexpr std::size_t BufferSize = 1 << 18;

  void Flush()
  {
    if (FOk && !FBuffer.empty()
        && FFile.write(FBuffer.data(), static_cast<qint64>(FBuffer.size())) != static_cast<qint64>(FBuffer.size())) {
      FOk = false;
    }
    FBuffer.clear();
  }

  QSaveFile& FFile;
  std::string FBuffer;
  bool FOk = true;
};

// The 1-based line of a byte offset into the document; 0 when the offset is unknown.
std::int64_t LineAt(std::string_view text, std::ptrdiff_t offset)
{
  if (offset < 0) {
    return 0;
  }
  const std::string_view head = text.substr(0, static_cast<std::size_t>(offset));
  return 1 + static_cast<std::int64_t>(std::count(head.begin(), head.end(), '\n'));
}

// Why a document did not parse: nothing in it, a document that stops before its elements
// close, or no XML at all.
TProjectFileFault ParseFault(std::string_view text, const pugi::xml_parse_result& parsed)
{
  const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  std::ptrdiff_t last = static_cast<std::ptrdiff_t>(text.size()) - 1;
  while (last >= 0 && isBlank(text[static_cast<std::size_t>(last)])) {
    --last;
  }
  if (last < 0) {
    return TProjectFileFault::pffEmpty;
  }
  // The parser ran into the end of the text: everything before it was well formed.
  const auto skipSpace = [](std::string_view& rest) {
    while (!rest.empty() && std::string_view(" \t\n\v\f\r").find(rest.front()) != std::string_view::npos) {
      rest.remove_prefix(1);
    }
  };
  std::string_view start = text;
  skipSpace(start);
  if (start.starts_with("\xEF\xBB\xBF")) {
    start.remove_prefix(3);
    skipSpace(start);
  }
  if (start.starts_with('<') && parsed.offset >= last) {
    return TProjectFileFault::pffCutOff;
  }
  return TProjectFileFault::pffNotXml;
}

// Why a file could not be written where the user asked.
TProjectFileFault WriteFault(const QString& path)
{
  const QFileInfo target(path);
  const QFileInfo folder(target.absolutePath());
  if (target.isDir()) {
    return TProjectFileFault::pffFolder;
  }
  if (!folder.isDir()) {
    return TProjectFileFault::pffNoFolder;
  }
  if (!folder.isWritable() || (target.exists() && !target.isWritable())) {
    return TProjectFileFault::pffNoPermission;
  }
  return TProjectFileFault::pffUnwritable;
}

class TStringWriter : public pugi::xml_writer {
public:
  std::string Text;
  void write(const void* data, std::size_t size) override { Text.append(static_cast<const char*>(data), size); }
};

QDateTime Now()
{
  // The file keeps whole seconds; so does the project, so that a saved and a loaded project
  // compare equal.
  const QDateTime now = QDateTime::currentDateTime();
  return now.addMSecs(-now.time().msec());
}

}  // namespace

std::string DefaultAuthor()
{
  const QByteArray user = qgetenv("USERNAME");
  if (!user.isEmpty()) {
    return user.toStdString();
  }
  return qgetenv("USER").toStdString();
}

std::string FormatProjectDate(const QDateTime& value)
{
  return value.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")).toStdString();
}

TTVCBAlgorithmProject::TTVCBAlgorithmProject(ITVCBAlgorithmEditor* editor)
    : Author(DefaultAuthor()), DateCreated(Now()), DateModified(DateCreated), Editor(editor),
      Flowcharts(std::make_unique<TTVCBFunctionFlowchartList>(editor))
{
  Modified = true;
}

TTVCBAlgorithmProject::~TTVCBAlgorithmProject() = default;

void TTVCBAlgorithmProject::StoreText(std::string& field, const std::string& text)
{
  if (text == field) {
    return;
  }
  field = ModelText::Trim(text);
  if (Editor != nullptr) {
    Editor->Changed();
  } else {
    Modified = true;
  }
}

void TTVCBAlgorithmProject::SetName(const std::string& text) { StoreText(Name, text); }
void TTVCBAlgorithmProject::SetAuthor(const std::string& text) { StoreText(Author, text); }
void TTVCBAlgorithmProject::SetDescription(const std::string& text) { StoreText(Description, text); }

void TTVCBAlgorithmProject::Reset()
{
  Name.clear();
  DateCreated = Now();
  DateModified = DateCreated;
  Description.clear();
  Author = DefaultAuthor();
  Modified = true;
  FileName.clear();
  ReplacedCharacters = 0;
  ++Generation;
  Flowcharts->Reset();
  if (Editor != nullptr) {
    // Wherever the old chart was scrolled to, the new one starts at its top.
    Editor->SetScrollPos(QPoint(0, 0));
    Editor->Relayout();
    Editor->ClampScroll();
    Editor->Invalidate();
    Editor->RefreshVariables();
  }
}

void TTVCBAlgorithmProject::BuildDocument(pugi::xml_document& document) const
{
  pugi::xml_node root = document.append_child("nodrel-project");
  root.append_attribute("version") = "1.2.0";
  root.append_attribute("fpc") = "3.2.2";
  ModelXml::AppendTextElement(root, "name", Name);
  ModelXml::AppendTextElement(root, "description", Description);
  ModelXml::AppendTextElement(root, "author", Author);
  ModelXml::AppendTextElement(root, "date-created", FormatProjectDate(DateCreated));
  ModelXml::AppendTextElement(root, "date-modified", FormatProjectDate(DateModified));
  TTVCBFunctionFlowchartList::CheckArrayTotal(Flowcharts->SaveToXML(root));
  CheckStorable(document);
}

void TTVCBAlgorithmProject::SaveToFile(const std::string& fileName)
{
  const std::string oldName = Name;
  const QDateTime oldModified = DateModified;
  try {
    if (Name.empty()) {
      Name = QFileInfo(QString::fromStdString(fileName)).completeBaseName().toStdString();
    }
    DateModified = Now();
    pugi::xml_document document;
    try {
      BuildDocument(document);
    } catch (const std::exception& e) {
      throw ETVCBProjectSaveError(e.what(), TProjectFileFault::pffUnstorable, fileName);
    }

    // The new text goes to a temporary file beside the old one, which replaces it only when
    // everything was written.
    QSaveFile file(QString::fromStdString(fileName));
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
      TSaveFileWriter writer(file);
      WriteIndentedXml(document, writer, "  ");
      written = writer.Finish() && CommitWhole(file);
    }
    if (!written) {
      throw ETVCBProjectSaveError("Cannot write the file \"" + fileName + "\": " + file.errorString().toStdString(),
                                  WriteFault(QString::fromStdString(fileName)), fileName);
    }
  } catch (const ETVCBProjectSaveError&) {
    // A failed save changes nothing: the old file, name, date, flag and path all stay.
    Name = oldName;
    DateModified = oldModified;
    throw;
  } catch (const std::exception& e) {
    Name = oldName;
    DateModified = oldModified;
    throw ETVCBProjectSaveError(e.what(), TProjectFileFault::pffUnwritable, fileName);
  }
  Modified = false;
  FileName = fileName;
}

void TTVCBAlgorithmProject::LoadFromFile(const std::string& fileName)
{
  const QString path = QString::fromStdString(fileName);
  const QFileInfo info(path);
  const auto fail = [&fileName](const std::string& message, TProjectFileFault fault, std::int64_t line = 0) {
    return ETVCBProjectLoadError(message, fault, fileName, line);
  };
  if (!info.exists()) {
    throw fail("The file \"" + fileName + "\" does not exist.", TProjectFileFault::pffMissing);
  }
  if (!info.isFile()) {
    throw fail("\"" + fileName + "\" is a folder, not a file.", TProjectFileFault::pffFolder);
  }
  if (!info.isReadable()) {
    throw fail("Cannot read the file \"" + fileName + "\": permission denied.", TProjectFileFault::pffNoPermission);
  }

  QFile file(path);
  QByteArray text;
  if (file.open(QIODevice::ReadOnly)) {
    text = file.readAll();
  }
  if (!file.isOpen() || file.error() != QFileDevice::NoError) {
    throw fail("Cannot read the file \"" + fileName + "\": " + file.errorString().toStdString() + ".",
               TProjectFileFault::pffUnreadable);
  }
  file.close();
  LoadDocument(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), fileName, fileName, false);
}

void TTVCBAlgorithmProject::LoadFromString(const std::string& text, const std::string& sourceName)
{
  LoadDocument(text, sourceName, FileName, true);
}

void TTVCBAlgorithmProject::LoadDocument(std::string_view text, const std::string& sourceName,
                                         const std::string& fileName, bool modified)
{
  const auto fail = [&sourceName](const std::string& message, TProjectFileFault fault, std::int64_t line = 0) {
    return ETVCBProjectLoadError(message, fault, sourceName, line);
  };
  // The document is read into a project of its own: whatever fails, this project stays as it was.
  TTVCBAlgorithmProject loaded(nullptr);
  std::int64_t replaced = 0;
  {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(text.data(), text.size(), ModelXml::ParseFlags, pugi::encoding_utf8);
    if (parsed.status == pugi::status_out_of_memory) {
      throw fail("Cannot read \"" + sourceName + "\": " + parsed.description() + ".", TProjectFileFault::pffUnreadable);
    }
    if (!parsed) {
      throw fail(std::string("The file is no valid XML document: ") + parsed.description() + " (at byte "
                     + std::to_string(parsed.offset) + ").",
                 ParseFault(text, parsed),
                 // Without any element the parser's place is just the end of the text.
                 parsed.status == pugi::status_no_document_element ? 0 : LineAt(text, parsed.offset));
    }
    replaced = ReplaceUnstorableCharacters(document);
    if (!document.child("nodrel-project")) {
      try {
        FindChildNode(document, "nodrel-project");
      } catch (const std::exception& e) {
        throw fail(e.what(), TProjectFileFault::pffNotProject);
      }
    }
    try {
      const pugi::xml_node root = document.child("nodrel-project");
      ModelXml::ReadElement(root, [&] {
        loaded.Name = ModelXml::TextContent(FindChildNode(root, "name"));
        loaded.Description = ModelXml::TextContent(FindChildNode(root, "description"));
        loaded.Author = ModelXml::TextContent(FindChildNode(root, "author"));
        loaded.DateCreated = ReadNodeDateTime(FindChildNode(root, "date-created"));
        loaded.DateModified = ReadNodeDateTime(FindChildNode(root, "date-modified"));
        loaded.Flowcharts->LoadFromXML(root);
      });
    } catch (const ModelXml::EXmlElementError& e) {
      throw fail(e.what(), TProjectFileFault::pffDamaged, LineAt(text, e.Offset));
    } catch (const std::exception& e) {
      throw fail(e.what(), TProjectFileFault::pffDamaged);
    }
  }
  Adopt(loaded);
  ReplacedCharacters = replaced;
  ++Generation;
  if (Editor != nullptr) {
    Editor->RefreshSections();
    Editor->SetScrollPos(QPoint(0, 0));
    Editor->Relayout();
    Editor->Invalidate();
  }
  FileName = fileName;
  Modified = modified;
  if (Editor != nullptr) {
    Editor->RefreshVariables();
  }
}

void TTVCBAlgorithmProject::Adopt(TTVCBAlgorithmProject& loaded)
{
  Name = std::move(loaded.Name);
  Description = std::move(loaded.Description);
  Author = std::move(loaded.Author);
  DateCreated = loaded.DateCreated;
  DateModified = loaded.DateModified;
  // The list object stays the same; only its functions are replaced.
  TTVCBFunctionFlowchartList& list = *Flowcharts;
  list.Clear();
  list.ActiveIndex = loaded.Flowcharts->ActiveIndex;
  while (TTVCBFunctionFlowchart* flowchart = loaded.Flowcharts->PopFirst()) {
    std::unique_ptr<TTVCBFunctionFlowchart> owned(flowchart);
    owned->Editor = Editor;
    owned->Root->SetEditor(Editor);
    list.Add(std::move(owned));
  }
}

std::string TTVCBAlgorithmProject::SaveToString() const
{
  try {
    pugi::xml_document document;
    BuildDocument(document);
    TStringWriter text;
    WriteIndentedXml(document.document_element(), text, "  ");
    return std::move(text.Text);
  } catch (const std::exception&) {
    return {};
  }
}

bool TTVCBAlgorithmProject::IsValidIdentifier(const std::string& name, std::int64_t functionIndex) const
{
  if (ModelText::Trim(name).empty() || MakeIdentifier(name) != name) {
    return false;
  }
  const std::string n = ModelText::Lower(ModelText::Trim(name));
  for (const char* word : IdentifierReservedWords) {
    if (n == word) {
      return false;
    }
  }
  const auto clashes = [&n](const TTVCBAlgMemoryVarList& list) {
    for (const TTVCBAlgMemoryVar* variable : list) {
      if (ModelText::Lower(variable->GetName()) == n) {
        return true;
      }
    }
    return false;
  };
  for (const TTVCBFunctionFlowchart* flowchart : *Flowcharts) {
    if (ModelText::Lower(flowchart->MemoryManager->Name) == n) {
      return false;
    }
  }
  if (const TTVCBFunctionFlowchart* main = Flowcharts->MainFlowchart()) {
    if (clashes(main->MemoryManager->Variables) || clashes(main->MemoryManager->Constants)) {
      return false;
    }
  }
  if (functionIndex > 0 && functionIndex < Flowcharts->Count()) {
    const TTVCBAlgMemoryManager& m = *Flowcharts->GetItem(functionIndex)->MemoryManager;
    if (clashes(m.Parameters) || clashes(m.Variables) || clashes(m.Constants)) {
      return false;
    }
  }
  return true;
}

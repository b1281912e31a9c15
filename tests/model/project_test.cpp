/*
 * Checks how a project is read from and written to its file format. The fixture gives each test a
 * fresh headless editor and temporary folder, and the helpers build inputs: a file written byte
 * for byte, one text replaced, a project full of arrays. Load tests compare a Snapshot taken
 * before a failed load with one taken after, so an error must leave the open project, its file
 * name, modified flag and active index as they were. Save tests check the same for failed writes,
 * and also that the file on disk is unchanged. Later tests cover text repair on reading, setters,
 * the default author and identifier rules.
 */
#include "ModelTestUtil.h"

#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/CallBlock.h"
#include "flowchart/model/ForBlock.h"
#include "flowchart/model/HeadlessEditor.h"
#include "flowchart/model/InputBlock.h"
#include "flowchart/model/ModelXml.h"
#include "flowchart/model/SectionBlock.h"
#include "tests/support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Binary mode writes the bytes as given, with no newline translation, so the CR LF and
// byte-order-mark cases reach the reader exactly. The temporary stream closes at the end of the
// statement, which flushes the file before any later read. A failed write is not reported here.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Replaces only the first occurrence. If `from` is missing, the current test is marked failed but
// the text comes back unchanged, so the case still runs and its later expectations show what
// happened.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// A freshly reset project has no name and no file name and counts as modified. It holds one
// function whose root body is empty and whose memory manager is named "main". Used after a failed
// load into an editor that had loaded nothing.
bool IsBlank(const TTVCBAlgorithmProject& p)
{
  return p.Name.empty() && p.FileName.empty() && p.Modified && p.Flowcharts->Count() == 1
         && p.Flowcharts->MainFlowchart()->Root->Body->IsEmpty()
         && p.Flowcharts->MainFlowchart()->MemoryManager->Name == "main";
}

// Arrays of a million elements (one shared array, so they cost no memory) spread over the main
// program and a second function, then one array of `extra` elements.
void AddArrays(TTVCBAlgorithmProject& p, int millions, std::int32_t extra)
{
  // Reuses the second function when there is one, so calling this again adds no further function.
  TTVCBFunctionFlowchart* second = p.Flowcharts->Count() > 1 ? p.Flowcharts->GetItem(1) : p.Flowcharts->AddNew();
  // Every variable below gets this same value, so all of them start as arrays of 1000000 zeros.
  const TVariant million = TTVCBAlgMemoryVar::NewArray(1, 1000000, TVariant::Int64(0));
  // Even k go to the main program's variables and odd k to the second function's constants. For
  // example, millions = 10 gives m0, m2, ..., m8 in main and m1, ..., m9 in the second function.
  for (int k = 0; k < millions; ++k) {
    TTVCBAlgMemoryVarList& list =
        k % 2 == 0 ? p.Flowcharts->MainFlowchart()->MemoryManager->Variables : second->MemoryManager->Constants;
    list.Add(new TTVCBAlgMemoryVar("m" + std::to_string(k), mvkArrayOfInteger, million, TVariant::Int64(0)));
  }
  // With millions = 9 and extra = 1000000 the project holds 9 × 1000000 + 1000000 = 10000000
  // elements. With millions = 10 and extra = 1 it holds 10000001.
  second->MemoryManager->Parameters.Add(new TTVCBAlgMemoryVar(
      "extra", mvkArrayOfReal, TTVCBAlgMemoryVar::NewArray(1, extra, TVariant(0.0)), TVariant(0.0)));
}

// Each test gets its own editor and temporary folder. QTemporaryDir deletes the folder with
// everything in it when the fixture is destroyed.
struct ProjectTest : ::testing::Test {
  TTVCBHeadlessEditor Editor;
  QTemporaryDir Temp;
  // The reference points into Editor, so it is valid only while this fixture lives.
  TTVCBAlgorithmProject& Project() { return *Editor.Project(); }
  std::string TempPath(const std::string& name) const
  {
    return QDir(Temp.path()).filePath(QString::fromStdString(name)).toStdString();
  }
};

TEST_F(ProjectTest, FixturesLoadAndSaveBackIdentically)
{
  for (const char* name : {"loops.ndproj", "functions.ndproj", "every_kind.ndproj"}) {
    SCOPED_TRACE(name);
    // A project loaded from a file starts unmodified and remembers the path it came from.
    ASSERT_NO_THROW(Project().LoadFromFile(DataPath(name)));
    EXPECT_FALSE(Project().Modified);
    EXPECT_EQ(Project().FileName, DataPath(name));
    const std::string first = Project().SaveToString();
    ASSERT_FALSE(first.empty());
    // rfind at position 0 tests for a prefix. The string form begins directly with the root
    // element, with no XML declaration before it.
    EXPECT_EQ(first.rfind("<nodrel-project version=\"1.2.0\" fpc=\"3.2.2\">", 0), 0u);

    const std::string copy = TempPath(std::string("copy-") + name);
    // Saving to a new path moves FileName to that path and clears Modified.
    Project().SaveToFile(copy);
    EXPECT_FALSE(Project().Modified);
    EXPECT_EQ(Project().FileName, copy);
    const std::string saved = Project().SaveToString();
    // The file on disk, unlike the string form, starts with an XML declaration.
    EXPECT_EQ(ReadFileText(copy).rfind("<?xml version=\"1.0\"?>", 0), 0u);

    // A second editor reading the saved copy must produce exactly the text this one produces after
    // the save. A difference means something is lost or changed on the way through the file.
    TTVCBHeadlessEditor other;
    other.Project()->LoadFromFile(copy);
    EXPECT_EQ(other.Project()->SaveToString(), saved);
  }
}

TEST_F(ProjectTest, FixtureContents)
{
  Project().LoadFromFile(DataPath("functions.ndproj"));
  const TTVCBFunctionFlowchartList& list = *Project().Flowcharts;
  ASSERT_EQ(list.Count(), 4);
  // The active function comes from the file. It is not reset to the main program.
  EXPECT_EQ(list.ActiveIndex, 1);
  EXPECT_EQ(Project().Name, "functions");
  EXPECT_EQ(FormatProjectDate(Project().DateModified), "13.12.2026 12:00:05");
  const TTVCBAlgMemoryManager& sum = *list.GetItem(1)->MemoryManager;
  EXPECT_EQ(sum.GetSignature(), "sum(a, b)");
  EXPECT_EQ(sum.ReturnKind, mrkInteger);
  EXPECT_EQ(sum.ReturnExpression, "a + b");
  auto* call = dynamic_cast<TTVCBProjectObjectCall*>(list.GetItem(0)->Root->Body->GetItem(0));
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(call->GetDisplayText(), "z := sum(x, y)");
  // FlowchartIndex is the function's position in the list, set on the root and on the blocks below
  // it.
  EXPECT_EQ(list.GetItem(2)->Root->FlowchartIndex, 2);
  EXPECT_EQ(list.GetItem(2)->Root->Body->GetItem(0)->FlowchartIndex, 2);

  Project().LoadFromFile(DataPath("every_kind.ndproj"));
  TTVCBFunctionFlowchart& main = *Project().Flowcharts->MainFlowchart();
  std::vector<int> kinds;
  // ForEach hands every block reached from the root to the callback, the root included.
  main.Root->ForEach([&](TTVCBProjectObject* b) { kinds.push_back(b->Kind); });
  // Every kind but "on", which sits in a try-except region that walking does not enter.
  for (int k = 0; k < BlockKindCount; ++k) {
    if (k == pokOn) {
      continue;
    }
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), k), kinds.end()) << BlockKindXmlNames[k];
  }
  auto* section = dynamic_cast<TTVCBProjectObjectSection*>(main.Root->Body->GetItem(0));
  ASSERT_NE(section, nullptr);
  // Root is an owning pointer, so get() gives the raw address that the section's Parent must
  // equal.
  EXPECT_EQ(section->Parent, main.Root.get());
  EXPECT_FALSE(section->Visible);  // the editor hides sections by default
  // LockModifing is read back from the file for the block that follows the section.
  EXPECT_TRUE(main.Root->Body->GetItem(1)->LockModifing);
}

TEST_F(ProjectTest, LoadedBlocksKnowTheirEditorAndFunction)
{
  for (const char* name : {"functions.ndproj", "every_kind.ndproj"}) {
    SCOPED_TRACE(name);
    Project().LoadFromFile(DataPath(name));
    const TTVCBFunctionFlowchartList& list = *Project().Flowcharts;
    std::int64_t blocks = 0;
    for (std::int64_t i = 0; i < list.Count(); ++i) {
      // Every block must point at this fixture's editor and carry the index of the function it
      // belongs to. A block missed while these are set would show up here.
      list.GetItem(i)->Root->ForEach([&](TTVCBProjectObject* block) {
        ++blocks;
        EXPECT_EQ(block->Editor, &Editor) << BlockKindXmlNames[block->Kind];
        EXPECT_EQ(block->FlowchartIndex, i) << BlockKindXmlNames[block->Kind];
      });
    }
    // More than two blocks per function, so a walk that reached only the roots could not pass the
    // loop above without checking anything.
    EXPECT_GT(blocks, 2 * list.Count());
  }
}

// One case: From is replaced by To in functions.ndproj, and the reader must then fail with Message
// and Fault. A null Message means only that the text must mention the date-created element.
struct TLoadErrorCase {
  const char* Name;
  const char* From;
  const char* To;
  const char* Message;
  TProjectFileFault Fault;
  // The line of the element the fault concerns in functions.ndproj; 0 when there is none.
  std::int64_t Line;
};

// What the user sees of a project, to compare before and after a failed load.
std::string Snapshot(const TTVCBAlgorithmProject& p)
{
  // Joins the saved text, file name, modified flag and active index with '|'. A change to the
  // content or to any of these states changes the string.
  return p.SaveToString() + "|" + p.FileName + "|" + (p.Modified ? "modified" : "saved") + "|"
         + std::to_string(p.Flowcharts->ActiveIndex);
}

TEST_F(ProjectTest, ReaderErrorsGiveTheirMessageAndLeaveTheOpenProject)
{
  constexpr auto damaged = TProjectFileFault::pffDamaged;
  const std::string good = ReadFileText(DataPath("functions.ndproj"));
  const TLoadErrorCase cases[] = {
      {"list count 0", "<flowchart-list count=\"4\"", "<flowchart-list count=\"0\"", "Invalid flowchart list size.",
       damaged, 8},
      {"list count missing", "<flowchart-list count=\"4\"", "<flowchart-list", "Invalid flowchart list size.", damaged,
       8},
      {"list count no number", "<flowchart-list count=\"4\"", "<flowchart-list count=\"four\"",
       "Invalid flowchart list size.", damaged, 8},
      {"list count too large", "<flowchart-list count=\"4\"", "<flowchart-list count=\"5\"",
       "Invalid flowchart list size.", damaged, 8},
      {"second id 0", "<flowchart id=\"1\">", "<flowchart id=\"0\">", "Invalid flowchart index.", damaged, 69},
      {"wrong element", "<flowchart id=\"3\">\n", "<function id=\"3\">\n", "Invalid node.", damaged, 116},
      {"one-digit day", "<date-created>02.12.2026", "<date-created>2.12.2026", nullptr, damaged, 2},
      {"missing author", "<author>nodrel</author>", "",
       "Cannot find child node \"author\" in parent \"nodrel-project\".", damaged, 2},
      {"missing const list", "<const-list />", "<const-lost />",
       "Cannot find child node \"const-list\" in parent \"memory-manager\".", damaged, 70},
      {"blank data name", "<data name=\"z\"", "<data name=\" \"", "Invalid data name.", damaged, 10},
      {"array dimension", "dim=\"2\"", "dim=\"11\"", "Invalid array dimension.", damaged, 10},
      {"block list size", "<any-block-list count=\"6\">", "<any-block-list count=\"5\">", "Invalid block list size.",
       damaged, 32},
      {"block type", "<input-block>", "<Input-block>", "Invalid block type name.", damaged, 52},
      {"root element", "<nodrel-project version", "<other-project version",
       "Cannot find child node \"nodrel-project\" in parent \"#document\".", TProjectFileFault::pffNotProject, 0},
  };
  // Every case starts from the same good text of four functions, damaged in one place.
  for (const TLoadErrorCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string text = Replaced(good, c.From, c.To);
    // For these three cases the closing tag is renamed along with the opening one. The file then
    // stays well-formed XML, and the reader fails on the project's structure rather than reporting
    // the file as not XML.
    if (std::string(c.Name) == "block type") {
      text = Replaced(text, "</input-block>", "</Input-block>");
    }
    if (std::string(c.Name) == "root element") {
      text = Replaced(text, "</nodrel-project>", "</other-project>");
    }
    if (std::string(c.Name) == "wrong element") {
      text = Replaced(text, "</flowchart>\n  </flowchart-list>", "</function>\n  </flowchart-list>");
    }
    const std::string path = TempPath("broken.ndproj");
    WriteFile(path, text);
    // The open project is loaded from another fixture, changed and marked modified. Its snapshot
    // can then match neither a blank project nor the broken file, so even a partial overwrite
    // would show.
    Project().LoadFromFile(DataPath("loops.ndproj"));
    Project().Flowcharts->MainFlowchart()->Root->Body->Remove(
        Project().Flowcharts->MainFlowchart()->Root->Body->GetItem(0));
    Project().Modified = true;
    const std::string before = Snapshot(Project());
    // A failed load must also send the editor no change notification.
    const int changes = Editor.ChangeCount;
    try {
      Project().LoadFromFile(path);
      // Reached only when the load did not throw. ADD_FAILURE lets the snapshot checks below still
      // run.
      ADD_FAILURE() << "no error";
    } catch (const ETVCBProjectLoadError& e) {
      if (c.Message != nullptr) {
        EXPECT_STREQ(e.what(), c.Message);
      } else {
        EXPECT_NE(std::string(e.what()).find("date-created"), std::string::npos) << e.what();
      }
      EXPECT_EQ(e.Fault, c.Fault);
      EXPECT_EQ(e.FileName, path);
      // The expected line is that of the faulty element. For the root element case it is 0.
      EXPECT_EQ(e.Line, c.Line);
    }
    EXPECT_EQ(Snapshot(Project()), before);
    EXPECT_EQ(Editor.ChangeCount, changes);
  }
}

TEST_F(ProjectTest, FilesThatAreNoProjectNameTheirFault)
{
  const std::string good = ReadFileText(DataPath("functions.ndproj"));
  // Makes a folder with a project-like name, used below for the folder fault.
  ASSERT_TRUE(QDir(QString::fromStdString(TempPath("folder.ndproj"))).mkpath("."));
  const char pngStart[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10";
  // The explicit length keeps the embedded zero bytes that a C-string constructor would stop at.
  // Subtracting one drops the array's own terminating zero.
  const std::string png(pngStart, sizeof pngStart - 1);
  const struct {
    const char* Name;
    std::string Text;  // written to the file unless the name is a folder or missing
    TProjectFileFault Fault;
    std::int64_t Line;
  } cases[] = {
      {"empty", "", TProjectFileFault::pffEmpty, 0},
      {"blanks only", "  \n\n ", TProjectFileFault::pffEmpty, 0},
      {"picture", png, TProjectFileFault::pffNotXml, 0},
      {"plain text", "name;value\n1;2\n", TProjectFileFault::pffNotXml, 0},
      {"picture with a tag", png + "<b>", TProjectFileFault::pffNotXml, 0},
      {"other program's XML", "<?xml version=\"1.0\"?>\n<svg><g/></svg>\n", TProjectFileFault::pffNotProject, 0},
      {"cut in the header", good.substr(0, good.find("<author>") + 5), TProjectFileFault::pffCutOff, 5},
      {"cut in a block", good.substr(0, good.find("<input-block>") + 20), TProjectFileFault::pffCutOff, 53},
      {"cut before the end", good.substr(0, good.find("</nodrel-project>")), TProjectFileFault::pffCutOff, 136},
      {"cut, with a byte order mark", "\xEF\xBB\xBF" + good.substr(0, good.find("<author>") + 5),
       TProjectFileFault::pffCutOff, 5},
      {"broken in the middle", Replaced(good, "<input-block>", "<input-block <"), TProjectFileFault::pffNotXml, 52},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string path = TempPath("bad.ndproj");
    WriteFile(path, c.Text);
    // The good project is reloaded for every case, so each snapshot is of a loaded project and not
    // of whatever the last case left.
    Project().LoadFromFile(DataPath("loops.ndproj"));
    const std::string before = Snapshot(Project());
    try {
      Project().LoadFromFile(path);
      ADD_FAILURE() << "no error";
    } catch (const ETVCBProjectLoadError& e) {
      EXPECT_EQ(e.Fault, c.Fault) << e.what();
      EXPECT_EQ(e.Line, c.Line) << e.what();
      EXPECT_EQ(e.FileName, path);
    }
    EXPECT_EQ(Snapshot(Project()), before);
  }
  // No file can be read at either path: the first is the folder made above, and the second is
  // never created.
  const std::pair<std::string, TProjectFileFault> places[] = {
      {TempPath("folder.ndproj"), TProjectFileFault::pffFolder},
      {TempPath("nothing-here.ndproj"), TProjectFileFault::pffMissing},
  };
  // No reload here. The project is still the one loaded for the last case above, because failed
  // loads keep it.
  for (const auto& [path, fault] : places) {
    const std::string before = Snapshot(Project());
    try {
      Project().LoadFromFile(path);
      ADD_FAILURE() << "no error";
    } catch (const ETVCBProjectLoadError& e) {
      EXPECT_EQ(e.Fault, fault) << e.what();
      EXPECT_EQ(e.FileName, path);
    }
    EXPECT_EQ(Snapshot(Project()), before);
  }
}

TEST_F(ProjectTest, BrokenXmlIsALoadError)
{
  const std::string path = TempPath("broken.ndproj");
  // The closing tag is cut short, so the text is not well-formed XML.
  WriteFile(path, "<nodrel-project><name>x</nam");
  EXPECT_THROW(Project().LoadFromFile(path), ETVCBProjectLoadError);
  // Nothing was loaded before, so the project must still be the editor's blank one.
  EXPECT_TRUE(IsBlank(Project()));
}

TEST_F(ProjectTest, MissingFileLeavesTheProjectUntouched)
{
  // Name, file name and unmodified state all come from loops.ndproj and must survive the failed
  // load.
  Project().LoadFromFile(DataPath("loops.ndproj"));
  EXPECT_THROW(Project().LoadFromFile(TempPath("nothing-here.ndproj")), ETVCBProjectLoadError);
  EXPECT_EQ(Project().Name, "loops");
  EXPECT_EQ(Project().FileName, DataPath("loops.ndproj"));
  EXPECT_FALSE(Project().Modified);
}

// The text as a hand-in carries it: every line followed by CR LF.
std::string WithCrLf(const std::string& text)
{
  // getline splits on LF only. A CR left at a line's end is removed first, so text already in CR
  // LF is not doubled and applying this twice gives the same text. Every line, the last included,
  // gets CR LF: "a\nb" becomes "a\r\nb\r\n", and "" stays "".
  std::string out;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    out += line + "\r\n";
  }
  return out;
}

TEST_F(ProjectTest, LoadFromStringReadsTheDocumentAsTheFileReaderDoes)
{
  for (const char* name : {"loops.ndproj", "functions.ndproj", "every_kind.ndproj"}) {
    // Multi-line texts carry CR LF, as the editor makes them: a hand-in's line ends then
    // change nothing in them.
    const std::string fixture = TempPath(std::string("crlf-") + name);
    // Loaded from this CR LF copy, the project's multi-line texts hold CR LF, as checked just
    // below.
    WriteFile(fixture, WithCrLf(ReadFileText(DataPath(name))));
    TTVCBHeadlessEditor source;
    source.Project()->LoadFromFile(fixture);
    const std::string text = source.Project()->SaveToString();
    ASSERT_NE(text.find("\r\n"), std::string::npos);
    // The same document in four byte forms. Each must give the same project.
    const struct {
      const char* Name;
      std::string Text;
    } variants[] = {
        {"as SaveToString writes it", text},
        {"with a declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + text},
        {"CR LF", WithCrLf(text)},
        {"CR LF, byte order mark and declaration", "\xEF\xBB\xBF" + WithCrLf("<?xml version=\"1.0\"?>\n" + text)},
    };
    for (const auto& v : variants) {
      SCOPED_TRACE(std::string(name) + ", " + v.Name);
      // A name and clean state are set before each load. This shows that LoadFromString keeps
      // FileName and marks the project modified, since the text has no file of its own.
      Project().FileName = "/somewhere/own.ndproj";
      Project().Modified = false;
      ASSERT_NO_THROW(Project().LoadFromString(v.Text, "hand-in"));
      // Whatever the declaration, byte order mark or line ends, the result must save to the
      // source's text.
      EXPECT_EQ(Project().SaveToString(), text);
      EXPECT_EQ(Project().FileName, "/somewhere/own.ndproj");
      EXPECT_TRUE(Project().Modified);
      EXPECT_EQ(Project().Flowcharts->ActiveIndex, source.Project()->Flowcharts->ActiveIndex);
      Project().Flowcharts->MainFlowchart()->Root->ForEach(
          [&](TTVCBProjectObject* block) { EXPECT_EQ(block->Editor, &Editor) << BlockKindXmlNames[block->Kind]; });

      // The file reader makes the same project of the same bytes.
      const std::string path = TempPath("same.ndproj");
      // The same bytes written as a file must give the same project through the file reader.
      WriteFile(path, v.Text);
      TTVCBHeadlessEditor fromFile;
      fromFile.Project()->LoadFromFile(path);
      EXPECT_EQ(fromFile.Project()->SaveToString(), text);
    }
  }
}

TEST_F(ProjectTest, LoadFromStringRefusesWhatTheFileReaderRefusesAndKeepsTheProject)
{
  const std::string good = ReadFileText(DataPath("functions.ndproj"));
  const struct {
    const char* Name;
    std::string Text;
    TProjectFileFault Fault;
    std::int64_t Line;
  } cases[] = {
      {"empty", "", TProjectFileFault::pffEmpty, 0},
      {"blanks only", " \r\n\r\n", TProjectFileFault::pffEmpty, 0},
      {"plain text", "name;value\r\n1;2\r\n", TProjectFileFault::pffNotXml, 0},
      {"other program's XML", "<svg><g/></svg>", TProjectFileFault::pffNotProject, 0},
      {"cut in a block", good.substr(0, good.find("<input-block>") + 20), TProjectFileFault::pffCutOff, 53},
      {"cut, CR LF", WithCrLf(good.substr(0, good.find("<input-block>") + 20)), TProjectFileFault::pffCutOff, 53},
      {"broken in the middle, CR LF", WithCrLf(Replaced(good, "<input-block>", "<input-block <")),
       TProjectFileFault::pffNotXml, 52},
      {"damaged list", Replaced(good, "<flowchart-list count=\"4\"", "<flowchart-list count=\"5\""),
       TProjectFileFault::pffDamaged, 8},
      {"damaged list, CR LF", WithCrLf(Replaced(good, "<flowchart-list count=\"4\"", "<flowchart-list count=\"5\"")),
       TProjectFileFault::pffDamaged, 8},
      {"missing author", Replaced(good, "<author>nodrel</author>", ""), TProjectFileFault::pffDamaged, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // As in the file test: a loaded, changed and modified project whose snapshot any partial load
    // would alter.
    Project().LoadFromFile(DataPath("loops.ndproj"));
    Project().Flowcharts->MainFlowchart()->Root->Body->Remove(
        Project().Flowcharts->MainFlowchart()->Root->Body->GetItem(0));
    Project().Modified = true;
    const std::string before = Snapshot(Project());
    const int changes = Editor.ChangeCount;

    // The file reader's message for this text is recorded first, so the string reader can be held
    // to the same wording.
    const std::string path = TempPath("refused.ndproj");
    WriteFile(path, c.Text);
    std::string fileMessage;
    try {
      Project().LoadFromFile(path);
      ADD_FAILURE() << "the file loaded";
    } catch (const ETVCBProjectLoadError& e) {
      fileMessage = e.what();
    }
    // Fault and line must match the case. The reported file name is the label passed in, not a
    // path.
    try {
      Project().LoadFromString(c.Text, "hand-in 7");
      ADD_FAILURE() << "the text loaded";
    } catch (const ETVCBProjectLoadError& e) {
      EXPECT_EQ(e.Fault, c.Fault) << e.what();
      EXPECT_EQ(e.Line, c.Line) << e.what();
      EXPECT_EQ(e.FileName, "hand-in 7");
      EXPECT_EQ(e.what(), fileMessage);
    }
    // Two failed loads, from the file and from the text, and the project and change count are
    // still as before.
    EXPECT_EQ(Snapshot(Project()), before);
    EXPECT_EQ(Editor.ChangeCount, changes);
  }
}

TEST_F(ProjectTest, ActiveIndexIsReadLeniently)
{
  const std::string good = ReadFileText(DataPath("functions.ndproj"));
  // A negative or non-numeric value is read as 0. The value 5 is kept although the file has only
  // four functions, and in every case the editor still returns the main program as active.
  const std::pair<const char*, std::int64_t> cases[] = {{"active=\"-3\"", 0}, {"active=\"x\"", 0}, {"active=\"5\"", 5}};
  for (const auto& [attribute, index] : cases) {
    const std::string path = TempPath("active.ndproj");
    WriteFile(path, Replaced(good, "active=\"1\"", attribute));
    Project().LoadFromFile(path);
    EXPECT_EQ(Project().Flowcharts->ActiveIndex, index) << attribute;
    EXPECT_EQ(Editor.GetActiveFlowchart(), Project().Flowcharts->MainFlowchart()) << attribute;
  }
  // A version other than ours loads like any other.
  const std::string path = TempPath("version.ndproj");
  WriteFile(path, Replaced(good, "version=\"1.2.0\"", "version=\"9.9\""));
  EXPECT_NO_THROW(Project().LoadFromFile(path));
}

TEST_F(ProjectTest, SaveNamesAnUnnamedProjectAndStampsTheDate)
{
  // A fresh project has no name, so saving takes the file's base name, "loops".
  const std::string path = TempPath("loops.ndproj");
  Project().SaveToFile(path);
  EXPECT_EQ(Project().Name, "loops");
  const std::string text = ReadFileText(path);
  // Saving stamps DateModified and writes it formatted into the date-modified element.
  EXPECT_NE(text.find("<date-modified>" + FormatProjectDate(Project().DateModified) + "</date-modified>"),
            std::string::npos);
  Project().SetName("mine");
  // An explicitly set name is kept by the save.
  Project().SaveToFile(TempPath("other.name.ndproj"));
  EXPECT_EQ(Project().Name, "mine");
  // With the name cleared, only the last extension is dropped from "other.name.ndproj", giving
  // "other.name".
  Project().SetName("");
  Project().SaveToFile(TempPath("other.name.ndproj"));
  EXPECT_EQ(Project().Name, "other.name");
}

// Whatever the reader accepts can be saved again: a control character that a project file
// cannot keep, raw or as a character reference, in any text or text attribute, is read as
// U+FFFD and counted, and the project then saves and reads back unchanged.
TEST_F(ProjectTest, ControlCharactersInEveryTextAreReplacedSoTheProjectSavesAgain)
{
  const std::string marker = "@ctl@";
  pugi::xml_document document;
  // Parsed with the model's own parse flags.
  ASSERT_TRUE(document.load_string(ReadFileText(DataPath("every_kind.ndproj")).c_str(), ModelXml::ParseFlags));
  // Every text of the user's: the texts of the elements (not the numbers and flags: dates, the
  // values of declarations, a section's requirements and points) and the names in attributes.
  int fields = 0;
  // pugixml's tree walker calls for_each once for every node below the document. Fields counts
  // each place that got the marker.
  struct TWalker : pugi::xml_tree_walker {
    std::string Marker;
    int* Fields;
    bool for_each(pugi::xml_node& node) override
    {
      const std::string parent = node.parent().name();
      const std::string list = node.parent().parent().name();
      // Text under date-* and data elements, and items of the two final-* string arrays, are left
      // alone.
      const bool number = parent.starts_with("date-") || parent == "data" || list == "final-points-string-array"
                          || list == "final-requires-string-array";
      // A text node's marker goes in front of its value.
      if (node.type() == pugi::node_pcdata && !number) {
        node.set_value((Marker + node.value()).c_str());
        ++*Fields;
      }
      // A name or font-name attribute's marker goes after its value.
      for (const char* name : {"name", "font-name"})
        if (pugi::xml_attribute a = node.attribute(name)) {
          a.set_value((std::string(a.value()) + Marker).c_str());
          ++*Fields;
        }
      return true;
    }
  } walker;
  walker.Marker = marker;
  walker.Fields = &fields;
  document.traverse(walker);
  ASSERT_GT(fields, 40) << "every kind of block, the header and the declarations";
  std::ostringstream out;
  document.save(out, "  ");
  std::string text = out.str();
  // Half of them raw, half as character references, of several control characters.
  const char* const stand[] = {"\x01", "&#31;", "\x0B", "&#x1B;", "\x7", "&#12;"};
  int replaced = 0;
  // Searching again from the same position is enough, because no replacement contains the marker.
  for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at)) {
    text.replace(at, marker.size(), stand[replaced % std::size(stand)]);
    ++replaced;
  }
  // Every marked place received exactly one control character.
  ASSERT_EQ(replaced, fields);

  ASSERT_NO_THROW(Project().LoadFromString(text, "hand-in"));
  // One replacement is counted for each control character, whether it was raw or a reference.
  EXPECT_EQ(Project().ReplacedCharacters, fields);
  const std::string saved = Project().SaveToString();
  ASSERT_FALSE(saved.empty()) << "what was read can be saved";
  std::size_t kept = 0;
  // Counts the UTF-8 bytes of U+FFFD in the saved text. There must be one for each field.
  for (std::size_t at = saved.find("\xEF\xBF\xBD"); at != std::string::npos; at = saved.find("\xEF\xBF\xBD", at + 1))
    ++kept;
  EXPECT_EQ(kept, static_cast<std::size_t>(fields)) << "each text keeps its sign where the character stood";
  const std::string path = TempPath("replaced.ndproj");
  ASSERT_NO_THROW(Project().SaveToFile(path));

  TTVCBHeadlessEditor other;
  ASSERT_NO_THROW(other.Project()->LoadFromFile(path));
  // The file written after the repair holds no such characters, so reading it replaces nothing.
  EXPECT_EQ(other.Project()->ReplacedCharacters, 0);
  EXPECT_EQ(other.Project()->SaveToString(), Project().SaveToString());
  // A new project has nothing replaced.
  Project().Reset();
  EXPECT_EQ(Project().ReplacedCharacters, 0);
}

// Text the writer refuses (characters XML cannot hold, bytes that are no UTF-8) is read as
// U+FFFD, one for each such character, wherever the writer checks it: the project then saves and
// reads back unchanged. Text the writer accepts, U+FFFD itself included, comes back byte for byte.
TEST_F(ProjectTest, WhatTheWriterRefusesIsReadAsReplacementCharactersAndSavesAgain)
{
  const std::string marker = "@mark@";
  {
    // The marker is put in five places: name, description, an assignment's expression, the block's
    // font name, and a string variable's initial value.
    Project().SetName("N" + marker);
    Project().SetDescription(marker + "D");
    auto block = std::make_unique<TTVCBProjectObjectAssign>("x := '" + marker + "'");
    block->Font.Name = "F" + marker;
    Project().Flowcharts->MainFlowchart()->MemoryManager->Variables.Add(
        new TTVCBAlgMemoryVar("s", mvkString, TVariant::String(""), TVariant::String(marker)));
    Project().Flowcharts->MainFlowchart()->Root->Body->Add(std::move(block));
  }
  // The clean text into which every case places its input.
  const std::string original = Project().SaveToString();
  ASSERT_FALSE(original.empty());
  const std::string fffd = "\xEF\xBF\xBD";
  // Each input stands in five places: the name, the description, an expression, a font name
  // and a declared value. A declared value is element text, where a carriage return is refused.
  const struct {
    const char* Name;
    std::string Input, Read, Value;
    int Replaced;
  } cases[] = {
      {"surrogate reference", "a&#xD800;b", "a" + fffd + "b", "a" + fffd + "b", 5},
      {"U+FFFE reference", "&#xFFFE;", fffd, fffd, 5},
      {"U+FFFF references", "&#xFFFF;&#xfffe;", fffd + fffd, fffd + fffd, 10},
      {"reference beyond U+10FFFF", "&#x11FFFF;z", fffd + "z", fffd + "z", 5},
      {"raw U+FFFE", "\xEF\xBF\xBE", fffd, fffd, 5},
      {"byte FF", "\xFF", fffd, fffd, 5},
      {"overlong NUL", "\xC0\x80", fffd, fffd, 5},
      {"encoded surrogate", "\xED\xA0\x80", fffd, fffd, 5},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", fffd, fffd, 5},
      {"cut short, then a letter", "\xE2\x82q", fffd + "q", fffd + "q", 5},
      {"control character", "&#1;", fffd, fffd, 5},
      {"carriage return", "a&#13;b", "a\rb", "a" + fffd + "b", 1},
      {"2-, 3- and 4-byte characters and U+FFFD", "\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E" + fffd,
       "\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E" + fffd, "\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E" + fffd, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string text = original;
    // Searching resumes after the inserted input, so each case changes exactly the five marked
    // places.
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + c.Input.size()))
      text.replace(at, marker.size(), c.Input);
    const std::string path = TempPath("spoiled.ndproj");
    WriteFile(path, text);

    TTVCBHeadlessEditor first;
    ASSERT_NO_THROW(first.Project()->LoadFromFile(path));
    EXPECT_EQ(first.Project()->ReplacedCharacters, c.Replaced);
    TTVCBProjectObject* block = first.Project()->Flowcharts->MainFlowchart()->Root->Body->GetItem(0);
    // Read back in the same order as the expected list below.
    const std::vector<std::string> read = {
        first.Project()->Name, first.Project()->Description, static_cast<TTVCBProjectObjectAssign*>(block)->Expression,
        block->Font.Name,
        first.Project()->Flowcharts->MainFlowchart()->MemoryManager->Variables.GetItem(0)->InitialValue.AsString()};
    EXPECT_EQ(read,
              (std::vector<std::string>{"N" + c.Read, c.Read + "D", "x := '" + c.Read + "'", "F" + c.Read, c.Value}));

    const std::string saved = TempPath("saved.ndproj");
    // After loading, everything must be writable, and a second reading must find nothing more to
    // replace.
    ASSERT_NO_THROW(first.Project()->SaveToFile(saved)) << "what was read can be saved";
    TTVCBHeadlessEditor second;
    ASSERT_NO_THROW(second.Project()->LoadFromFile(saved));
    EXPECT_EQ(second.Project()->ReplacedCharacters, 0);
    EXPECT_EQ(second.Project()->SaveToString(), first.Project()->SaveToString());
  }
}

TEST_F(ProjectTest, FailedSaveChangesNothing)
{
  const std::string path = TempPath("keep.ndproj");
  // The file whose bytes every failed save below must leave untouched.
  Project().SaveToFile(path);
  const std::string before = ReadFileText(path);

  struct TCase {
    const char* Name;
    std::function<void(TTVCBAlgorithmProject&)> Spoil;
    std::string Target;
  };
  // "no folder" targets a path whose folders do not exist. The other cases make the project itself
  // unwritable and aim at the existing file. The array case adds 10000001 elements, one over what
  // AddArrays(9, 1000000) reaches.
  const TCase cases[] = {
      {"no folder", [](TTVCBAlgorithmProject&) {}, TempPath("missing/dir/x.ndproj")},
      {"control character",
       [](TTVCBAlgorithmProject& p) {
         p.Flowcharts->MainFlowchart()->Root->Body->Add(new TTVCBProjectObjectAssign("a\x01"));
       },
       path},
      {"too many texts",
       [](TTVCBAlgorithmProject& p) {
         auto* input = new TTVCBProjectObjectInput();
         input->Variables.assign(1001, "v");
         p.Flowcharts->MainFlowchart()->Root->Body->Add(input);
       },
       path},
      {"variable without name",
       [](TTVCBAlgorithmProject& p) {
         p.Flowcharts->MainFlowchart()->MemoryManager->Variables.Add(
             new TTVCBAlgMemoryVar("  ", mvkInteger, TVariant(0L), TVariant(0L)));
       },
       path},
      {"arrays over the project's total", [](TTVCBAlgorithmProject& p) { AddArrays(p, 10, 1); }, path},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Every case starts from reset functions, an empty name and the existing file as FileName.
    Project().Flowcharts->Reset();
    Project().Name = "";
    Project().FileName = path;
    c.Spoil(Project());
    Project().Modified = true;
    // A failed save must not stamp the date, clear Modified, change FileName or name the project.
    const QDateTime stamped = Project().DateModified;
    EXPECT_THROW(Project().SaveToFile(c.Target), ETVCBProjectSaveError);
    EXPECT_EQ(Project().DateModified, stamped);
    EXPECT_TRUE(Project().Modified);
    EXPECT_EQ(Project().FileName, path);
    EXPECT_EQ(Project().Name, "");
    EXPECT_EQ(ReadFileText(path), before);
    // Only a project that cannot be written gives an empty SaveToString. The no-folder project is
    // itself fine, so its string form is not checked.
    if (std::string(c.Name) != "no folder") {
      EXPECT_EQ(Project().SaveToString(), "");
    }
  }
}

// A disk that fills during the save: the buffered end of the new text never reaches the file,
// and the previous file stays as it was instead of being replaced by the part that did.
TEST_F(ProjectTest, ASaveCutShortByAFullDiskKeepsThePreviousFile)
{
  const std::string path = TempPath("keep.ndproj");
  Project().SaveToFile(path);
  const std::string before = ReadFileText(path);
  // Forty more blocks push the text past 2048 bytes, well beyond the limit of the old size plus
  // 100 bytes set below.
  for (int k = 0; k < 40; ++k) {
    Project().Flowcharts->MainFlowchart()->Root->Body->Add(new TTVCBProjectObjectAssign("x := " + std::to_string(k)));
  }
  Project().Modified = true;
  ASSERT_GT(Project().SaveToString().size(), 2048u);
  {
    // The size limit holds only inside this block, and the later reads run without it.
    const NodrelTest::TFileSizeLimit full(before.size() + 100);
    ASSERT_TRUE(full.Set());
    EXPECT_THROW(Project().SaveToFile(path), ETVCBProjectSaveError);
  }
  EXPECT_TRUE(Project().Modified);
  EXPECT_EQ(ReadFileText(path), before);
  // The folder holds only the original file: no partial or temporary file is left behind.
  EXPECT_EQ(QDir(Temp.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.ndproj")});
}

TEST_F(ProjectTest, AProjectOverTheArrayTotalIsNeverWrittenWithTheReadersReason)
{
  // Exactly the total saves; one element more would make a file that could not be opened.
  const std::string path = TempPath("arrays.ndproj");
  // 9 × 1000000 + 1000000 = 10000000 elements, which must save.
  AddArrays(Project(), 9, 1000000);
  Project().SaveToFile(path);
  const std::string before = ReadFileText(path);
  // One more element, 10000001 in all.
  Project().Flowcharts->GetItem(1)->MemoryManager->Parameters.Add(
      new TTVCBAlgMemoryVar("one", mvkArrayOfChar, TTVCBAlgMemoryVar::NewArray(1, 1, TVariant("")), TVariant("")));
  try {
    Project().SaveToFile(path);
    FAIL() << "saved";
  } catch (const ETVCBProjectSaveError& failure) {
    // The failure names the fault and the target path, and the file from the first save stays as
    // it was.
    EXPECT_EQ(failure.Fault, TProjectFileFault::pffUnstorable);
    EXPECT_STREQ(failure.what(), "Too many array elements in the project.");
    EXPECT_EQ(failure.FileName, path);
  }
  EXPECT_EQ(ReadFileText(path), before);
}

TEST_F(ProjectTest, SettersTrimAndReportChanges)
{
  Project().Modified = false;
  int changes = Editor.ChangeCount;
  // The stored text is trimmed of surrounding blanks and tabs, and the project becomes modified.
  Project().SetName("  demo\t");
  EXPECT_EQ(Project().Name, "demo");
  EXPECT_TRUE(Project().Modified);
  EXPECT_EQ(Editor.ChangeCount, changes + 1);
  Project().SetName("  demo\t");  // differs from the stored text again
  EXPECT_EQ(Editor.ChangeCount, changes + 2);
  // Equal to the stored text, so no change is reported.
  Project().SetName("demo");
  EXPECT_EQ(Editor.ChangeCount, changes + 2);
  Project().SetAuthor(" Ala ");
  // Line ends are trimmed like blanks.
  Project().SetDescription("\r\nopis\r\n");
  EXPECT_EQ(Project().Author, "Ala");
  EXPECT_EQ(Project().Description, "opis");
}

TEST_F(ProjectTest, AuthorComesFromTheEnvironment)
{
  // USERNAME wins while both variables are set.
  const NodrelTest::TScopedEnvironmentVariable userName("USERNAME", "ala");
  const NodrelTest::TScopedEnvironmentVariable user("USER", "ola");
  EXPECT_EQ(DefaultAuthor(), "ala");
  // Without USERNAME, the author comes from USER.
  qunsetenv("USERNAME");
  EXPECT_EQ(DefaultAuthor(), "ola");
  // Reset takes the author from DefaultAuthor.
  Project().Reset();
  EXPECT_EQ(Project().Author, "ola");
}

TEST_F(ProjectTest, IdentifierRules)
{
  // Scope set-up: main has variable sum and constant N, and function calc at index 1 has parameter
  // p and variable v.
  TTVCBFunctionFlowchartList& list = *Project().Flowcharts;
  list.MainFlowchart()->MemoryManager->Variables.Add(
      new TTVCBAlgMemoryVar("sum", mvkInteger, TVariant(0L), TVariant(0L)));
  list.MainFlowchart()->MemoryManager->Constants.Add(
      new TTVCBAlgMemoryVar("N", mvkInteger, TVariant(5L), TVariant(5L)));
  TTVCBFunctionFlowchart* f = list.AddNew();
  f->MemoryManager->Name = "calc";
  f->MemoryManager->Parameters.Add(new TTVCBAlgMemoryVar("p", mvkInteger, TVariant(0L), TVariant(0L)));
  f->MemoryManager->Variables.Add(new TTVCBAlgMemoryVar("v", mvkInteger, TVariant(0L), TVariant(0L)));

  const struct {
    const char* Name;
    std::int64_t Function;
    bool Valid;
  } cases[] = {
      {"x1", 0, true},         {"_x", 0, true},     {"1x", 0, false},  {"x y", 0, false}, {"begin", 0, false},
      {"BEGIN", 0, false},     {"Main", 0, false},  {"", 0, false},    {" x", 0, false},  {"x ", 0, false},
      {"zmienną", 0, false},   {"on", 0, false},    {"Sum", 0, false}, {"n", 1, false},   {"CALC", 0, false},
      {"p", 1, false},         {"p", 0, true},      {"V", 1, false},   {"v", 2, true},    {"v", -1, true},
      {"threadvar", 0, false}, {"result", 0, true},
  };
  // The second number picks the function whose scope is checked. Names clash without regard to
  // case, with main's names (Sum), function names (Main, CALC) and the function's own names (V in
  // function 1). Main's constant also clashes inside function 1 (n). A parameter clashes only in
  // its own function: p is rejected in function 1 but accepted in function 0.
  for (const auto& c : cases) {
    EXPECT_EQ(Project().IsValidIdentifier(c.Name, c.Function), c.Valid) << "'" << c.Name << "' in " << c.Function;
  }
  // The reserved word list holds 75 entries.
  EXPECT_EQ(IdentifierReservedWords.size(), 75u);
}

}  // namespace

/*
 * Checks how flowchart blocks are written to XML and read back. MakeRootWithEveryKind builds a
 * root whose body holds every block kind, with data, styles and locks set. SaveRoot writes a root
 * through pugixml and returns its text. LoadRoot parses text, drops whitespace in lists and
 * rebuilds a root from its main-block element. The tests compare the saved text after a round
 * trip, look for exact element names, feed in malformed input and check each fixed error message,
 * and pin down how lenient fields and repeated style texts are read.
 */
#include "ModelTestUtil.h"

#include "expr/MemoryXml.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/BreakBlock.h"
#include "flowchart/model/BreakpointBlock.h"
#include "flowchart/model/CallBlock.h"
#include "flowchart/model/CommentBlock.h"
#include "flowchart/model/ContinueBlock.h"
#include "flowchart/model/ForBlock.h"
#include "flowchart/model/IfBlock.h"
#include "flowchart/model/InputBlock.h"
#include "flowchart/model/ModelXml.h"
#include "flowchart/model/OnBlock.h"
#include "flowchart/model/OutputBlock.h"
#include "flowchart/model/RaiseBlock.h"
#include "flowchart/model/RepeatBlock.h"
#include "flowchart/model/SectionBlock.h"
#include "flowchart/model/StartStopBlock.h"
#include "flowchart/model/TryExceptBlock.h"
#include "flowchart/model/TryFinallyBlock.h"
#include "flowchart/model/WhileBlock.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Adds the block to the list and returns a typed pointer, so the caller can keep filling in fields
// after the list holds the block; the pointer is taken before the move empties the unique_ptr.
template <class T>
T* AddTo(TTVCBProjectObjects& list, std::unique_ptr<T> block)
{
  T* raw = block.get();
  list.Add(std::move(block));
  return raw;
}

// A root holding one block of every kind with data, styles and locks that differ from the
// defaults, nested lists included.
std::unique_ptr<TTVCBProjectObjectStartStop> MakeRootWithEveryKind()
{
  auto root = std::make_unique<TTVCBProjectObjectStartStop>();
  TTVCBProjectObjects& body = *root->Body;

  // The expression holds a CR LF and the characters <, & and >, so the round trip also covers
  // escaping and line breaks in element text.
  auto* assign = AddTo(body, std::make_unique<TTVCBProjectObjectAssign>("a := 1\r\nb := 'x<&>'"));
  assign->SetLockDeleting(true);
  // Pen, brush and font differ from the main-block style expected in ElementNamesAndOrderAreExact,
  // so a reader that fell back to that style would change the saved text.
  assign->Pen = TTVCBPen{0x010203, 2.5f, 3};
  assign->Brush = TTVCBBrush{0xFF0000, 128};
  assign->Font = TTVCBFont{"DejaVu Sans", 12, 0x00FF00, {fsBold, fsStrikeOut}};
  // A disabled breakpoint that is locked against modifying; it is expected to save as <enabled
  // value="0" />.
  AddTo(body, std::make_unique<TTVCBProjectObjectBreakpoint>(false))->SetLockModifing(true);
  AddTo(body, std::make_unique<TTVCBProjectObjectCall>("f(a, b)", "x"));
  AddTo(body, std::make_unique<TTVCBProjectObjectComment>("line 1\r\n  line 2\r\n"));
  // The section is built with the original root as its parent; the round-trip test expects the
  // loaded copy to point at the loaded root instead.
  auto* section = AddTo(body, std::make_unique<TTVCBProjectObjectSection>(root.get()));
  section->Name = "Part A";
  section->InitInstructions = "x := 1\r\ny := 2";
  // Three parallel arrays of two entries each, each expected to save with length="2".
  section->FinalConditions = {"x = 1", "y > 0"};
  section->FinalRequires = {"1", "0"};
  section->FinalPoints = {"5", "-7"};

  auto* ifBlock = AddTo(body, std::make_unique<TTVCBProjectObjectIf>());
  ifBlock->Condition = "x > 0";
  auto* input = AddTo(*ifBlock->TrueBody, std::make_unique<TTVCBProjectObjectInput>());
  input->Variables = {"a", "b"};
  auto* output = AddTo(*ifBlock->ElseBody, std::make_unique<TTVCBProjectObjectOutput>());
  // The backslash is doubled only for C++, so the saved format text is x=%d%\n with a literal
  // backslash.
  output->Format = "x=%d%\\n";
  output->Expressions = {"x"};

  auto* loop = AddTo(body, std::make_unique<TTVCBProjectObjectWhile>());
  loop->Condition = "i < 10";
  auto* repeat = AddTo(*loop->Body, std::make_unique<TTVCBProjectObjectRepeat>());
  repeat->UntilCondition = "j = 0";
  // A downward for loop nested three levels deep, with continue and break in its body, covers
  // block lists inside block lists.
  auto* counting = AddTo(*repeat->Body, std::make_unique<TTVCBProjectObjectFor>());
  counting->Iterator = "k";
  counting->RangeFrom = "10";
  counting->RangeTo = "1";
  counting->IsDownTo = true;
  AddTo(*counting->Body, std::make_unique<TTVCBProjectObjectContinue>());
  AddTo(*counting->Body, std::make_unique<TTVCBProjectObjectBreak>());

  auto* raise = AddTo(body, std::make_unique<TTVCBProjectObjectRaise>());
  raise->ExceptionName = "EMine";
  // The empty second parameter checks that an empty element still counts toward the array length.
  raise->Parameters = {"p1", ""};
  auto* tryFinally = AddTo(body, std::make_unique<TTVCBProjectObjectTryFinally>());
  AddTo(*tryFinally->TryRegion, std::make_unique<TTVCBProjectObjectAssign>("t := 1"));
  AddTo(*tryFinally->FinallyRegion, std::make_unique<TTVCBProjectObjectAssign>("f := 1"));
  auto* tryExcept = AddTo(body, std::make_unique<TTVCBProjectObjectTryExcept>());
  AddTo(*tryExcept->TryRegion, std::make_unique<TTVCBProjectObjectAssign>("t := 2"));
  AddTo(*tryExcept->TryRegion, std::make_unique<TTVCBProjectObjectAssign>("t := 3"));
  auto* on = AddTo(*tryExcept->ExceptRegion, std::make_unique<TTVCBProjectObjectOn>());
  on->ExceptionAlias = "err";
  // A comment of a single blank is whitespace-only text; the round-trip test checks that it
  // survives.
  AddTo(*on->Body, std::make_unique<TTVCBProjectObjectComment>(" "));
  return root;
}

// Writes the root into a fresh document and returns the text XmlText gives for it, which is the
// form every comparison in this file uses.
std::string SaveRoot(const TTVCBProjectObjectStartStop& root)
{
  pugi::xml_document doc;
  root.SaveToXML(doc);
  return XmlText(doc);
}

std::unique_ptr<TTVCBProjectObjectStartStop> LoadRoot(const std::string& text)
{
  pugi::xml_document doc;
  // Parses with the model's own flags; a failed parse throws its pugixml description as a
  // runtime_error, so parse faults and reader faults reach callers the same way.
  const pugi::xml_parse_result parsed = doc.load_string(text.c_str(), ModelXml::ParseFlags);
  if (!parsed) {
    throw std::runtime_error(parsed.description());
  }
  auto root = std::make_unique<TTVCBProjectObjectStartStop>();
  // Drops whitespace text in block lists before reading, so indentation is not read as items;
  // EmptyListAndDataOnlyDefaults shows an indented empty list loading as empty.
  ModelXml::DropListWhitespace(doc);
  root->LoadFromXML(FindChildNode(doc, "main-block"));
  return root;
}

TEST(BlockXml, EveryKindRoundTripsWithStylesAndLocks)
{
  const auto root = MakeRootWithEveryKind();
  const std::string saved = SaveRoot(*root);
  // Save, load and save again: equal text means every field that was written was read back
  // unchanged.
  const auto loaded = LoadRoot(saved);
  EXPECT_EQ(SaveRoot(*loaded), saved);

  // The text comparison covers the data; check a few things the text cannot show.
  const TTVCBProjectObjects& body = *loaded->Body;
  ASSERT_EQ(body.Count(), 10);
  // The ten kinds in the order MakeRootWithEveryKind added them to the top body; blocks in nested
  // lists are not counted here.
  for (std::size_t i = 0; i < 10; ++i) {
    const TTVCBProjectObjectKind expected[] = {pokAssign, pokBreakpoint, pokCall,  pokComment,    pokSection,
                                               pokIf,     pokWhile,      pokRaise, pokTryFinally, pokTryExcept};
    EXPECT_EQ(body.GetItem(static_cast<std::int64_t>(i))->Kind, expected[i]);
  }
  auto* assign = dynamic_cast<TTVCBProjectObjectAssign*>(body.GetItem(0));
  ASSERT_NE(assign, nullptr);
  EXPECT_EQ(assign->Expression, "a := 1\r\nb := 'x<&>'");
  EXPECT_TRUE(assign->LockDeleting);
  EXPECT_EQ(assign->Font, (TTVCBFont{"DejaVu Sans", 12, 0x00FF00, {fsBold, fsStrikeOut}}));
  auto* section = dynamic_cast<TTVCBProjectObjectSection*>(body.GetItem(4));
  ASSERT_NE(section, nullptr);
  // The loaded section's parent is the new root, not the root it was saved from.
  EXPECT_EQ(section->Parent, loaded.get());
  EXPECT_EQ(section->FinalPoints, (std::vector<std::string>{"5", "-7"}));
  auto* comment = dynamic_cast<TTVCBProjectObjectComment*>(body.GetItem(3));
  EXPECT_EQ(comment->Text, "line 1\r\n  line 2\r\n");
  auto* loop = dynamic_cast<TTVCBProjectObjectWhile*>(body.GetItem(6));
  auto* repeat = dynamic_cast<TTVCBProjectObjectRepeat*>(loop->Body->GetItem(0));
  auto* counting = dynamic_cast<TTVCBProjectObjectFor*>(repeat->Body->GetItem(0));
  ASSERT_NE(counting, nullptr);
  EXPECT_TRUE(counting->IsDownTo);
  EXPECT_NE(dynamic_cast<TTVCBProjectObjectContinue*>(counting->Body->GetItem(0)), nullptr);
  EXPECT_NE(dynamic_cast<TTVCBProjectObjectBreak*>(counting->Body->GetItem(1)), nullptr);
  auto* tryExcept = dynamic_cast<TTVCBProjectObjectTryExcept*>(body.GetItem(9));
  auto* on = dynamic_cast<TTVCBProjectObjectOn*>(tryExcept->ExceptRegion->GetItem(0));
  ASSERT_NE(on, nullptr);
  EXPECT_EQ(on->ExceptionAlias, "err");
  // A comment of a single blank survives as the element's only text.
  EXPECT_EQ(dynamic_cast<TTVCBProjectObjectComment*>(on->Body->GetItem(0))->Text, " ");
}

TEST(BlockXml, ElementNamesAndOrderAreExact)
{
  const auto root = MakeRootWithEveryKind();
  const std::string saved = SaveRoot(*root);
  // Each piece must appear somewhere in the saved text. The main-block piece fixes the style of an
  // unstyled root: pen $003A3A3A width 1, brush $00EEEEEE alpha 255, font default size 10 in
  // clBlack. A color with a name is written as that name, so the brush 0xFF0000 saves as clBlue
  // and the font 0x00FF00 as clLime, while the pen 0x010203 saves as $00010203. The call piece
  // includes the newline and indent, so it also fixes that assign-to comes right after
  // name-and-params.
  for (const char* piece : {
           "<main-block lock-deleting=\"false\" lock-modifing=\"false\" pen-color=\"$003A3A3A\" "
           "pen-width=\"1\" pen-pattern=\"0\" brush-color=\"$00EEEEEE\" brush-alpha=\"255\" "
           "font-name=\"default\" font-size=\"10\" font-color=\"clBlack\" font-styles=\"\">",
           "<any-block-list count=\"10\">",
           "<assign-block lock-deleting=\"true\" lock-modifing=\"false\" pen-color=\"$00010203\" "
           "pen-width=\"2.5\" pen-pattern=\"3\" brush-color=\"clBlue\" brush-alpha=\"128\" "
           "font-name=\"DejaVu Sans\" font-size=\"12\" font-color=\"clLime\" "
           "font-styles=\"fsBold,fsStrikeOut\">",
           "<enabled value=\"0\" />",
           "<name-and-params>f(a, b)</name-and-params>\n      <assign-to>x</assign-to>",
           "<name>Part A</name>",
           "<final-conditions-string-array length=\"2\">",
           "<final-requires-string-array length=\"2\">",
           "<final-points-string-array length=\"2\">",
           "<condition>x &gt; 0</condition>",
           "<if-true-block-list count=\"1\">",
           "<if-else-block-list count=\"1\">",
           "<variable-string-array length=\"2\">",
           "<format>x=%d%\\n</format>",
           "<while-block-list count=\"1\">",
           "<until-condition>j = 0</until-condition>",
           "<iterator>k</iterator>",
           "<range-from>10</range-from>",
           "<range-to>1</range-to>",
           "<is-down-to value=\"1\" />",
           "<for-block-list count=\"2\">",
           "<exception-name>EMine</exception-name>",
           "<parameter-string-array length=\"2\">",
           "<try-region-block-list count=\"1\">",
           "<finally-region-block-list count=\"1\">",
           "<except-region-block-list count=\"1\">",
           "<exception-alias>err</exception-alias>",
           "<on-block-list count=\"1\">",
       }) {
    // On failure the whole saved text is printed, to show what was written instead.
    EXPECT_NE(saved.find(piece), std::string::npos) << piece << "\n" << saved;
  }
}

TEST(BlockXml, IndentedAndCompactFilesReadAlike)
{
  const auto root = MakeRootWithEveryKind();
  pugi::xml_document doc;
  root->SaveToXML(doc);
  std::ostringstream compact;
  // format_raw writes no line breaks or indentation; loading that text must give a model that
  // saves exactly like the original.
  doc.save(compact, "", pugi::format_raw);
  EXPECT_EQ(SaveRoot(*LoadRoot(compact.str())), SaveRoot(*root));
}

// One malformed input and the exact what() text that LoadRoot must throw for it.
struct TReadErrorCase {
  const char* Name;
  const char* BodyXml;  // the content of main-block
  const char* Message;
};

// Wraps block XML in a main-block with no attributes; every case below relies on the root's style
// attributes being optional.
std::string Main(const std::string& inner) { return "<main-block>" + inner + "</main-block>"; }

TEST(BlockXml, ReaderErrorsGiveTheirFixedMessages)
{
  // The first six cases show that the list count is checked before any item is read: a wrong count
  // wins over an unknown kind or a fault inside a block. Kind names are matched case-sensitively,
  // and main-block is not a kind a list may hold. Arrays must not be longer than 1000 or negative,
  // and their length must match the number of elements.
  const TReadErrorCase cases[] = {
      {"count too small", "<any-block-list count='2'><break-block/><break-block/><break-block/></any-block-list>",
       "Invalid block list size."},
      {"count missing", "<any-block-list><break-block/></any-block-list>", "Invalid block list size."},
      {"count not a number", "<any-block-list count='x'><break-block/></any-block-list>", "Invalid block list size."},
      {"count negative", "<any-block-list count='-1'></any-block-list>", "Invalid block list size."},
      {"count wrong and an unknown kind", "<any-block-list count='2'><goto-block/></any-block-list>",
       "Invalid block list size."},
      {"count wrong and a fault inside a block",
       "<any-block-list count='2'><call-block><name-and-params/></call-block></any-block-list>",
       "Invalid block list size."},
      {"unknown kind", "<any-block-list count='1'><goto-block/></any-block-list>", "Invalid block type name."},
      {"case-sensitive", "<any-block-list count='1'><Assign-block/></any-block-list>", "Invalid block type name."},
      {"root inside a list", "<any-block-list count='1'><main-block/></any-block-list>", "Invalid block type name."},
      {"text in a list", "<any-block-list count='1'>hello</any-block-list>", "Invalid block type name."},
      {"missing list", "", "Cannot find child node \"any-block-list\" in parent \"main-block\"."},
      {"section in a loop",
       "<any-block-list count='1'><while-block><condition/><while-block-list count='1'>"
       "<section-block/></while-block-list></while-block></any-block-list>",
       "Invalid block parent."},
      {"call without assign-to",
       "<any-block-list count='1'><call-block><name-and-params/></call-block></any-block-list>",
       "Cannot find child node \"assign-to\" in parent \"call-block\"."},
      {"if without else list",
       "<any-block-list count='1'><if-block><condition/><if-true-block-list count='0'/>"
       "</if-block></any-block-list>",
       "Cannot find child node \"if-else-block-list\" in parent \"if-block\"."},
      {"input array too long",
       "<any-block-list count='1'><input-block><variable-string-array length='1001'/>"
       "</input-block></any-block-list>",
       "Invalid array length."},
      {"input array negative",
       "<any-block-list count='1'><input-block><variable-string-array length='-1'/>"
       "</input-block></any-block-list>",
       "Invalid array length."},
      {"array count differs",
       "<any-block-list count='1'><raise-block><exception-name/>"
       "<parameter-string-array length='2'><element>a</element></parameter-string-array>"
       "</raise-block></any-block-list>",
       "Invalid array length."},
      {"unknown font style", "<any-block-list count='1'><break-block font-styles='fsWide'/></any-block-list>",
       "Unknown enumeration value: \"fsWide\""},
  };
  for (const TReadErrorCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case must throw; a load that returns is reported as a failure, and an exception of
    // another type would escape the test.
    try {
      LoadRoot(Main(c.BodyXml));
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.Message);
    }
  }
}

TEST(BlockXml, BlocksOfOneKindKeepTheirOwnStyle)
{
  // Blocks that repeat the style texts of an earlier one share its result; any text that
  // differs, or an attribute left out, must still be read.
  const std::string look = "pen-color='$00000001' pen-width='2' pen-pattern='1' brush-color='clRed'"
                           " brush-alpha='7' font-name='Mono' font-size='12' font-color='clBlue'";
  // Six blocks: 0 and 2 repeat the same texts, 1 changes only font-styles, 3 adds lock-deleting, 4
  // leaves font-styles out, and 5 is another kind with the texts of block 0.
  const auto root = LoadRoot(Main("<any-block-list count='6'>"
                                  "<break-block "
                                  + look
                                  + " font-styles='fsBold'/>"
                                    "<break-block "
                                  + look
                                  + " font-styles='fsItalic'/>"
                                    "<break-block "
                                  + look
                                  + " font-styles='fsBold'/>"
                                    "<break-block lock-deleting='true' "
                                  + look
                                  + " font-styles='fsBold'/>"
                                    "<break-block "
                                  + look
                                  + "/>"
                                    "<continue-block "
                                  + look
                                  + " font-styles='fsBold'/>"
                                    "</any-block-list>"));
  const TTVCBProjectObjects& body = *root->Body;
  const auto styles = [&](int i) { return body.GetItem(i)->Font.Styles; };
  EXPECT_EQ(styles(0), TFontStyles{fsBold});
  EXPECT_EQ(styles(1), TFontStyles{fsItalic});
  EXPECT_EQ(styles(2), TFontStyles{fsBold});
  EXPECT_EQ(styles(3), TFontStyles{fsBold});
  // A missing font-styles reads as no styles, not as the styles of the block before it.
  EXPECT_EQ(styles(4), TFontStyles{});
  EXPECT_EQ(styles(5), TFontStyles{fsBold});
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const TTVCBProjectObject& block = *body.GetItem(i);
    // Only block 3 carries lock-deleting; repeating the style texts must not pass the lock on to
    // other blocks.
    EXPECT_EQ(block.LockDeleting, i == 3);
    // Pen color $00000001 reads as 0x000001, width '2' as 2.0 and pattern as 1.
    EXPECT_EQ(block.Pen, (TTVCBPen{0x000001, 2.0f, 1}));
    // clRed in the file reads back as 0x0000FF.
    EXPECT_EQ(block.Brush, (TTVCBBrush{0x0000FF, 7}));
    EXPECT_EQ(block.Font.Name, "Mono");
    EXPECT_EQ(block.Font.Size, 12);
    // clBlue in the file reads back as 0xFF0000.
    EXPECT_EQ(block.Font.Color, 0xFF0000u);
  }
}

TEST(BlockXml, ArrayOfAThousandTextsIsAccepted)
{
  // 1000 is the largest accepted length; ReaderErrorsGiveTheirFixedMessages shows 1001 refused.
  std::string array = "<variable-string-array length='1000'>";
  for (int i = 0; i < 1000; ++i) {
    array += "<element>v" + std::to_string(i) + "</element>";
  }
  array += "</variable-string-array>";
  const auto root =
      LoadRoot(Main("<any-block-list count='1'><input-block>" + array + "</input-block></any-block-list>"));
  auto* input = dynamic_cast<TTVCBProjectObjectInput*>(root->Body->GetItem(0));
  ASSERT_NE(input, nullptr);
  ASSERT_EQ(input->Variables.size(), 1000u);
  EXPECT_EQ(input->Variables[999], "v999");
}

TEST(BlockXml, LenientFieldsReadAsDocumented)
{
  // Nine blocks: breakpoints with no enabled element, with enabled 'no' and with enabled '0'; a
  // for block with a bare is-down-to; assigns with unusual lock texts; a section with unusual
  // final values; and an assign whose expression is a child element.
  const auto root = LoadRoot(Main(
      "<any-block-list count='9'>"
      "<breakpoint-block/>"
      "<breakpoint-block><enabled value='no'/></breakpoint-block>"
      "<breakpoint-block><enabled value='0'/></breakpoint-block>"
      "<for-block><iterator/><range-from/><range-to/><is-down-to/><for-block-list count='0'/></for-block>"
      "<assign-block lock-deleting='TRUE' lock-modifing='yes'/>"
      "<assign-block lock-deleting='FALSE' lock-modifing='0'/>"
      "<assign-block lock-deleting='1' lock-modifing=''/>"
      "<section-block lock-deleting='true'><name/><init-instructions/>"
      "<final-conditions-string-array length='2'><element> "
      "</element><element>x</element></final-conditions-string-array>"
      "<final-requires-string-array length='2'><element>2</element><element>x</element></final-requires-string-array>"
      "<final-points-string-array length='2'><element>5000</element><element>abc</element></final-points-string-array>"
      "</section-block>"
      "<assign-block><expression>x := 1</expression></assign-block>"
      "</any-block-list>"));
  const TTVCBProjectObjects& body = *root->Body;
  // A missing enabled element and the value 'no' both read as enabled; of these three, only '0'
  // gives false.
  EXPECT_TRUE(dynamic_cast<TTVCBProjectObjectBreakpoint*>(body.GetItem(0))->Enabled);
  EXPECT_TRUE(dynamic_cast<TTVCBProjectObjectBreakpoint*>(body.GetItem(1))->Enabled);
  EXPECT_FALSE(dynamic_cast<TTVCBProjectObjectBreakpoint*>(body.GetItem(2))->Enabled);
  // An is-down-to element with no value attribute reads as true.
  EXPECT_TRUE(dynamic_cast<TTVCBProjectObjectFor*>(body.GetItem(3))->IsDownTo);
  // Lock texts TRUE, yes and 1 read as true; FALSE, 0 and the empty string read as false.
  EXPECT_TRUE(body.GetItem(4)->LockDeleting);
  EXPECT_TRUE(body.GetItem(4)->LockModifing);
  EXPECT_FALSE(body.GetItem(5)->LockDeleting);
  EXPECT_FALSE(body.GetItem(5)->LockModifing);
  EXPECT_TRUE(body.GetItem(6)->LockDeleting);
  EXPECT_FALSE(body.GetItem(6)->LockModifing);
  auto* section = dynamic_cast<TTVCBProjectObjectSection*>(body.GetItem(7));
  // The section reads false even though its element says lock-deleting='true'.
  EXPECT_FALSE(section->LockDeleting);
  // A blank condition becomes "true"; requires 2 becomes 1 and x becomes 0; points 5000 becomes 1
  // and abc becomes 0.
  EXPECT_EQ(section->FinalConditions, (std::vector<std::string>{"true", "x"}));
  EXPECT_EQ(section->FinalRequires, (std::vector<std::string>{"1", "0"}));
  EXPECT_EQ(section->FinalPoints, (std::vector<std::string>{"1", "0"}));
  EXPECT_EQ(dynamic_cast<TTVCBProjectObjectAssign*>(body.GetItem(8))->Expression, "x := 1");
}

TEST(BlockXml, EmptyListAndDataOnlyDefaults)
{
  pugi::xml_document doc;
  TTVCBProjectObjects empty;
  // An empty list saves as a self-closed element whose name is the given prefix followed by
  // -block-list, with count 0.
  empty.SaveToXML("any", doc);
  EXPECT_EQ(XmlText(doc), "<any-block-list count=\"0\" />\n");

  // Indentation left inside an empty list is no item.
  EXPECT_EQ(LoadRoot(Main("<any-block-list count='0'>\n    </any-block-list>"))->Body->Count(), 0);
  // A zero-length array with only indentation inside loads without error.
  const auto withEmptyArray =
      LoadRoot(Main("<any-block-list count='1'><input-block><variable-string-array length='0'>\n  "
                    "</variable-string-array></input-block></any-block-list>"));
  EXPECT_EQ(withEmptyArray->Body->Count(), 1);

  // A default raise block saves an empty parameter array and the exception name "exception".
  TTVCBProjectObjectRaise raise;
  pugi::xml_document raiseDoc;
  raise.SaveToXML(raiseDoc);
  EXPECT_NE(XmlText(raiseDoc).find("<parameter-string-array length=\"0\" />"), std::string::npos);
  EXPECT_NE(XmlText(raiseDoc).find("<exception-name>exception</exception-name>"), std::string::npos);
}

}  // namespace

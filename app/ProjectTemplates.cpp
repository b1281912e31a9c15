/*
 * Builds each built-in template's blocks and variables into a project. BuildProjectTemplate picks
 * one builder from a fixed table by index. Each builder makes its blocks and passes them to
 * AddToMain, which appends them to the main flowchart root's body. AddMainVariable appends
 * variables to the main function's memory manager. TemplateIndexOf maps a caption back to its
 * index.
 */
#include "app/ProjectTemplates.h"

#include "expr/MemoryManager.h"
#include "expr/MemoryVar.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/CallBlock.h"
#include "flowchart/model/ForBlock.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/FunctionFlowchartList.h"
#include "flowchart/model/IfBlock.h"
#include "flowchart/model/InputBlock.h"
#include "flowchart/model/OutputBlock.h"
#include "flowchart/model/StartStopBlock.h"
#include "flowchart/model/WhileBlock.h"

#include <memory>

namespace {

TTVCBFunctionFlowchart& MainFunction(TTVCBAlgorithmProject& project) { return *project.Flowcharts->MainFlowchart(); }

// Appends a block to the main program's body, owned by the project's editor like every block
// the user adds.
void AddToMain(TTVCBAlgorithmProject& project, std::unique_ptr<TTVCBProjectObject> block)
{
  // Each block takes the project's editor and the root's flowchart index before it joins the body,
  // so a template block is set up like one the user adds to the main program.
  TTVCBProjectObjectStartStop& root = *MainFunction(project).Root;
  block->SetEditor(project.Editor);
  block->SetFlowchartIndex(root.FlowchartIndex);
  root.Body->Add(std::move(block));
}

void AddMainVariable(TTVCBAlgorithmProject& project, const std::string& name, TTVCBAlgMemoryVarKind kind,
                     const TVariant& zero)
{
  // The same zero goes in as both value arguments of the new variable.
  MainFunction(project).MemoryManager->Variables.Add(std::make_unique<TTVCBAlgMemoryVar>(name, kind, zero, zero));
}

std::unique_ptr<TTVCBProjectObjectFor> CountingUp(const std::string& iterator)
{
  auto loop = std::make_unique<TTVCBProjectObjectFor>();
  loop->Iterator = iterator;
  loop->IsDownTo = false;
  return loop;
}

char AsciiLower(QChar c)
{
  const char16_t u = c.unicode();
  // Only 'A'..'Z' shift, e.g. 'Q' (81) becomes 81 - 65 + 97 = 113, 'q'. Callers pass only
  // characters below 128, so the cast to char keeps the value.
  return static_cast<char>(u >= u'A' && u <= u'Z' ? u - u'A' + u'a' : u);
}

bool SameIgnoringAsciiCase(const QString& a, const QString& b)
{
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    // Only ASCII letters fold: "Ą" and "ą" stay different, as the names are compared.
    const bool asciiPair = a[i].unicode() < 128 && b[i].unicode() < 128;
    // A pair with any non-ASCII character must match exactly.
    if (asciiPair ? AsciiLower(a[i]) != AsciiLower(b[i]) : a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace

void BuildEmptyTemplate(TTVCBAlgorithmProject&) {}

void BuildThreeConditionsTemplate(TTVCBAlgorithmProject& project)
{
  auto decision = std::make_unique<TTVCBProjectObjectIf>();
  // Nested decisions in both branches give the three conditions: the outer one and one inside each
  // branch.
  decision->TrueBody->Add(std::make_unique<TTVCBProjectObjectIf>());
  decision->ElseBody->Add(std::make_unique<TTVCBProjectObjectIf>());
  AddToMain(project, std::move(decision));
}

void BuildLoopTemplate(TTVCBAlgorithmProject& project)
{
  AddToMain(project, std::make_unique<TTVCBProjectObjectWhile>());
}

void BuildNestedLoopTemplate(TTVCBAlgorithmProject& project)
{
  auto outer = CountingUp("i");
  // The inner counting-up loop over j sits inside the outer one over i. Both iterators are
  // declared below as integers starting at 0.
  outer->Body->Add(CountingUp("j"));
  AddToMain(project, std::move(outer));
  AddMainVariable(project, "i", mvkInteger, TVariant::Int64(0));
  AddMainVariable(project, "j", mvkInteger, TVariant::Int64(0));
}

void BuildFunctionCallTemplate(TTVCBAlgorithmProject& project)
{
  AddToMain(project, std::make_unique<TTVCBProjectObjectCall>("f()", ""));
  // Adds a second function flowchart and names it "f", the name the call block's "f()" uses.
  project.Flowcharts->AddNew()->MemoryManager->Name = "f";
}

void BuildAbsoluteValueTemplate(TTVCBAlgorithmProject& project)
{
  auto input = std::make_unique<TTVCBProjectObjectInput>();
  input->Variables = {"a"};
  AddToMain(project, std::move(input));

  auto negative = std::make_unique<TTVCBProjectObjectIf>();
  negative->Condition = "a < 0";
  negative->TrueBody->Add(std::make_unique<TTVCBProjectObjectAssign>("a := -a"));
  AddToMain(project, std::move(negative));

  auto output = std::make_unique<TTVCBProjectObjectOutput>();
  output->Format = "|a| = %f";
  output->Expressions = {"a"};
  AddToMain(project, std::move(output));

  // Declared real, matching the "%f" in the output format.
  AddMainVariable(project, "a", mvkReal, TVariant(0.0));
}

void BuildProjectTemplate(TTVCBAlgorithmProject& project, int index)
{
  using TBuilder = void (*)(TTVCBAlgorithmProject&);
  static constexpr std::array<TBuilder, ProjectTemplateCount> builders{
      BuildEmptyTemplate,      BuildThreeConditionsTemplate, BuildLoopTemplate,
      BuildNestedLoopTemplate, BuildFunctionCallTemplate,    BuildAbsoluteValueTemplate,
  };
  // An index outside the table, such as -1 or 6, runs entry 0 and builds the empty template.
  builders[index >= 0 && index < ProjectTemplateCount ? static_cast<std::size_t>(index) : 0](project);
}

int TemplateIndexOf(const QString& caption, const std::array<QString, ProjectTemplateCount>& names)
{
  for (int i = 0; i < ProjectTemplateCount; ++i)
    if (SameIgnoringAsciiCase(names[static_cast<std::size_t>(i)], caption)) return i;
  // No match gives 0, the same result as the empty template's own name.
  return 0;
}

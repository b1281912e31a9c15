// The insert tool's commands and the factory of the blocks it drops.
#include "app/ActionTable.h"
#include "app/MainForm.h"
#include "app/WatchEditor.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/BlockKinds.h"
#include "flowchart/model/BreakpointBlock.h"
#include "flowchart/model/CallBlock.h"
#include "flowchart/model/CommentBlock.h"
#include "flowchart/model/ForBlock.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/FunctionFlowchartList.h"
#include "flowchart/model/IfBlock.h"
#include "flowchart/model/InputBlock.h"
#include "flowchart/model/OutputBlock.h"
#include "flowchart/model/RepeatBlock.h"
#include "flowchart/model/SectionBlock.h"
#include "flowchart/model/WhileBlock.h"

namespace {

// Each insert command and the kind of block its tool drops.
const struct {
  // Looked up through ActionIndex to find the command whose handler BindInsertCommands sets.
  const char* Name;
  // Copied into InsertKind when the command runs, and read back by CreateBlockOfKind to choose the
  // class of the dropped block.
  int Kind;
} InsertCommands[] = {
    {"acInsertBlockAssign", pokAssign},
    {"acInsertBlockInput", pokInput},
    {"acInsertBlockOutput", pokOutput},
    {"acInsertBlockCall", pokCall},
    {"acInsertBlockIf", pokIf},
    {"acInsertBlockWhile", pokWhile},
    {"acInsertBlockFor", pokFor},
    {"acInsertBlockRepeat", pokRepeat},
    {"acInsertBlockBreakpoint", pokBreakpoint},
    {"acInsertBlockComment", pokComment},
    {"acCollabInsertSection", pokSection},
};

}  // namespace

// Gives each table row its own handler, and gives acInsertSelect one that leaves insert mode; all
// of them call RefreshFunctionList after the editor's drag state has changed.
void TMainForm::BindInsertCommands()
{
  for (const auto& command : InsertCommands) {
    // The kind is copied out of the row so that the handler captures a plain int by value.
    const int kind = command.Kind;
    ActionList1->SetExecute(ActionIndex(command.Name), [this, kind] {
      // Stays set after the drop until another insert command runs, so CreateBlockOfKind sees the
      // last tool that was chosen.
      InsertKind = kind;
      Editor->SetDragging(true);
      // A section goes only to the top level of the shown function.
      Editor->SetDraggingSection(kind == pokSection);
      RefreshFunctionList();
    });
  }
  // Turns dragging off but leaves InsertKind as it is; the next insert command overwrites it.
  ActionList1->SetExecute(ActionIndex("acInsertSelect"), [this] {
    Editor->SetDragging(false);
    RefreshFunctionList();
  });
}

// Returns through the out-parameter, replacing block for each listed kind. If no function is shown
// when a section is dropped, block keeps whatever the caller passed in.
void TMainForm::CreateBlockOfKind(std::unique_ptr<TTVCBProjectObject>& block)
{
  switch (InsertKind) {
    case pokAssign: block = std::make_unique<TTVCBProjectObjectAssign>(); break;
    case pokBreakpoint: block = std::make_unique<TTVCBProjectObjectBreakpoint>(true); break;
    case pokCall: block = std::make_unique<TTVCBProjectObjectCall>(); break;
    case pokComment: block = std::make_unique<TTVCBProjectObjectComment>(); break;
    case pokRepeat: block = std::make_unique<TTVCBProjectObjectRepeat>(); break;
    case pokWhile: block = std::make_unique<TTVCBProjectObjectWhile>(); break;
    case pokFor: block = std::make_unique<TTVCBProjectObjectFor>(); break;
    case pokIf: block = std::make_unique<TTVCBProjectObjectIf>(); break;
    case pokInput: block = std::make_unique<TTVCBProjectObjectInput>(); break;
    case pokOutput: block = std::make_unique<TTVCBProjectObjectOutput>(); break;
    case pokSection:
      // It belongs to the function shown at the moment of the drop.
      if (TTVCBFunctionFlowchart* shown = ActiveFlowchart())
        block = std::make_unique<TTVCBProjectObjectSection>(shown->Root.get());
      break;
    default:
      // No insert command sets the other kinds.
      block.reset();
      break;
  }
}

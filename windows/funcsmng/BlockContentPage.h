#pragma once
// The project manager's block-content page: one inner page per kind of content (statements,
// breakpoint, comment, input, output, condition, counting loop, call, test section). Every change
// in an edit goes at once into the edited block, through the store routine of the block's kind.

#include "expr/Completion.h"
#include "windows/funcsmng/PageContext.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;
class QVBoxLayout;
class QsciScintilla;
class TClickLabel;
class TPaintPanel;
class TSectionPage;
struct TSectionPageActions;
class TStatementCompletion;
class TTVCBProjectObject;
class TTVCBFunctionFlowchart;
class TTVCBProjectObjectAssign;
class TTVCBProjectObjectBreakpoint;
class TTVCBProjectObjectCall;
class TTVCBProjectObjectComment;
class TTVCBProjectObjectFor;
class TTVCBProjectObjectInput;
class TTVCBProjectObjectOutput;
class TTVCBProjectObjectSection;
class TtvxUWPSwitch;

class TBlockContentPage : public QWidget {
  Q_OBJECT
public:
  // The section actions go to the section's inner page.
  TBlockContentPage(const TFuncsMngPageContext& context, const TSectionPageActions& sectionActions,
                    QWidget* parent = nullptr);
  ~TBlockContentPage() override;

  // Shows the block's inner page with its content. Kinds without content keep the page shown
  // last; their edits then write nowhere.
  void Open(TTVCBProjectObject* block);
  // Gives the focus to the first field of the shown inner page, its text selected.
  void FocusFirstField();
  QWidget* FirstField() const;
  // Stores what is not stored while typing: the breakpoint's switch and a section's conditions.
  void Store();
  // The window closed: the completion list goes, and no block is edited any more. Whatever the
  // window changed in the block's chart becomes one undo point of that chart.
  void Close();
  void ApplyLanguage();
  void ApplyColorMode();
  // Names of the project and the built-ins for the statement editor's completion.
  void BuildCompletionList();

  TTVCBProjectObject* EditedBlock() const { return FEditedBlock; }
  int CurrentBlockPage() const;
  TSectionPage& SectionPage() { return *FSectionPage; }
  TTVCBSynCompletionList& CompletionList() { return *FCompletionList; }
  TStatementCompletion& Completion() { return *FCompletion; }

  QStackedWidget* beNotebook;
  QsciScintilla* SynEditAsgn;
  TtvxUWPSwitch* swBreakPoint;
  QPlainTextEdit* edtComment;
  QLineEdit* edtInputs;
  QLineEdit* edtOutputs1;
  QLineEdit* edtOutputs2;
  QLineEdit* edtCond;
  QLineEdit* edtIterator;
  QLineEdit* edtForFrom;
  QLineEdit* edtForTo;
  TtvxUWPSwitch* swForStep1;
  QLineEdit* edtCalls1;
  QLineEdit* edtCalls2;
  TClickLabel* lbOutputFormatTitle;
  QLabel* lbCallFormatTitle;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // An inner page, added after those made before it, with the frames behind the edits it lists.
  struct TInnerPage {
    TPaintPanel* Panel;
    QVBoxLayout* Layout;
    std::vector<QWidget*>* Edits;
  };
  TInnerPage AddInnerPage(int page);
  QLabel* AddLabel(const TInnerPage& page, std::uint64_t id);
  // A framed line edit whose every change is stored.
  QLineEdit* NewFramedEdit(QWidget* parent, std::vector<QWidget*>* edits);
  // Enter in the one-line field confirms the window as OK does.
  void ConfirmOnEnter(QLineEdit* edit);
  QLineEdit* AddEdit(const TInnerPage& page);
  QLineEdit* AddLabeledEdit(const TInnerPage& page, std::uint64_t labelId);
  // A switch with its caption, stored when clicked.
  TtvxUWPSwitch* AddSwitch(const TInnerPage& page);
  // An inner page of one labelled edit (input, condition).
  QLineEdit* CreateOneEditPage(int page, std::uint64_t labelId);
  void CreateAssignPage();
  void CreateBreakpointPage();
  void CreateCommentPage();
  void CreateOutputPage();
  void CreateForPage();
  void CreateCallPage();

  void LoadBlockPage(int page);
  // The function whose chart holds the block; nullptr for a block of no chart of the project.
  TTVCBFunctionFlowchart* ChartHolding(const TTVCBProjectObject* block) const;
  void PlaceStatementEditor(int page);

  // The edited block's store routine is chosen when the block is opened; each edit's change
  // passes the edit, and the routine writes the field that edit shows.
  using TStoreRoutine = std::function<void(const QObject* changed)>;
  TStoreRoutine StoreRoutineOf(TTVCBProjectObject* block);
  void StoreBlockText(const QObject* changed);
  void StoreAssign(TTVCBProjectObjectAssign& block, const QObject* changed);
  void StoreBreakpoint(TTVCBProjectObjectBreakpoint& block, const QObject* changed);
  void StoreComment(TTVCBProjectObjectComment& block, const QObject* changed);
  void StoreInput(TTVCBProjectObjectInput& block, const QObject* changed);
  void StoreOutput(TTVCBProjectObjectOutput& block, const QObject* changed);
  // If, while and repeat blocks: their one condition.
  void StoreCondition(std::string& condition, const QObject* changed);
  void StoreFor(TTVCBProjectObjectFor& block, const QObject* changed);
  void StoreCall(TTVCBProjectObjectCall& block, const QObject* changed);
  void StoreSection(TTVCBProjectObjectSection& block, const QObject* changed);
  // Stores a text into a block field; a real change marks the project modified.
  void StoreField(std::string& field, const std::string& value);
  void StoreItemList(std::vector<std::string>& field, const QString& text);

  const TFuncsMngPageContext& FContext;
  TTVCBProjectObject* FEditedBlock = nullptr;
  // The chart that holds the edited block, and that chart as it was when the block was opened.
  TTVCBFunctionFlowchart* FEditedChart = nullptr;
  std::unique_ptr<TTVCBProjectObject> FChartBefore;
  TStoreRoutine FStoreText;
  TSectionPage* FSectionPage = nullptr;
  std::unique_ptr<TTVCBSynCompletionList> FCompletionList;
  TStatementCompletion* FCompletion = nullptr;
  QStringList FCompletionNames;
  QWidget* FAssignHost = nullptr;
  std::vector<TPaintPanel*> FFramePanels;
  // The edits framed on each inner page.
  std::array<std::vector<QWidget*>, 8> FFrameEdits;
  std::vector<QLabel*> FAccentLabels;
  std::vector<std::pair<QLabel*, std::uint64_t>> FLabelTexts;
};

/*
 * Edits the content of one flowchart block in a stack of inner pages, one per kind of content,
 * with the section page last. Open finds the chart holding the block, clones that chart's root for
 * undo, picks the store routine for the block's kind and loads the page. From then on each text
 * change or switch click passes the changed widget to that routine, which writes the value into
 * the block and marks the project modified only when it differs. Close drops the block and hands
 * the clone to the chart as one undo point. The single statement editor moves between the assign
 * page and the section page.
 */
#include "windows/funcsmng/BlockContentPage.h"

#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/AssignBlock.h"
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
#include "ui/hints/HintManager.h"
#include "ui/theme/Dpi.h"
#include "ui/theme/Shading.h"
#include "ui/toggle/Switch.h"
#include "windows/BlockContent.h"
#include "windows/CodeEditorConfig.h"
#include "windows/CompletionBuilder.h"
#include "windows/CompletionPopup.h"
#include "windows/FormWidgets.h"
#include "windows/StatementCompletion.h"
#include "windows/funcsmng/PageWidgets.h"
#include "windows/funcsmng/SectionPage.h"

#include <Qsci/qsciscintilla.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The examples behind the call page's label; kept in one language on purpose.
const char* const CallExamplesHint = "<b>Function Call Examples</b><br><br>"
                                     "<i>A procedure without parameters</i><br>draw()<br><br>"
                                     "<i>A procedure with parameters</i><br>printsum(a, b)<br><br>"
                                     "<i>A function with expressions as arguments</i><br>area(2 * r, h + 1)<br><br>"
                                     "<i>A function with a text argument</i><br>greet('Ann')<br><br>"
                                     "<i>A function with an array element</i><br>maxof(t[i], t[i + 1])";

}  // namespace

// Each page's index in the stack must equal its page number, because Open shows a page by its
// number and FirstField reads the number back from the current index.
TBlockContentPage::TBlockContentPage(const TFuncsMngPageContext& context, const TSectionPageActions& sectionActions,
                                     QWidget* parent)
    : QWidget(parent), FContext(context), FCompletionList(std::make_unique<TTVCBSynCompletionList>())
{
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(Scale(25), Scale(4), Scale(25), Scale(4));
  beNotebook = new QStackedWidget(this);
  outer->addWidget(beNotebook);

  // In the order of the inner pages' numbers (TBlockPage).
  CreateAssignPage();
  CreateBreakpointPage();
  CreateCommentPage();
  // The number is the id of the label's text, which ApplyLanguage looks up.
  edtInputs = CreateOneEditPage(bpInput, 2092);
  CreateOutputPage();
  edtCond = CreateOneEditPage(bpCondition, 2096);
  CreateForPage();
  CreateCallPage();
  // Being added last, the section page must carry the highest page number.
  FSectionPage = new TSectionPage(context, sectionActions);
  // The section name stores through the same routine as every other field; StoreSection tells it
  // apart by the widget passed in.
  connect(FSectionPage->edtSecName, &QLineEdit::textChanged, this,
          [this] { StoreBlockText(FSectionPage->edtSecName); });
  ConfirmOnEnter(FSectionPage->edtSecName);
  beNotebook->addWidget(FSectionPage);
}

TBlockContentPage::~TBlockContentPage() = default;

// ---- construction of the inner pages ------------------------------------------------------------

TBlockContentPage::TInnerPage TBlockContentPage::AddInnerPage(int page)
{
  auto* panel = new TPaintPanel;
  FFramePanels.push_back(panel);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(Scale(14), Scale(6), Scale(14), Scale(14));
  // Room for the frame that reaches 10 pixels beyond each edit.
  layout->setSpacing(Scale(14));
  // The paint routine reads this page's list on every paint, so edits added to it after this call
  // still get their frame.
  std::vector<QWidget*>* edits = &FFrameEdits[page];
  panel->OnPaint = [this, panel, edits](QPainter& p) { PaintEditFrames(p, *panel, *edits, FContext.Accent()); };
  beNotebook->addWidget(panel);
  return {panel, layout, edits};
}

QLabel* TBlockContentPage::AddLabel(const TInnerPage& page, std::uint64_t id)
{
  QLabel* label = NewLabel(page.Panel);
  // Only the id is kept here; the text is set in ApplyLanguage, so the label stays empty until
  // that runs.
  FLabelTexts.emplace_back(label, id);
  page.Layout->addWidget(label);
  return label;
}

QLineEdit* TBlockContentPage::NewFramedEdit(QWidget* parent, std::vector<QWidget*>* edits)
{
  QLineEdit* edit = NewEdit(parent);
  // The filter lets eventFilter repaint the frames when this edit gains or loses the focus.
  edit->installEventFilter(this);
  edits->push_back(edit);
  // Every keystroke goes to the open block's store routine; with no block open, StoreBlockText
  // does nothing.
  connect(edit, &QLineEdit::textChanged, this, [this, edit] { StoreBlockText(edit); });
  ConfirmOnEnter(edit);
  return edit;
}

void TBlockContentPage::ConfirmOnEnter(QLineEdit* edit)
{
  // A one-line field has no use for Enter but to finish; the multi-line ones keep it for lines.
  connect(edit, &QLineEdit::returnPressed, this, [this] {
    // Enter finishes only while a block is open and the context supplies a Confirm action.
    if (FEditedBlock != nullptr && FContext.Confirm) FContext.Confirm();
  });
}

QLineEdit* TBlockContentPage::AddEdit(const TInnerPage& page)
{
  QLineEdit* edit = NewFramedEdit(page.Panel, page.Edits);
  page.Layout->addWidget(edit);
  page.Layout->addSpacing(Scale(12));
  return edit;
}

QLineEdit* TBlockContentPage::AddLabeledEdit(const TInnerPage& page, std::uint64_t labelId)
{
  AddLabel(page, labelId);
  return AddEdit(page);
}

TtvxUWPSwitch* TBlockContentPage::AddSwitch(const TInnerPage& page)
{
  auto* sw = new TtvxUWPSwitch(page.Panel);
  sw->SetShowCaption(true);
  // A click stores the switch's state through the same routine as the texts, with the switch as
  // the changed widget.
  sw->OnClick = [this, sw](TtvCustomSwitch&) { StoreBlockText(sw); };
  page.Layout->addWidget(sw);
  return sw;
}

QLineEdit* TBlockContentPage::CreateOneEditPage(int pageNumber, std::uint64_t labelId)
{
  const TInnerPage page = AddInnerPage(pageNumber);
  QLineEdit* edit = AddLabeledEdit(page, labelId);
  // The stretch keeps the label and edit at the top of the page.
  page.Layout->addStretch(1);
  return edit;
}

void TBlockContentPage::CreateAssignPage()
{
  const TInnerPage page = AddInnerPage(bpAssign);
  AddLabel(page, 2088);
  FAssignHost = new QWidget(page.Panel);
  auto* host = new QVBoxLayout(FAssignHost);
  host->setContentsMargins(0, 0, 0, 0);
  // This editor is created in the assign page's host, but PlaceStatementEditor moves it to the
  // section page when a section is loaded.
  SynEditAsgn = new QsciScintilla(FAssignHost);
  ConfigureCodeEditor(*SynEditAsgn);
  host->addWidget(SynEditAsgn);
  page.Layout->addWidget(FAssignHost, 1);
  // The same signal serves both owners of the editor: an assign block's expression and a section's
  // initial instructions.
  connect(SynEditAsgn, &QsciScintilla::textChanged, this, [this] { StoreBlockText(SynEditAsgn); });
  FCompletion = new TStatementCompletion(*SynEditAsgn);
  // Names are looked up in FCompletionList, which starts empty; until BuildCompletionList fills
  // it, every hint is empty.
  FCompletion->HintOf = [this](const QString& name) {
    const TTVCBSynCompletionItem* item = FindCompletionItem(*FCompletionList, name);
    return item ? FromUtf8(item->GetHint()) : QString();
  };
}

void TBlockContentPage::CreateBreakpointPage()
{
  const TInnerPage page = AddInnerPage(bpBreakpoint);
  swBreakPoint = AddSwitch(page);
  page.Layout->addStretch(1);
}

void TBlockContentPage::CreateCommentPage()
{
  const TInnerPage page = AddInnerPage(bpComment);
  AddLabel(page, 2091);
  edtComment = new QPlainTextEdit(page.Panel);
  edtComment->setFrameShape(QFrame::NoFrame);
  edtComment->installEventFilter(this);
  // Pushed by hand, as this multi-line edit does not go through NewFramedEdit; it gets the focus
  // frame but no Enter confirmation.
  page.Edits->push_back(edtComment);
  page.Layout->addWidget(edtComment, 1);
  connect(edtComment, &QPlainTextEdit::textChanged, this, [this] { StoreBlockText(edtComment); });
}

void TBlockContentPage::CreateOutputPage()
{
  const TInnerPage page = AddInnerPage(bpOutput);
  AddLabel(page, 2093);
  lbOutputFormatTitle = new TClickLabel(page.Panel);
  lbOutputFormatTitle->setCursor(Qt::PointingHandCursor);
  FAccentLabels.push_back(lbOutputFormatTitle);
  // The click shows the text with id 2106 just below the label, anchored to it.
  lbOutputFormatTitle->OnClick = [this] {
    ShowRequestedApplicationHint(lbOutputFormatTitle->mapToGlobal(QPoint(0, lbOutputFormatTitle->height())),
                                 FContext.Text(2106), lbOutputFormatTitle);
  };
  page.Layout->addWidget(lbOutputFormatTitle);
  edtOutputs1 = AddEdit(page);
  edtOutputs2 = AddLabeledEdit(page, 2095);
  page.Layout->addStretch(1);
}

void TBlockContentPage::CreateForPage()
{
  const TInnerPage page = AddInnerPage(bpFor);
  edtIterator = AddLabeledEdit(page, 2097);
  AddLabel(page, 2098);
  auto* pair = new QWidget(page.Panel);
  auto* pairLayout = new QHBoxLayout(pair);
  pairLayout->setContentsMargins(0, 0, 0, 0);
  pairLayout->setSpacing(Scale(80));
  // Both edits sit in a nested row widget, yet their frames go on the page's list and are painted
  // by the page's panel.
  edtForFrom = NewFramedEdit(pair, page.Edits);
  edtForTo = NewFramedEdit(pair, page.Edits);
  pairLayout->addWidget(edtForFrom, 1);
  pairLayout->addWidget(edtForTo, 1);
  page.Layout->addWidget(pair);
  page.Layout->addSpacing(Scale(12));
  AddLabel(page, 2101);
  swForStep1 = AddSwitch(page);
  page.Layout->addStretch(1);
}

void TBlockContentPage::CreateCallPage()
{
  const TInnerPage page = AddInnerPage(bpCall);
  AddLabel(page, 2104);
  lbCallFormatTitle = new QLabel(page.Panel);
  // The tooltip is set once here and ApplyLanguage never changes it.
  lbCallFormatTitle->setToolTip(QString::fromUtf8(CallExamplesHint));
  FAccentLabels.push_back(lbCallFormatTitle);
  page.Layout->addWidget(lbCallFormatTitle);
  edtCalls1 = AddEdit(page);
  edtCalls2 = AddLabeledEdit(page, 2107);
  page.Layout->addStretch(1);
}

// ---- texts and colours ------------------------------------------------------------------------

void TBlockContentPage::ApplyLanguage()
{
  // Each label created through AddLabel gets its text again from its stored id.
  for (auto& [label, id] : FLabelTexts)
    label->setText(FContext.Text(id));
  swBreakPoint->SetTextOn(FContext.Text(2089));
  swBreakPoint->SetTextOff(FContext.Text(2090));
  lbOutputFormatTitle->setText(FContext.Text(2094));
  edtForFrom->setPlaceholderText(FContext.Text(2099));
  edtForTo->setPlaceholderText(FContext.Text(2100));
  swForStep1->SetTextOn(FContext.Text(2102));
  swForStep1->SetTextOff(FContext.Text(2103));
  lbCallFormatTitle->setText(FContext.Text(2105));
  FSectionPage->ApplyLanguage();
}

void TBlockContentPage::ApplyColorMode()
{
  const TTVCBPalette scheme = FContext.Scheme();
  const TColor accent = FContext.Accent();
  // Dark mode is judged from the window colour of the scheme, not from a separate setting.
  const bool dark = IsDarkColor(scheme.WindowColor);
  const QString accentCss = QStringLiteral("color: %1;").arg(ColorToQColor(accent).name());
  for (QLabel* label : FAccentLabels)
    label->setStyleSheet(accentCss);

  ApplyCodeEditorColors(*SynEditAsgn, dark);
  // Only the range edits get bound-edit colours; the other line edits keep theirs.
  for (QLineEdit* edit : {edtForFrom, edtForTo})
    ApplyBoundEditColors(*edit, scheme);
  const TCodeEditorColors code = CodeEditorColors(dark);
  FCompletion->Popup().SetColors(code.Background, accent, scheme.LineColor, dark);
  FCompletion->Popup().SetFontName(CodeEditorFont().family(), 15);

  for (TtvxUWPSwitch* sw : {swBreakPoint, swForStep1}) {
    sw->SetMainColor(accent);
    sw->SetFrameColor(scheme.TextColor);
    // The thumb takes the frame colour just set, so both follow the scheme's text colour.
    sw->SetThumbColor(sw->GetFrameColor());
    QPalette sp = sw->palette();
    sp.setColor(QPalette::WindowText, ColorToQColor(scheme.TextColor));
    sw->setPalette(sp);
  }
  FSectionPage->ApplyColorMode();
}

bool TBlockContentPage::eventFilter(QObject* watched, QEvent* event)
{
  // The focus frame behind the edits follows the focus.
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
    for (TPaintPanel* panel : FFramePanels)
      panel->update();
  return QWidget::eventFilter(watched, event);
}

// ---- opening, loading and closing -------------------------------------------------------------

int TBlockContentPage::CurrentBlockPage() const { return beNotebook->currentIndex(); }

void TBlockContentPage::BuildCompletionList()
{
  // With a project, the names offered are rebuilt from it; without one, only the built-ins go into
  // the hint list and FCompletionNames keeps its previous contents.
  if (const TTVCBAlgorithmProject* project = FContext.Project())
    FCompletionNames = ::BuildCompletionList(*FCompletionList, *project);
  else
    FCompletionList->AddBuiltIns();
  // The names are copied into the completion, so Ctrl+Space offers nothing new until this has run.
  FCompletion->Names = FCompletionNames;
}

void TBlockContentPage::Open(TTVCBProjectObject* block)
{
  FEditedBlock = block;
  // The block's text goes into the chart with every keystroke; the chart as it is now is what
  // one undo takes the whole edit back to.
  FEditedChart = ChartHolding(block);
  // The clone is taken before any edit reaches the chart; it is null when the block lies in no
  // chart of the project.
  FChartBefore = FEditedChart != nullptr ? FEditedChart->Root->Clone() : nullptr;
  // The routine is null for kinds without content, and StoreBlockText then does nothing.
  FStoreText = StoreRoutineOf(block);
  const int page = BlockPageOf(block);
  // A block with no page (a negative number) leaves the stack on its previous page with nothing
  // loaded, though it is still the edited block.
  if (page >= 0) {
    beNotebook->setCurrentIndex(page);
    // Loading runs after FStoreText is set, so each setText's change signal already reaches the
    // new block's routine and not the previous one's.
    LoadBlockPage(page);
  }
}

QWidget* TBlockContentPage::FirstField() const
{
  switch (CurrentBlockPage()) {
    case bpAssign: return SynEditAsgn;
    case bpBreakpoint: return swBreakPoint;
    case bpComment: return edtComment;
    case bpInput: return edtInputs;
    case bpOutput: return edtOutputs1;
    case bpCondition: return edtCond;
    case bpFor: return edtIterator;
    case bpCall: return edtCalls1;
    case bpSection: return FSectionPage->edtSecName;
    default: return nullptr;
  }
}

void TBlockContentPage::FocusFirstField()
{
  QWidget* field = FirstField();
  if (field == nullptr) return;
  field->setFocus(Qt::OtherFocusReason);
  // Selecting the whole content lets the first keystroke replace it.
  if (auto* line = qobject_cast<QLineEdit*>(field))
    line->selectAll();
  else if (auto* memo = qobject_cast<QPlainTextEdit*>(field))
    memo->selectAll();
  else if (auto* code = qobject_cast<QsciScintilla*>(field))
    code->selectAll(true);
}

void TBlockContentPage::Close()
{
  // The list is closed before the block goes, so no completion is left open for a page that is no
  // longer edited.
  FCompletion->Cancel();
  FEditedBlock = nullptr;
  FStoreText = nullptr;
  // Clearing the chart first makes a second Close hand over nothing.
  TTVCBFunctionFlowchart* chart = std::exchange(FEditedChart, nullptr);
  if (chart != nullptr) chart->KeepUndoPoint(std::move(FChartBefore));
  // This leaves no clone held for the next Open, also when there was no chart to take it.
  FChartBefore.reset();
}

TTVCBFunctionFlowchart* TBlockContentPage::ChartHolding(const TTVCBProjectObject* block) const
{
  const TTVCBAlgorithmProject* project = FContext.Project();
  if (block == nullptr || project == nullptr || project->Flowcharts == nullptr) return nullptr;
  for (TTVCBFunctionFlowchart* chart : *project->Flowcharts) {
    bool found = false;
    // ForEach cannot stop early, so the flag gathers the result over the whole tree; the first
    // chart containing the block is returned.
    chart->Root->ForEach([&found, block](TTVCBProjectObject* b) { found = found || b == block; });
    if (found) return chart;
  }
  return nullptr;
}

void TBlockContentPage::PlaceStatementEditor(int page)
{
  QWidget* host = page == bpSection ? FSectionPage->CodeHost() : FAssignHost;
  if (SynEditAsgn->parentWidget() != host) {
    SynEditAsgn->setParent(host);
    host->layout()->addWidget(SynEditAsgn);
    // Moving a widget to another parent hides it in Qt, so it is shown again.
    SynEditAsgn->show();
  }
}

// Each text is set as it is; the change then stores it through the block's store routine, so
// a loaded field comes back trimmed where its edit trims.
void TBlockContentPage::LoadBlockPage(int page)
{
  TTVCBProjectObject* block = FEditedBlock;
  switch (page) {
    case bpAssign:
      PlaceStatementEditor(bpAssign);
      // When the block is of another kind, the field keeps whatever text it had.
      if (auto* b = dynamic_cast<TTVCBProjectObjectAssign*>(block)) SynEditAsgn->setText(FromUtf8(b->Expression));
      break;
    case bpBreakpoint:
      if (auto* b = dynamic_cast<TTVCBProjectObjectBreakpoint*>(block)) {
        // Values are read into locals before any setter runs, since each change signal stores back
        // into the block while loading goes on.
        const bool enabled = b->Enabled;
        swBreakPoint->SetChecked(enabled);
      }
      break;
    case bpComment:
      if (auto* b = dynamic_cast<TTVCBProjectObjectComment*>(block)) edtComment->setPlainText(FromUtf8(b->Text));
      break;
    case bpInput:
      if (auto* b = dynamic_cast<TTVCBProjectObjectInput*>(block)) edtInputs->setText(JoinItemList(b->Variables));
      break;
    case bpOutput:
      if (auto* b = dynamic_cast<TTVCBProjectObjectOutput*>(block)) {
        const std::vector<std::string> expressions = b->Expressions;
        edtOutputs1->setText(FromUtf8(b->Format));
        edtOutputs2->setText(JoinItemList(expressions));
      }
      break;
    case bpCondition:
      if (auto* b = dynamic_cast<TTVCBProjectObjectIf*>(block))
        edtCond->setText(FromUtf8(b->Condition));
      else if (auto* w = dynamic_cast<TTVCBProjectObjectWhile*>(block))
        edtCond->setText(FromUtf8(w->Condition));
      else if (auto* r = dynamic_cast<TTVCBProjectObjectRepeat*>(block))
        edtCond->setText(FromUtf8(r->UntilCondition));
      break;
    case bpFor:
      if (auto* b = dynamic_cast<TTVCBProjectObjectFor*>(block)) {
        const std::string from = b->RangeFrom, to = b->RangeTo;
        const bool up = !b->IsDownTo;
        edtIterator->setText(FromUtf8(b->Iterator));
        edtForFrom->setText(FromUtf8(from));
        edtForTo->setText(FromUtf8(to));
        // Switched on means counting up, the inverse of IsDownTo.
        swForStep1->SetChecked(up);
      }
      break;
    case bpCall:
      if (auto* b = dynamic_cast<TTVCBProjectObjectCall*>(block)) {
        const std::string assignTo = b->AssignTo;
        edtCalls1->setText(FromUtf8(b->NameAndParams));
        edtCalls2->setText(FromUtf8(assignTo));
      }
      break;
    case bpSection:
      PlaceStatementEditor(bpSection);
      // The statement editor is already on the section page here, so the initial instructions
      // appear there.
      if (auto* b = dynamic_cast<TTVCBProjectObjectSection*>(block)) {
        const std::string init = b->InitInstructions;
        FSectionPage->Load(*b);
        SynEditAsgn->setText(FromUtf8(init));
      }
      // The section page is balanced whether or not the block turned out to be a section.
      FSectionPage->BalanceSectionPage();
      break;
    default: break;
  }
}

// ---- storing ------------------------------------------------------------------------------------

void TBlockContentPage::Store()
{
  // Passing the switch itself as the changed widget satisfies StoreBreakpoint's check.
  if (auto* block = dynamic_cast<TTVCBProjectObjectBreakpoint*>(FEditedBlock)) StoreBreakpoint(*block, swBreakPoint);
  // The section page's own Store writes the section's other fields, which are written only here
  // and not on each change.
  if (auto* section = dynamic_cast<TTVCBProjectObjectSection*>(FEditedBlock)) FSectionPage->Store(*section);
}

TBlockContentPage::TStoreRoutine TBlockContentPage::StoreRoutineOf(TTVCBProjectObject* block)
{
  // Each routine keeps the block's pointer; it is used until Close clears FStoreText.
  if (auto* b = dynamic_cast<TTVCBProjectObjectAssign*>(block))
    return [this, b](const QObject* changed) { StoreAssign(*b, changed); };
  if (auto* b = dynamic_cast<TTVCBProjectObjectBreakpoint*>(block))
    return [this, b](const QObject* changed) { StoreBreakpoint(*b, changed); };
  if (auto* b = dynamic_cast<TTVCBProjectObjectComment*>(block))
    return [this, b](const QObject* changed) { StoreComment(*b, changed); };
  if (auto* b = dynamic_cast<TTVCBProjectObjectInput*>(block))
    return [this, b](const QObject* changed) { StoreInput(*b, changed); };
  if (auto* b = dynamic_cast<TTVCBProjectObjectOutput*>(block))
    return [this, b](const QObject* changed) { StoreOutput(*b, changed); };
  // If and While blocks both take their condition from edtCond; a Repeat block writes its until
  // condition from the same edit.
  if (auto* b = dynamic_cast<TTVCBProjectObjectIf*>(block))
    return [this, b](const QObject* changed) { StoreCondition(b->Condition, changed); };
  if (auto* b = dynamic_cast<TTVCBProjectObjectWhile*>(block))
    return [this, b](const QObject* changed) { StoreCondition(b->Condition, changed); };
  if (auto* b = dynamic_cast<TTVCBProjectObjectRepeat*>(block))
    return [this, b](const QObject* changed) { StoreCondition(b->UntilCondition, changed); };
  if (auto* b = dynamic_cast<TTVCBProjectObjectFor*>(block))
    return [this, b](const QObject* changed) { StoreFor(*b, changed); };
  if (auto* b = dynamic_cast<TTVCBProjectObjectCall*>(block))
    return [this, b](const QObject* changed) { StoreCall(*b, changed); };
  if (auto* b = dynamic_cast<TTVCBProjectObjectSection*>(block))
    return [this, b](const QObject* changed) { StoreSection(*b, changed); };
  // Kinds without content: nothing to store.
  return nullptr;
}

void TBlockContentPage::StoreBlockText(const QObject* changed)
{
  if (FStoreText) FStoreText(changed);
}

void TBlockContentPage::StoreField(std::string& field, const std::string& value)
{
  // Equal values mark nothing, so loading a block's own text back does not make the project
  // modified.
  if (field == value) return;
  field = value;
  FContext.MarkProjectModified();
}

void TBlockContentPage::StoreItemList(std::vector<std::string>& field, const QString& text)
{
  std::vector<std::string> items = SplitItemList(text);
  // The lists are compared before the move; the field is replaced either way.
  if (items != field) FContext.MarkProjectModified();
  field = std::move(items);
}

void TBlockContentPage::StoreAssign(TTVCBProjectObjectAssign& block, const QObject* changed)
{
  // A routine ignores changes from any widget but its own fields, such as the section name while
  // an assign block is open.
  if (changed == SynEditAsgn) StoreField(block.Expression, TrimmedUtf8(SynEditAsgn->text()));
}

void TBlockContentPage::StoreBreakpoint(TTVCBProjectObjectBreakpoint& block, const QObject* changed)
{
  if (changed != swBreakPoint) return;
  if (block.Enabled != swBreakPoint->Checked()) FContext.MarkProjectModified();
  block.Enabled = swBreakPoint->Checked();
}

void TBlockContentPage::StoreComment(TTVCBProjectObjectComment& block, const QObject* changed)
{
  if (changed == edtComment) StoreField(block.Text, TrimmedUtf8(edtComment->toPlainText()));
}

void TBlockContentPage::StoreInput(TTVCBProjectObjectInput& block, const QObject* changed)
{
  if (changed == edtInputs) StoreItemList(block.Variables, edtInputs->text());
}

void TBlockContentPage::StoreOutput(TTVCBProjectObjectOutput& block, const QObject* changed)
{
  // The format keeps its blanks: they are printed.
  if (changed == edtOutputs1) StoreField(block.Format, Utf8(edtOutputs1->text()));
  if (changed == edtOutputs2) StoreItemList(block.Expressions, edtOutputs2->text());
}

void TBlockContentPage::StoreCondition(std::string& condition, const QObject* changed)
{
  // The condition is stored as typed, blanks included, unlike the trimmed fields.
  if (changed == edtCond) StoreField(condition, Utf8(edtCond->text()));
}

void TBlockContentPage::StoreFor(TTVCBProjectObjectFor& block, const QObject* changed)
{
  if (changed == edtIterator) StoreField(block.Iterator, TrimmedUtf8(edtIterator->text()));
  if (changed == edtForFrom) StoreField(block.RangeFrom, TrimmedUtf8(edtForFrom->text()));
  if (changed == edtForTo) StoreField(block.RangeTo, TrimmedUtf8(edtForTo->text()));
  if (changed == swForStep1) {
    // The switch's inverse is compared with IsDownTo, so the project is marked modified only when
    // the direction really changes.
    if (block.IsDownTo != !swForStep1->Checked()) FContext.MarkProjectModified();
    block.IsDownTo = !swForStep1->Checked();
  }
}

void TBlockContentPage::StoreCall(TTVCBProjectObjectCall& block, const QObject* changed)
{
  if (changed == edtCalls1) StoreField(block.NameAndParams, TrimmedUtf8(edtCalls1->text()));
  if (changed == edtCalls2) StoreField(block.AssignTo, TrimmedUtf8(edtCalls2->text()));
}

void TBlockContentPage::StoreSection(TTVCBProjectObjectSection& block, const QObject* changed)
{
  // The shared statement editor holds the initial instructions while a section is open.
  if (changed == SynEditAsgn) StoreField(block.InitInstructions, TrimmedUtf8(SynEditAsgn->text()));
  if (changed == FSectionPage->edtSecName) StoreField(block.Name, TrimmedUtf8(FSectionPage->edtSecName->text()));
}

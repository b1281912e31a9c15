#include "windows/FuncsMngForm.h"

#include "expr/AlgTables.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/BreakpointBlock.h"
#include "flowchart/model/CallBlock.h"
#include "flowchart/model/CommentBlock.h"
#include "flowchart/model/EditorLink.h"
#include "flowchart/model/ForBlock.h"
#include "flowchart/model/IfBlock.h"
#include "flowchart/model/InputBlock.h"
#include "flowchart/model/OutputBlock.h"
#include "flowchart/model/RepeatBlock.h"
#include "flowchart/model/SectionBlock.h"
#include "flowchart/model/StartStopBlock.h"
#include "flowchart/model/WhileBlock.h"
#include "ui/buttons/ApplyTheme.h"
#include "ui/buttons/Button.h"
#include "ui/hints/HintManager.h"
#include "ui/menus/MenuItemControl.h"
#include "ui/menus/PopupMenu.h"
#include "ui/theme/ButtonStyle.h"
#include "ui/theme/Dpi.h"
#include "ui/theme/Shading.h"
#include "ui/toggle/Switch.h"
#include "windows/BlockContent.h"
#include "windows/CodeEditorConfig.h"
#include "windows/CompletionBuilder.h"
#include "windows/CompletionPopup.h"
#include "windows/FormWidgets.h"
#include "windows/FunctionNames.h"
#include "windows/InputQuery.h"
#include "windows/StatementCompletion.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Glyphs of the toolbar buttons.
enum TGlyph : int { glPlus, glMinus, glRename, glKind, glReturns };

constexpr int TaskFirst = 6;

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
std::string Utf8(const QString& text) { return text.toUtf8().toStdString(); }

void DrawGlyph(QPainter& p, const QRectF& r, int glyph)
{
  const double l = r.left(), t = r.top(), w = r.width(), h = r.height();
  const QPointF mid = r.center();
  switch (glyph) {
    case glPlus:
      p.drawLine(QPointF(l, mid.y()), QPointF(l + w, mid.y()));
      p.drawLine(QPointF(mid.x(), t), QPointF(mid.x(), t + h));
      break;
    case glMinus: p.drawLine(QPointF(l, mid.y()), QPointF(l + w, mid.y())); break;
    case glRename: p.drawLine(QPointF(l + w / 4, t + h - h / 4), QPointF(l + w - w / 4, t + h / 4)); break;
    case glKind:
      // An arrow rising out of a shallow tray.
      p.drawLine(QPointF(l, t + h * 0.7), QPointF(l, t + h));
      p.drawLine(QPointF(l, t + h), QPointF(l + w, t + h));
      p.drawLine(QPointF(l + w, t + h), QPointF(l + w, t + h * 0.7));
      p.drawLine(QPointF(mid.x(), t + h * 0.75), QPointF(mid.x(), t));
      p.drawLine(QPointF(mid.x(), t), QPointF(mid.x() - w / 4, t + h / 4));
      p.drawLine(QPointF(mid.x(), t), QPointF(mid.x() + w / 4, t + h / 4));
      break;
    case glReturns:
      p.drawLine(QPointF(l, t + h * 0.3), QPointF(l, t + h));
      p.drawLine(QPointF(l, t + h), QPointF(l + w, t + h));
      p.drawLine(QPointF(l + w, t + h), QPointF(l + w, t + h * 0.3));
      break;
    default: break;
  }
}

QLabel* NewLabel(QWidget* parent)
{
  auto* label = new QLabel(parent);
  label->setWordWrap(true);
  return label;
}

QLineEdit* NewEdit(QWidget* parent)
{
  auto* edit = new QLineEdit(parent);
  edit->setFrame(false);
  return edit;
}

// The examples behind the call page's label; kept in one language on purpose.
const char* const CallExamplesHint =
    "<b>Function Call Examples</b><br><br>"
    "<i>A procedure without parameters</i><br>draw()<br><br>"
    "<i>A procedure with parameters</i><br>printsum(a, b)<br><br>"
    "<i>A function with expressions as arguments</i><br>area(2 * r, h + 1)<br><br>"
    "<i>A function with a text argument</i><br>greet('Ann')<br><br>"
    "<i>A function with an array element</i><br>maxof(t[i], t[i + 1])";

}  // namespace

TFuncsMngForm::TFuncsMngForm(TFuncsMngHost host, QWidget* parent)
    : QDialog(parent), FHost(std::move(host))
{
  setObjectName(QStringLiteral("FuncsMngForm"));
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setMinimumSize(800, 600);
  resize(800, 600);
  setAutoFillBackground(true);

  FCompletionList = std::make_unique<TTVCBSynCompletionList>();

  InputQuery = [this](const QString& caption, const QString& prompt,
                      const QString& initial) -> std::optional<QString> {
    return ::InputQuery(this, caption, prompt, initial);
  };
  TaskDialog = [this](const TTaskDialogRequest& request) {
    QMessageBox box(request.Error ? QMessageBox::Critical : QMessageBox::Warning,
                    QStringLiteral("Nodrel"), request.Title, QMessageBox::NoButton, this);
    box.setInformativeText(request.Text);
    QPushButton* first = box.addButton(request.FirstButton, QMessageBox::AcceptRole);
    box.addButton(request.SecondButton, QMessageBox::RejectRole);
    box.setDefaultButton(first);
    box.exec();
    return box.clickedButton() == first ? TaskFirst : TaskFirst + 1;
  };

  acNewFunc = CreateAction(Qt::Key_F1, &TFuncsMngForm::NewFunction);
  acRemoveFunc = CreateAction(Qt::Key_Delete, &TFuncsMngForm::RemoveFunction);
  acRenameFunc = CreateAction(Qt::Key_F2, &TFuncsMngForm::RenameFunction);
  acNewVar = CreateAction(Qt::Key_F3, &TFuncsMngForm::NewData);
  acRemoveVar = CreateAction(Qt::Key_F4, &TFuncsMngForm::RemoveData);
  acKindFunc = CreateAction(Qt::Key_F10, &TFuncsMngForm::ShowReturnTypeMenu);
  acReturnsFunc = CreateAction(Qt::Key_F11, &TFuncsMngForm::EditReturnExpression);
  acClose = CreateAction(QKeySequence(Qt::SHIFT | Qt::Key_Return), nullptr);
  connect(acClose, &QAction::triggered, this, &QDialog::close);
  acNewCond = CreateAction(QKeySequence(Qt::CTRL | Qt::Key_N), &TFuncsMngForm::NewCondition);
  acRemoveCond = CreateAction(QKeySequence(Qt::CTRL | Qt::Key_D), &TFuncsMngForm::RemoveCondition);

  CreatePages();

  // Six return kinds in a gallery; captions are set again before every opening.
  FReturnTypeMenu = std::make_unique<TtvPopupMenu>();
  FReturnTypeMenu->SetWidth(200);
  FReturnTypeMenu->SetSizeGrip(true);
  FReturnTypeMenu->SetSizeGripOnlyToDown(true);
  TtvBaseMenuItem* gallery = FReturnTypeMenu->Items().Add();
  gallery->SetBaseType(mitGallery);
  gallery->GalleryOpts().SetShowText(true);
  gallery->GalleryOpts().SetShowImages(false);
  gallery->GalleryOpts().SetGlyphPos(tgpLeft);
  gallery->GalleryOpts().SetItemsWidth(180);
  gallery->GalleryOpts().SetItemsHeight(30);
  gallery->GalleryOpts().SetRowsVisible(4);
  gallery->GalleryOpts().SetSizeGripFollow(true);
  for (const std::string& name : AlgReturnKindNames) {
    TtvBaseMenuItem* item = gallery->Items().Add();
    item->SetBaseType(mitGalleryBtn);
    item->SetCaption(FromUtf8(name));
    item->SetAllowDown(true);
    item->OnClick = [this](TtvMenuItemControl* sender) {
      if (sender) ReturnTypeItemClick(sender->Caption());
    };
  }

  ApplyLanguage();
  UpdateActions();
}

TFuncsMngForm::~TFuncsMngForm() = default;

QAction* TFuncsMngForm::CreateAction(const QKeySequence& shortcut, void (TFuncsMngForm::*run)())
{
  auto* action = new QAction(this);
  action->setShortcut(shortcut);
  action->setShortcutContext(Qt::WindowShortcut);
  addAction(action);
  if (run) connect(action, &QAction::triggered, this, [this, run] {
      UpdateActions();
      (this->*run)();
    });
  return action;
}

TTVCBButton* TFuncsMngForm::CreateToolButton(QWidget* parent, QAction* action, int glyphSize, int glyph)
{
  auto* button = new TTVCBButton(parent);
  button->GlyphSize = QPoint(glyphSize, glyphSize);
  button->SetAction(action);
  button->OnDrawGlyph = [action, glyph, this](TTVCBButton& sender, QPainter& surface, const QRect& rect) {
    surface.save();
    surface.setRenderHint(QPainter::Antialiasing);
    const bool always = action == acNewFunc;
    surface.setOpacity(always || action->isEnabled() ? 1.0 : 0.5);
    surface.setPen(QPen(ColorToQColor(sender.FontColor()), 1.5 * PixelsPerInch() / 96.0));
    DrawGlyph(surface, QRectF(rect), glyph);
    surface.restore();
  };
  FButtons.push_back(button);
  return button;
}

// ---- construction of the pages --------------------------------------------------------------

void TFuncsMngForm::CreatePages()
{
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, Scale(8), 0, 0);
  layout->setSpacing(Scale(8));

  lbTitle = new QLabel(this);
  lbTitle->setAlignment(Qt::AlignCenter);
  QFont titleFont = lbTitle->font();
  titleFont.setBold(true);
  titleFont.setPixelSize(Scale(16));
  lbTitle->setFont(titleFont);
  layout->addWidget(lbTitle);

  MngNotebook = new QStackedWidget(this);
  MngNotebook->addWidget(CreatePropertiesPage());
  MngNotebook->addWidget(CreateFunctionsPage());
  MngNotebook->addWidget(CreateBlockPage());
  layout->addWidget(MngNotebook, 1);

  auto* pnlBottom = new QWidget(this);
  pnlBottom->setFixedHeight(Scale(50));
  auto* bottom = new QHBoxLayout(pnlBottom);
  bottom->setContentsMargins(Scale(10), Scale(8), Scale(10), Scale(8));
  bottom->addStretch(1);
  FButtonOK = new TTVCBButton(pnlBottom);
  FButtonOK->SetCaption(QStringLiteral("OK"));
  FButtonOK->SetAutoSize(false);
  FButtonOK->setFixedWidth(Scale(80));
  FButtonOK->OnClick = [this](TTVCBButton& sender) { ApplyChanges(&sender); };
  bottom->addWidget(FButtonOK);
  layout->addWidget(pnlBottom);
}

QWidget* TFuncsMngForm::CreatePropertiesPage()
{
  auto* page = new QWidget;
  auto* outer = new QVBoxLayout(page);
  outer->setContentsMargins(Scale(25), Scale(10), Scale(25), Scale(10));
  auto* pnlTitles2 = new TPaintPanel(page);
  FFramePanels.push_back(pnlTitles2);
  auto* grid = new QGridLayout(pnlTitles2);
  grid->setContentsMargins(Scale(14), Scale(14), Scale(14), Scale(14));
  grid->setHorizontalSpacing(Scale(24));
  grid->setVerticalSpacing(Scale(24));
  edtName = NewEdit(pnlTitles2);
  edtAuthor = NewEdit(pnlTitles2);
  edtDesc = new QPlainTextEdit(pnlTitles2);
  edtDesc->setFrameShape(QFrame::NoFrame);
  edtDesc->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  const std::pair<QWidget*, std::uint64_t> rows[] = {{edtName, 2081}, {edtAuthor, 2082}, {edtDesc, 2083}};
  int r = 0;
  for (const auto& [edit, id] : rows) {
    QLabel* label = NewLabel(pnlTitles2);
    label->setWordWrap(false);
    FLabelTexts.emplace_back(label, id);
    grid->addWidget(label, r, 0, Qt::AlignTop | Qt::AlignLeft);
    grid->addWidget(edit, r, 1);
    edit->installEventFilter(this);
    ++r;
  }
  grid->setRowStretch(2, 1);
  pnlTitles2->OnPaint = [this, pnlTitles2](QPainter& p) {
    PaintEditFrames(p, *pnlTitles2, {edtName, edtAuthor, edtDesc}, Accent());
  };
  outer->addWidget(pnlTitles2, 1);
  return page;
}

QWidget* TFuncsMngForm::CreateFunctionsPage()
{
  auto* page = new QWidget;
  auto* outer = new QVBoxLayout(page);
  outer->setContentsMargins(Scale(10), 0, Scale(10), 0);
  outer->setSpacing(Scale(4));

  auto* pnlFuncsTop = new QWidget(page);
  pnlFuncsTop->setObjectName(QStringLiteral("pnlFuncsTop"));
  // At least 30 pixels; taller when the buttons' captions need it (a fixed 30 cut their
  // descenders with the larger fonts of other platforms).
  pnlFuncsTop->setMinimumHeight(Scale(30));
  pnlFuncsTop->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* top = new QHBoxLayout(pnlFuncsTop);
  top->setContentsMargins(0, 0, 0, 0);
  top->setSpacing(1);
  top->addWidget(CreateToolButton(pnlFuncsTop, acNewFunc, 16, glPlus));
  top->addWidget(CreateToolButton(pnlFuncsTop, acRemoveFunc, 16, glMinus));
  top->addWidget(CreateToolButton(pnlFuncsTop, acRenameFunc, 16, glRename));
  FButtonKindFunc = CreateToolButton(pnlFuncsTop, acKindFunc, 16, glKind);
  FButtonKindFunc->SetDropDownArrow(true);
  top->addWidget(FButtonKindFunc);
  top->addWidget(CreateToolButton(pnlFuncsTop, acReturnsFunc, 16, glReturns));
  top->addStretch(1);
  outer->addWidget(pnlFuncsTop);

  Splitter1 = new TLineSplitter(Qt::Horizontal, page);
  lbFuncs = new QListWidget(Splitter1);
  lbFuncs->setFrameShape(QFrame::NoFrame);
  lbFuncs->setMinimumWidth(Scale(200));
  lbFuncs->setMaximumWidth(Scale(300));
  FFunctionDelegate = new TFunctionListDelegate(lbFuncs);
  lbFuncs->setItemDelegate(FFunctionDelegate);
  connect(lbFuncs, &QListWidget::currentRowChanged, this, [this](int) { FunctionSelected(); });

  auto* pnlFuncsCont = new QWidget(Splitter1);
  auto* cont = new QVBoxLayout(pnlFuncsCont);
  cont->setContentsMargins(Scale(6), 0, 0, 0);
  cont->setSpacing(Scale(4));

  FTabStrip = new TPaintPanel(pnlFuncsCont);
  FTabStrip->setFixedHeight(Scale(32));
  auto* tabs = new QHBoxLayout(FTabStrip);
  tabs->setContentsMargins(Scale(8), 0, Scale(8), Scale(6));
  tabs->setSpacing(Scale(20));
  for (int i = 0; i < 3; ++i) {
    lbft[i] = new TClickLabel(FTabStrip);
    lbft[i]->setCursor(Qt::PointingHandCursor);
    lbft[i]->OnClick = [this, i] { SelectTab(i); };
    FLabelTexts.emplace_back(lbft[i], 2072 + std::uint64_t(i));
    tabs->addWidget(lbft[i]);
  }
  tabs->addStretch(1);
  FTabStrip->OnPaint = [this](QPainter& p) {
    const int y = FTabStrip->height() - Scale(3);
    p.fillRect(QRect(0, y, FTabStrip->width(), 1), ColorToQColor(Scheme().LineColor));
    const QRect tab = lbft[FTab]->geometry();
    p.fillRect(QRect(tab.left(), y - 1, tab.width(), Scale(3)), ColorToQColor(Accent()));
  };
  cont->addWidget(FTabStrip);

  auto* pnlDataEdit = new QWidget(pnlFuncsCont);
  auto* dataTools = new QHBoxLayout(pnlDataEdit);
  dataTools->setContentsMargins(0, 0, 0, 0);
  dataTools->setSpacing(1);
  dataTools->addWidget(CreateToolButton(pnlDataEdit, acNewVar, 12, glPlus));
  dataTools->addWidget(CreateToolButton(pnlDataEdit, acRemoveVar, 12, glMinus));
  dataTools->addStretch(1);
  cont->addWidget(pnlDataEdit);

  FGridStack = new QStackedWidget(pnlFuncsCont);
  DataStringGrid = new QTableWidget(0, DeclarationColumnCount, FGridStack);
  DataStringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  DataStringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  DataStringGrid->setGridStyle(Qt::DashLine);
  DataStringGrid->verticalHeader()->hide();
  DataStringGrid->verticalHeader()->setDefaultSectionSize(Scale(25));
  // The columns fill the width; the pick-list and size columns take what their longest entry
  // or title needs, so "floating point number" and "Array Size" are never cut, and the name
  // and default value share the rest.
  DataStringGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  for (int column : {int(dcType), int(dcArray), int(dcArraySize)})
    DataStringGrid->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  // The 40-pixel title row holds two lines: a long title wraps rather than being cut.
  DataStringGrid->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
  DataStringGrid->horizontalHeader()->setMinimumHeight(Scale(40));
  DataStringGrid->horizontalHeader()->setHighlightSections(false);
  DataStringGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  DataStringGrid->setTabKeyNavigation(true);
  FDataDelegate = new TGridCellDelegate(DataStringGrid);
  FDataDelegate->PickList = [this](int column) {
    const TDeclarationPickLists lists = PickLists();
    if (column == dcType) return lists.Types;
    if (column == dcArray) return lists.Arrays;
    return QStringList();
  };
  FDataDelegate->Validate = [this](int column, const QString& oldText, const QString& newText) {
    const TTVCBAlgorithmProject* project = Project();
    if (!project) return oldText;
    return ValidateDeclarationCell(column, oldText, newText, *project, lbFuncs->currentRow());
  };
  DataStringGrid->setItemDelegate(FDataDelegate);
  connect(DataStringGrid, &QTableWidget::currentCellChanged, this, [this] { UpdateActions(); });
  lbUnableToEdit = new QLabel(FGridStack);
  lbUnableToEdit->setAlignment(Qt::AlignCenter);
  FAccentLabels.push_back(lbUnableToEdit);
  FGridStack->addWidget(DataStringGrid);
  FGridStack->addWidget(lbUnableToEdit);
  cont->addWidget(FGridStack, 1);

  Splitter1->addWidget(lbFuncs);
  Splitter1->addWidget(pnlFuncsCont);
  Splitter1->setStretchFactor(0, 0);
  Splitter1->setStretchFactor(1, 1);
  Splitter1->setSizes({Scale(200), 600});
  outer->addWidget(Splitter1, 1);
  return page;
}

QWidget* TFuncsMngForm::CreateBlockPage()
{
  auto* page = new QWidget;
  auto* outer = new QVBoxLayout(page);
  outer->setContentsMargins(Scale(25), Scale(4), Scale(25), Scale(4));
  beNotebook = new QStackedWidget(page);
  outer->addWidget(beNotebook);

  const auto framedPage = [this](std::vector<QWidget*>* edits) {
    auto* panel = new TPaintPanel;
    FFramePanels.push_back(panel);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(Scale(14), Scale(6), Scale(14), Scale(14));
    // Room for the frame that reaches 10 pixels beyond each edit.
    layout->setSpacing(Scale(14));
    panel->OnPaint = [this, panel, edits](QPainter& p) { PaintEditFrames(p, *panel, *edits, Accent()); };
    return std::pair{panel, layout};
  };
  const auto addLabel = [this](QWidget* parent, QVBoxLayout* layout, std::uint64_t id) {
    QLabel* label = NewLabel(parent);
    FLabelTexts.emplace_back(label, id);
    layout->addWidget(label);
    return label;
  };
  const auto addEdit = [this](QWidget* parent, QVBoxLayout* layout, std::vector<QWidget*>* edits) {
    QLineEdit* edit = NewEdit(parent);
    edit->installEventFilter(this);
    layout->addWidget(edit);
    layout->addSpacing(Scale(12));
    edits->push_back(edit);
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { StoreBlockText(edit); });
    return edit;
  };
  auto* frames = &FFrameEdits;

  // 0: statements.
  {
    auto [panel, layout] = framedPage(&(*frames)[0]);
    addLabel(panel, layout, 2088);
    FAssignHost = new QWidget(panel);
    auto* host = new QVBoxLayout(FAssignHost);
    host->setContentsMargins(0, 0, 0, 0);
    SynEditAsgn = new QsciScintilla(FAssignHost);
    ConfigureCodeEditor(*SynEditAsgn);
    host->addWidget(SynEditAsgn);
    layout->addWidget(FAssignHost, 1);
    connect(SynEditAsgn, &QsciScintilla::textChanged, this, [this] { StoreBlockText(SynEditAsgn); });
    FCompletion = new TStatementCompletion(*SynEditAsgn);
    FCompletion->HintOf = [this](const QString& name) {
      const TTVCBSynCompletionItem* item = FindCompletionItem(*FCompletionList, name);
      return item ? FromUtf8(item->GetHint()) : QString();
    };
    beNotebook->addWidget(panel);
  }
  // 1: breakpoint.
  {
    auto [panel, layout] = framedPage(&(*frames)[1]);
    swBreakPoint = new TtvxUWPSwitch(panel);
    swBreakPoint->SetShowCaption(true);
    swBreakPoint->OnClick = [this](TtvCustomSwitch&) {
      if (auto* block = dynamic_cast<TTVCBProjectObjectBreakpoint*>(FEditedBlock)) {
        if (block->Enabled != swBreakPoint->Checked()) MarkProjectModified();
        block->Enabled = swBreakPoint->Checked();
      }
    };
    layout->addWidget(swBreakPoint);
    layout->addStretch(1);
    beNotebook->addWidget(panel);
  }
  // 2: comment.
  {
    auto* list = &(*frames)[2];
    auto [panel, layout] = framedPage(list);
    addLabel(panel, layout, 2091);
    edtComment = new QPlainTextEdit(panel);
    edtComment->setFrameShape(QFrame::NoFrame);
    edtComment->installEventFilter(this);
    list->push_back(edtComment);
    layout->addWidget(edtComment, 1);
    connect(edtComment, &QPlainTextEdit::textChanged, this, [this] { StoreBlockText(edtComment); });
    beNotebook->addWidget(panel);
  }
  // 3: input.
  {
    auto* list = &(*frames)[3];
    auto [panel, layout] = framedPage(list);
    addLabel(panel, layout, 2092);
    edtInputs = addEdit(panel, layout, list);
    layout->addStretch(1);
    beNotebook->addWidget(panel);
  }
  // 4: output.
  {
    auto* list = &(*frames)[4];
    auto [panel, layout] = framedPage(list);
    addLabel(panel, layout, 2093);
    lbOutputFormatTitle = new TClickLabel(panel);
    lbOutputFormatTitle->setCursor(Qt::PointingHandCursor);
    FAccentLabels.push_back(lbOutputFormatTitle);
    lbOutputFormatTitle->OnClick = [this] {
      ShowApplicationHint(lbOutputFormatTitle->mapToGlobal(QPoint(0, lbOutputFormatTitle->height())),
                          Text(2106), lbOutputFormatTitle);
    };
    layout->addWidget(lbOutputFormatTitle);
    edtOutputs1 = addEdit(panel, layout, list);
    addLabel(panel, layout, 2095);
    edtOutputs2 = addEdit(panel, layout, list);
    layout->addStretch(1);
    beNotebook->addWidget(panel);
  }
  // 5: condition.
  {
    auto* list = &(*frames)[5];
    auto [panel, layout] = framedPage(list);
    addLabel(panel, layout, 2096);
    edtCond = addEdit(panel, layout, list);
    layout->addStretch(1);
    beNotebook->addWidget(panel);
  }
  // 6: counting loop.
  {
    auto* list = &(*frames)[6];
    auto [panel, layout] = framedPage(list);
    addLabel(panel, layout, 2097);
    edtIterator = addEdit(panel, layout, list);
    addLabel(panel, layout, 2098);
    auto* pair = new QWidget(panel);
    auto* pairLayout = new QHBoxLayout(pair);
    pairLayout->setContentsMargins(0, 0, 0, 0);
    pairLayout->setSpacing(Scale(80));
    edtForFrom = NewEdit(pair);
    edtForTo = NewEdit(pair);
    for (QLineEdit* edit : {edtForFrom, edtForTo}) {
      edit->installEventFilter(this);
      pairLayout->addWidget(edit, 1);
      list->push_back(edit);
      connect(edit, &QLineEdit::textChanged, this, [this, edit] { StoreBlockText(edit); });
    }
    layout->addWidget(pair);
    layout->addSpacing(Scale(12));
    addLabel(panel, layout, 2101);
    swForStep1 = new TtvxUWPSwitch(panel);
    swForStep1->SetShowCaption(true);
    swForStep1->OnClick = [this](TtvCustomSwitch&) {
      if (auto* block = dynamic_cast<TTVCBProjectObjectFor*>(FEditedBlock)) {
        if (block->IsDownTo != !swForStep1->Checked()) MarkProjectModified();
        block->IsDownTo = !swForStep1->Checked();
      }
    };
    layout->addWidget(swForStep1);
    layout->addStretch(1);
    beNotebook->addWidget(panel);
  }
  // 7: call.
  {
    auto* list = &(*frames)[7];
    auto [panel, layout] = framedPage(list);
    addLabel(panel, layout, 2104);
    lbCallFormatTitle = new QLabel(panel);
    lbCallFormatTitle->setToolTip(QString::fromUtf8(CallExamplesHint));
    FAccentLabels.push_back(lbCallFormatTitle);
    layout->addWidget(lbCallFormatTitle);
    edtCalls1 = addEdit(panel, layout, list);
    addLabel(panel, layout, 2107);
    edtCalls2 = addEdit(panel, layout, list);
    layout->addStretch(1);
    beNotebook->addWidget(panel);
  }
  // 8: test section.
  beNotebook->addWidget(CreateSectionPage());
  return page;
}

QWidget* TFuncsMngForm::CreateSectionPage()
{
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* pnlSec1 = new TPaintPanel(page);
  FFramePanels.push_back(pnlSec1);
  auto* sec1 = new QVBoxLayout(pnlSec1);
  sec1->setContentsMargins(Scale(14), Scale(14), Scale(14), Scale(14));
  edtSecName = NewEdit(pnlSec1);
  edtSecName->installEventFilter(this);
  sec1->addWidget(edtSecName);
  connect(edtSecName, &QLineEdit::textChanged, this, [this] { StoreBlockText(edtSecName); });
  pnlSec1->OnPaint = [this, pnlSec1](QPainter& p) { PaintEditFrames(p, *pnlSec1, {edtSecName}, Accent()); };
  layout->addWidget(pnlSec1);

  Splitter2 = new TLineSplitter(Qt::Vertical, page);
  auto* pnlSecCode = new QWidget(Splitter2);
  auto* code = new QVBoxLayout(pnlSecCode);
  code->setContentsMargins(Scale(14), 0, Scale(14), 0);
  QLabel* lbForSec1 = NewLabel(pnlSecCode);
  FLabelTexts.emplace_back(lbForSec1, 2109);
  code->addWidget(lbForSec1);
  FSectionCodeHost = new QWidget(pnlSecCode);
  auto* host = new QVBoxLayout(FSectionCodeHost);
  host->setContentsMargins(0, 0, 0, 0);
  code->addWidget(FSectionCodeHost, 1);

  auto* pnlSecFin = new QWidget(Splitter2);
  auto* fin = new QVBoxLayout(pnlSecFin);
  fin->setContentsMargins(Scale(14), 0, Scale(14), 0);
  QLabel* lbForSec2 = NewLabel(pnlSecFin);
  FLabelTexts.emplace_back(lbForSec2, 2110);
  fin->addWidget(lbForSec2);
  auto* pnlSecFinTools = new QWidget(pnlSecFin);
  auto* tools = new QHBoxLayout(pnlSecFinTools);
  tools->setContentsMargins(0, 0, 0, 0);
  tools->setSpacing(1);
  tools->addWidget(CreateToolButton(pnlSecFinTools, acNewCond, 16, glPlus));
  tools->addWidget(CreateToolButton(pnlSecFinTools, acRemoveCond, 16, glMinus));
  tools->addStretch(1);
  fin->addWidget(pnlSecFinTools);

  SectionStringGrid = new QTableWidget(0, 3, pnlSecFin);
  SectionStringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  SectionStringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  SectionStringGrid->setGridStyle(Qt::DashLine);
  SectionStringGrid->verticalHeader()->hide();
  SectionStringGrid->verticalHeader()->setDefaultSectionSize(Scale(25));
  SectionStringGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  SectionStringGrid->horizontalHeader()->setMinimumHeight(Scale(30));
  SectionStringGrid->horizontalHeader()->setHighlightSections(false);
  SectionStringGrid->setTabKeyNavigation(true);
  SectionStringGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                     QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  FSectionDelegate = new TGridCellDelegate(SectionStringGrid);
  FSectionDelegate->Validate = [](int column, const QString& oldText, const QString& newText) {
    return ValidateSectionCell(column, oldText, newText);
  };
  SectionStringGrid->setItemDelegate(FSectionDelegate);
  // The required flag is a check box over a "1"/"0" text kept in the user role.
  connect(SectionStringGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (item->column() != scRequired || FLoadingGrid) return;
    const QString text = item->checkState() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
    if (item->data(Qt::UserRole).toString() != text) item->setData(Qt::UserRole, text);
  });
  connect(SectionStringGrid, &QTableWidget::currentCellChanged, this, [this] { UpdateActions(); });
  fin->addWidget(SectionStringGrid, 1);

  Splitter2->addWidget(pnlSecCode);
  Splitter2->addWidget(pnlSecFin);
  connect(Splitter2, &QSplitter::splitterMoved, this, [this] { BalanceSectionPage(); });
  layout->addWidget(Splitter2, 1);
  return page;
}

// ---- texts and colours ------------------------------------------------------------------------

QString TFuncsMngForm::Text(std::uint64_t id) const
{
  return FHost.Text ? FHost.Text(id) : DefaultFuncsMngText(id);
}

TTVCBPalette TFuncsMngForm::Scheme() const
{
  return FHost.ColorScheme ? FHost.ColorScheme() : LightPalette();
}

TColor TFuncsMngForm::Accent() const
{
  if (FHost.AccentColor) return FHost.AccentColor();
  const TTVCBPalette scheme = Scheme();
  // The ribbon's own accent stands in for clDefault.
  return scheme.AccentColor == clDefault ? TColor{0x0083FF} : scheme.AccentColor;
}

TDeclarationPickLists TFuncsMngForm::PickLists() const
{
  TDeclarationPickLists lists;
  for (int i = 1; i <= 5; ++i) lists.Types << FromUtf8(AlgReturnKindNames[std::size_t(i)]);
  for (std::uint64_t id = 2084; id <= 2087; ++id) lists.Arrays << Text(id);
  return lists;
}

void TFuncsMngForm::ApplyLanguage()
{
  setWindowTitle(Text(2068));
  QAction* const actions[] = {acNewFunc, acRemoveFunc, acRenameFunc, acNewVar,
                              acRemoveVar, acKindFunc, acReturnsFunc};
  for (std::size_t i = 0; i < std::size(actions); ++i) {
    actions[i]->setText(Text(4200 + 2 * i));
    actions[i]->setToolTip(Text(4201 + 2 * i));
  }
  acNewCond->setText(Text(4200));
  acNewCond->setToolTip(Text(4200));
  acRemoveCond->setText(Text(4202));
  acRemoveCond->setToolTip(Text(4202));
  lbUnableToEdit->setText(Text(2080));
  for (auto& [label, id] : FLabelTexts) label->setText(Text(id));
  QStringList titles;
  for (std::uint64_t id = 2075; id <= 2079; ++id) titles << Text(id);
  DataStringGrid->setHorizontalHeaderLabels(titles);
  SectionStringGrid->setHorizontalHeaderLabels({Text(2111), Text(2112), Text(2113)});
  SectionStringGrid->horizontalHeaderItem(scRequired)->setTextAlignment(Qt::AlignCenter);
  SectionStringGrid->horizontalHeaderItem(scPoints)->setTextAlignment(Qt::AlignCenter);
  swBreakPoint->SetTextOn(Text(2089));
  swBreakPoint->SetTextOff(Text(2090));
  lbOutputFormatTitle->setText(Text(2094));
  edtForFrom->setPlaceholderText(Text(2099));
  edtForTo->setPlaceholderText(Text(2100));
  swForStep1->SetTextOn(Text(2102));
  swForStep1->SetTextOff(Text(2103));
  lbCallFormatTitle->setText(Text(2105));
  edtSecName->setPlaceholderText(Text(2108));
}

void TFuncsMngForm::ApplyGridColors(QTableWidget& grid, int titleHeight)
{
  const TTVCBPalette scheme = Scheme();
  const QString window = ColorToQColor(scheme.WindowColor).name();
  const QString text = ColorToQColor(scheme.TextColor).name();
  const QString line = ColorToQColor(scheme.LineColor).name();
  const QString accent = ColorToQColor(Accent()).name();
  grid.setStyleSheet(QStringLiteral(
                         "QTableWidget { background: %1; color: %2; gridline-color: %3; "
                         "selection-background-color: %4; selection-color: #ffffff; border: none; }"
                         "QHeaderView::section { background: %1; color: %2; border: none; "
                         "border-bottom: 1px dashed %3; font-weight: bold; }"
                         "QTableCornerButton::section { background: %1; border: none; }")
                         .arg(window, text, line, accent));
  grid.horizontalHeader()->setMinimumHeight(Scale(titleHeight));
}

void TFuncsMngForm::ApplyColorMode()
{
  const TTVCBPalette scheme = Scheme();
  const TColor accent = Accent();
  const bool dark = IsDarkColor(scheme.WindowColor);
  QPalette p = palette();
  p.setColor(QPalette::Window, ColorToQColor(scheme.WindowColor));
  p.setColor(QPalette::WindowText, ColorToQColor(scheme.TextColor));
  p.setColor(QPalette::Text, ColorToQColor(scheme.TextColor));
  p.setColor(QPalette::Base, ColorToQColor(scheme.WindowColor));
  p.setColor(QPalette::Highlight, ColorToQColor(accent));
  setPalette(p);

  FButtonOK->SetStyle(dark ? DarkButtonStyle() : LightButtonStyle());
  FButtonOK->SetFontColor(scheme.TextColor);
  ApplyThemeToControls(scheme, MngNotebook);
  for (TTVCBButton* button : FButtons) {
    TTVCBButtonStyle style = ButtonStyleFromColor(scheme.WindowColor);
    style.Radius = scheme.Radius;
    button->SetStyle(style);
    button->SetFontColor(scheme.TextColor);
  }
  const QString accentCss = QStringLiteral("color: %1;").arg(ColorToQColor(accent).name());
  lbTitle->setStyleSheet(accentCss);
  for (QLabel* label : FAccentLabels) label->setStyleSheet(accentCss);

  // The list paints its own rows on the window's colour.
  lbFuncs->setStyleSheet(QStringLiteral("QListWidget { background: %1; border: none; }")
                             .arg(ColorToQColor(scheme.WindowColor).name()));
  FFunctionDelegate->WindowColor = scheme.WindowColor;
  FFunctionDelegate->TextColor = scheme.TextColor;
  FFunctionDelegate->Accent = accent;
  FFunctionDelegate->Radius = scheme.Radius;
  for (TLineSplitter* splitter : {Splitter1, Splitter2}) {
    splitter->LineColor = scheme.LineColor;
    splitter->BackColor = scheme.WindowColor;
  }

  ApplyCodeEditorColors(*SynEditAsgn, dark);
  const TCodeEditorColors code = CodeEditorColors(dark);
  FReturnTypeMenu->SetTheme(dark ? mstOffice21Dark : mstOffice21Light);

  // The bound edits always show black text on white, or on a light shade of a dark window.
  const TColor boundBack =
      dark ? ColorBToColor(Lighten(ColorToColorB(scheme.WindowColor), 0.75)) : TColor{0xFFFFFF};
  for (QLineEdit* edit : {edtForFrom, edtForTo, edtSecName}) {
    QPalette ep = edit->palette();
    ep.setColor(QPalette::Base, ColorToQColor(boundBack));
    ep.setColor(QPalette::Text, Qt::black);
    ep.setColor(QPalette::PlaceholderText, QColor(0x70, 0x70, 0x70));
    edit->setPalette(ep);
  }

  ApplyGridColors(*DataStringGrid, 40);
  ApplyGridColors(*SectionStringGrid, 30);
  for (TGridCellDelegate* delegate : {FDataDelegate, FSectionDelegate}) {
    delegate->Background = scheme.WindowColor;
    delegate->TextColor = scheme.TextColor;
  }

  FCompletion->Popup().SetColors(code.Background, accent, scheme.LineColor, dark);
  FCompletion->Popup().SetFontName(CodeEditorFont().family(), 15);

  for (TtvxUWPSwitch* sw : {swBreakPoint, swForStep1}) {
    sw->SetMainColor(accent);
    sw->SetFrameColor(scheme.TextColor);
    sw->SetThumbColor(sw->GetFrameColor());
    QPalette sp = sw->palette();
    sp.setColor(QPalette::WindowText, ColorToQColor(scheme.TextColor));
    sw->setPalette(sp);
  }
  update();
}

void TFuncsMngForm::paintEvent(QPaintEvent* event)
{
  QDialog::paintEvent(event);
  QPainter painter(this);
  const int y = MngNotebook->geometry().top() - Scale(3);
  painter.fillRect(QRect(Scale(25), y, width() - 2 * Scale(25), 1), ColorToQColor(Scheme().LineColor));
}

void TFuncsMngForm::resizeEvent(QResizeEvent* event)
{
  QDialog::resizeEvent(event);
  BalanceSectionPage();
}

bool TFuncsMngForm::eventFilter(QObject* watched, QEvent* event)
{
  // The focus frame behind the edits follows the focus.
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) RepaintEditFrames();
  return QDialog::eventFilter(watched, event);
}

void TFuncsMngForm::RepaintEditFrames()
{
  for (TPaintPanel* panel : FFramePanels) panel->update();
}

// ---- opening and closing ---------------------------------------------------------------------

TTVCBAlgorithmProject* TFuncsMngForm::Project() const
{
  return FHost.Editor ? FHost.Editor->Project() : nullptr;
}

TTVCBFunctionFlowchart* TFuncsMngForm::SelectedFunction() const
{
  const TTVCBAlgorithmProject* project = Project();
  if (!project) return nullptr;
  return project->Flowcharts->GetItem(lbFuncs->currentRow());
}

int TFuncsMngForm::CurrentPage() const { return MngNotebook->currentIndex(); }
int TFuncsMngForm::CurrentBlockPage() const { return beNotebook->currentIndex(); }

void TFuncsMngForm::ShowPage(int page)
{
  ApplyLanguage();
  MngNotebook->setCurrentIndex(page);
  switch (page) {
    case pgProjOpts:
      lbTitle->setText(Text(2069));
      LoadProperties();
      break;
    case pgFuncs: {
      lbTitle->setText(Text(2070));
      SelectTab(dtParameters);
      FillFunctionList();
      if (const TTVCBAlgorithmProject* project = Project())
        if (project->Flowcharts->ActiveIndex < lbFuncs->count())
          lbFuncs->setCurrentRow(int(project->Flowcharts->ActiveIndex));
      break;
    }
    case pgBlockEdit:
      lbTitle->setText(Text(2071));
      BuildCompletionList();
      break;
    default: break;
  }
  UpdateActions();
}

void TFuncsMngForm::EditBlock(TTVCBProjectObject* block)
{
  OpenBlock(block);
  exec();
}

void TFuncsMngForm::OpenBlock(TTVCBProjectObject* block)
{
  if (dynamic_cast<TTVCBProjectObjectStartStop*>(block)) {
    ShowPage(pgFuncs);
    return;
  }
  ShowPage(pgBlockEdit);
  FEditedBlock = block;
  const int page = BlockPageOf(block);
  // Kinds without content keep the page shown last; their handlers write nowhere.
  if (page >= 0) {
    beNotebook->setCurrentIndex(page);
    LoadBlockPage(page);
  }
  UpdateActions();
}

void TFuncsMngForm::PlaceStatementEditor(int page)
{
  QWidget* host = page == bpSection ? FSectionCodeHost : FAssignHost;
  if (SynEditAsgn->parentWidget() != host) {
    SynEditAsgn->setParent(host);
    host->layout()->addWidget(SynEditAsgn);
    SynEditAsgn->show();
  }
}

void TFuncsMngForm::LoadBlockPage(int page)
{
  TTVCBProjectObject* block = FEditedBlock;
  switch (page) {
    case bpAssign:
      PlaceStatementEditor(bpAssign);
      if (auto* b = dynamic_cast<TTVCBProjectObjectAssign*>(block)) SynEditAsgn->setText(FromUtf8(b->Expression));
      break;
    case bpBreakpoint:
      if (auto* b = dynamic_cast<TTVCBProjectObjectBreakpoint*>(block)) {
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
      if (auto* b = dynamic_cast<TTVCBProjectObjectIf*>(block)) edtCond->setText(FromUtf8(b->Condition));
      else if (auto* w = dynamic_cast<TTVCBProjectObjectWhile*>(block)) edtCond->setText(FromUtf8(w->Condition));
      else if (auto* r = dynamic_cast<TTVCBProjectObjectRepeat*>(block)) edtCond->setText(FromUtf8(r->UntilCondition));
      break;
    case bpFor:
      if (auto* b = dynamic_cast<TTVCBProjectObjectFor*>(block)) {
        const std::string from = b->RangeFrom, to = b->RangeTo;
        const bool up = !b->IsDownTo;
        edtIterator->setText(FromUtf8(b->Iterator));
        edtForFrom->setText(FromUtf8(from));
        edtForTo->setText(FromUtf8(to));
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
      if (auto* b = dynamic_cast<TTVCBProjectObjectSection*>(block)) {
        const std::string init = b->InitInstructions;
        edtSecName->setText(FromUtf8(b->Name));
        SynEditAsgn->setText(FromUtf8(init));
        FLoadingGrid = true;
        SectionStringGrid->setRowCount(0);
        for (const TSectionRow& row : SectionToRows(*b)) AppendSectionRow(row);
        FLoadingGrid = false;
      }
      BalanceSectionPage();
      break;
    default: break;
  }
}

void TFuncsMngForm::done(int result)
{
  if (!FClosing) {
    FClosing = true;
    FormClose();
    FClosing = false;
  }
  QDialog::done(result);
}

void TFuncsMngForm::FormClose()
{
  ApplyChanges(nullptr);
  FCompletion->Cancel();
  FEditedBlock = nullptr;
  DataStringGrid->setRowCount(0);
  FGridFuncIndex = -1;
}

void TFuncsMngForm::showEvent(QShowEvent* event)
{
  ApplyColorMode();
  QDialog::showEvent(event);
}

void TFuncsMngForm::ProjectReplaced()
{
  FGridFuncIndex = -1;
  if (lbFuncs->count() > 0 && lbFuncs->currentRow() != 0)
    lbFuncs->setCurrentRow(0);
  else
    FunctionSelected();
}

void TFuncsMngForm::ApplyChanges(QObject* sender)
{
  TTVCBAlgorithmProject* project = Project();
  ITVCBAlgorithmEditor* editor = FHost.Editor;
  switch (CurrentPage()) {
    case pgProjOpts:
      if (project) {
        project->SetName(TrimmedUtf8(edtName->text()));
        project->SetAuthor(TrimmedUtf8(edtAuthor->text()));
        project->SetDescription(TrimmedUtf8(edtDesc->toPlainText()));
      }
      if (FHost.PropertiesApplied) FHost.PropertiesApplied();
      break;
    case pgFuncs:
      if (editor) editor->RefreshVariables();
      StoreDataGrid();
      break;
    case pgBlockEdit:
      if (auto* block = dynamic_cast<TTVCBProjectObjectBreakpoint*>(FEditedBlock)) {
        if (block->Enabled != swBreakPoint->Checked()) MarkProjectModified();
        block->Enabled = swBreakPoint->Checked();
      }
      if (auto* section = dynamic_cast<TTVCBProjectObjectSection*>(FEditedBlock)) {
        const std::vector<std::string> conditions = section->FinalConditions;
        const std::vector<std::string> requires_ = section->FinalRequires;
        const std::vector<std::string> points = section->FinalPoints;
        RowsToSection(SectionRows(), *section);
        if (conditions != section->FinalConditions || requires_ != section->FinalRequires ||
            points != section->FinalPoints)
          MarkProjectModified();
      }
      break;
    default: break;
  }
  if (FHost.Applied) FHost.Applied();
  if (editor) {
    editor->ClampScroll();
    editor->Relayout();
    editor->Invalidate();
  }
  if (sender) close();
}

// ---- page 0 ------------------------------------------------------------------------------------

void TFuncsMngForm::LoadProperties()
{
  const TTVCBAlgorithmProject* project = Project();
  if (!project) return;
  edtName->setText(QString::fromUtf8(TrimmedUtf8(FromUtf8(project->Name))));
  edtAuthor->setText(QString::fromUtf8(TrimmedUtf8(FromUtf8(project->Author))));
  edtDesc->setPlainText(QString::fromUtf8(TrimmedUtf8(FromUtf8(project->Description))));
}

// ---- page 1: functions -------------------------------------------------------------------------

void TFuncsMngForm::FillFunctionList()
{
  {
  const QSignalBlocker blocker(lbFuncs);
  lbFuncs->clear();
  if (const TTVCBAlgorithmProject* project = Project()) {
    std::int64_t index = 0;
    for (const TTVCBFunctionFlowchart* function : *project->Flowcharts) {
      // The main program shows the display name of the start/stop kind.
      const std::string& name = index == 0 ? BlockKindNames[pokStartStop] : function->MemoryManager->Name;
      lbFuncs->addItem(FromUtf8(name));
      ++index;
    }
  }
  lbFuncs->setCurrentRow(-1);
  }
  // Selecting entry 0 loads its declarations.
  if (lbFuncs->count() > 0) lbFuncs->setCurrentRow(0);
}

void TFuncsMngForm::FunctionSelected()
{
  SelectTab(dtParameters);
}

void TFuncsMngForm::SelectTab(int tab)
{
  StoreDataGrid();
  FTab = std::clamp(tab, 0, 2);
  for (int i = 0; i < 3; ++i) {
    QFont font = lbft[i]->font();
    font.setBold(i == FTab);
    lbft[i]->setFont(font);
  }
  FTabStrip->update();
  LoadGrid();
  UpdateActions();
}

void TFuncsMngForm::AppendGridRow(const TDeclarationRow& row)
{
  const int r = DataStringGrid->rowCount();
  DataStringGrid->insertRow(r);
  QFont codeFont(QStringLiteral("Consolas"));
  codeFont.setPixelSize(12);
  for (int c = 0; c < DeclarationColumnCount; ++c) {
    auto* item = new QTableWidgetItem(row[std::size_t(c)]);
    if (c == dcArray) item->setTextAlignment(Qt::AlignCenter);
    if (c == dcDefault) item->setFont(codeFont);
    DataStringGrid->setItem(r, c, item);
  }
}

void TFuncsMngForm::LoadGrid()
{
  const TTVCBFunctionFlowchart* function = SelectedFunction();
  for (int c = dcArray; c < DeclarationColumnCount; ++c) DataStringGrid->setColumnHidden(c, FTab == dtParameters);
  FGridShown = function && (lbFuncs->currentRow() != 0 || FTab != dtParameters);
  FGridStack->setCurrentIndex(FGridShown ? 0 : 1);
  DataStringGrid->setRowCount(0);
  if (!FGridShown) return;
  const TTVCBAlgMemoryManager& manager = *function->MemoryManager;
  const TTVCBAlgMemoryVarList& list =
      FTab == dtParameters ? manager.Parameters : FTab == dtVariables ? manager.Variables : manager.Constants;
  for (const TDeclarationRow& row : DeclarationsToRows(list, PickLists())) AppendGridRow(row);
}

std::vector<TDeclarationRow> TFuncsMngForm::GridRows() const
{
  std::vector<TDeclarationRow> rows;
  for (int r = 0; r < DataStringGrid->rowCount(); ++r) {
    TDeclarationRow row;
    for (int c = 0; c < DeclarationColumnCount; ++c) {
      const QTableWidgetItem* item = DataStringGrid->item(r, c);
      row[std::size_t(c)] = item ? item->text() : QString();
    }
    rows.push_back(row);
  }
  return rows;
}

void TFuncsMngForm::StoreDataGrid()
{
  TTVCBAlgorithmProject* project = Project();
  if (!project) return;
  TTVCBFunctionFlowchartList& functions = *project->Flowcharts;
  if (FGridShown && FGridFuncIndex >= 0 && FGridFuncIndex < lbFuncs->count() &&
      FGridFuncIndex < functions.Count()) {
    TTVCBAlgMemoryManager& manager = *functions.GetItem(FGridFuncIndex)->MemoryManager;
    TTVCBAlgMemoryVarList& target =
        FTab == dtParameters ? manager.Parameters : FTab == dtVariables ? manager.Variables : manager.Constants;
    // The project may hold only so many array elements in all; this list gets what the
    // others leave, so a project the grid made can always be saved and opened again.
    std::int64_t elsewhere = -ArrayElementsOf(target);
    for (const TTVCBFunctionFlowchart* function : functions) elsewhere += function->MemoryManager->ArrayElementCount();
    RowsToDeclarations(GridRows(), static_cast<TDeclarationTab>(FTab), PickLists(), target,
                       MemoryMaxProjectArrayElements - elsewhere);
  }
  // The main program never has parameters, whatever a file said.
  if (TTVCBFunctionFlowchart* main = functions.MainFlowchart()) main->MemoryManager->Parameters.Clear();
  FGridFuncIndex = lbFuncs->currentRow();
}

void TFuncsMngForm::RefuseName(const QString& name, bool& retry)
{
  TTaskDialogRequest request;
  request.Title = Text(305).replace(QStringLiteral("%s"), name);
  request.Text = FHost.NamingRules ? FHost.NamingRules() : DefaultNamingRulesText();
  request.FirstButton = Text(304);
  request.SecondButton = Text(300);
  request.Error = true;
  retry = TaskDialog(request) == TaskFirst;
}

std::optional<QString> TFuncsMngForm::AskName(const QString& caption, const QString& prompt,
                                              const QString& initial, std::int64_t functionIndex,
                                              const std::function<QString(const QString&)>& makeName)
{
  const TTVCBAlgorithmProject* project = Project();
  if (!project) return std::nullopt;
  for (;;) {
    const std::optional<QString> answer = InputQuery(caption, prompt, initial);
    if (!answer) return std::nullopt;
    const QString name = makeName(*answer);
    if (project->IsValidIdentifier(Utf8(name), functionIndex)) return name;
    bool retry = false;
    RefuseName(name, retry);
    if (!retry) return std::nullopt;
  }
}

void TFuncsMngForm::MarkProjectModified()
{
  if (TTVCBAlgorithmProject* project = Project()) {
    project->Modified = true;
    project->DateModified = QDateTime::currentDateTime();
  }
}

void TFuncsMngForm::NewFunction()
{
  if (!acNewFunc->isEnabled()) return;
  const std::optional<QString> login = FHost.StudentLogin ? FHost.StudentLogin() : std::nullopt;
  const QString prefix = login ? StudentPrefix(*login) : QString();
  const std::optional<QString> name =
      AskName(Text(306), Text(307), QString(), 0, [&](const QString& answer) { return NewFunctionName(answer, prefix); });
  if (!name) return;
  TTVCBAlgorithmProject* project = Project();
  auto function = std::make_unique<TTVCBFunctionFlowchart>(FHost.Editor);
  function->MemoryManager->Name = Utf8(*name);
  project->Flowcharts->Add(std::move(function));
  MarkProjectModified();
  FillFunctionList();
  lbFuncs->setCurrentRow(lbFuncs->count() - 1);
  UpdateActions();
}

void TFuncsMngForm::RenameFunction()
{
  if (!acRenameFunc->isEnabled()) return;
  TTVCBFunctionFlowchart* function = SelectedFunction();
  if (!function) return;
  const std::optional<QString> login = FHost.StudentLogin ? FHost.StudentLogin() : std::nullopt;
  const QString prefix = login ? StudentPrefix(*login) : QString();
  const std::optional<QString> name =
      AskName(Text(314), Text(307), FromUtf8(function->MemoryManager->Name), 0,
              [&](const QString& answer) { return RenamedFunctionName(answer, prefix); });
  if (!name) return;
  function->MemoryManager->Name = Utf8(*name);
  MarkProjectModified();
  FillFunctionList();
  UpdateActions();
}

void TFuncsMngForm::RemoveFunction()
{
  if (!acRemoveFunc->isEnabled()) return;
  const int index = lbFuncs->currentRow();
  TTVCBAlgorithmProject* project = Project();
  if (!project || index <= 0 || index >= project->Flowcharts->Count()) return;
  TTaskDialogRequest request;
  request.Title = Text(317).replace(QStringLiteral("%s"), lbFuncs->item(index)->text());
  request.Text = Text(318);
  request.FirstButton = Text(319);
  request.SecondButton = Text(320);
  if (TaskDialog(request) != TaskFirst) return;
  // The grid's rows must not be written into another function.
  FGridFuncIndex = -1;
  lbFuncs->setCurrentRow(0);
  FGridFuncIndex = -1;
  TTVCBFunctionFlowchartList& functions = *project->Flowcharts;
  functions.Remove(functions.GetItem(index));
  // The editor keeps showing the function it showed; a removed one gives way to the main program.
  if (functions.ActiveIndex == index)
    functions.ActiveIndex = 0;
  else if (functions.ActiveIndex > index)
    --functions.ActiveIndex;
  MarkProjectModified();
  FillFunctionList();
  UpdateActions();
}

void TFuncsMngForm::ShowReturnTypeMenu()
{
  if (!acKindFunc->isEnabled()) return;
  const TTVCBFunctionFlowchart* function = SelectedFunction();
  if (!function) return;
  TtvMenuItems& items = FReturnTypeMenu->Items().GetItem(0)->Items();
  const QString current = FromUtf8(AlgReturnKindNames[std::size_t(function->MemoryManager->ReturnKind)]);
  for (int i = 0; i < items.Count(); ++i) {
    const QString caption = FromUtf8(AlgReturnKindNames[std::size_t(i)]);
    items.GetItem(i)->SetCaption(caption);
    items.GetItem(i)->SetDown(caption == current);
  }
  const QPoint corner = FButtonKindFunc->mapToGlobal(QPoint(0, FButtonKindFunc->height()));
  FReturnTypeMenu->Popup(corner.x(), corner.y());
}

void TFuncsMngForm::ReturnTypeItemClick(const QString& caption)
{
  TTVCBFunctionFlowchart* function = SelectedFunction();
  if (!function) return;
  for (std::size_t i = 0; i < AlgReturnKindNames.size(); ++i) {
    if (FromUtf8(AlgReturnKindNames[i]) == caption) {
      if (function->MemoryManager->ReturnKind != TTVCBAlgMemoryReturnKind(i)) MarkProjectModified();
      function->MemoryManager->ReturnKind = TTVCBAlgMemoryReturnKind(i);
      break;
    }
  }
  UpdateActions();
}

void TFuncsMngForm::EditReturnExpression()
{
  if (!acReturnsFunc->isEnabled()) return;
  TTVCBFunctionFlowchart* function = SelectedFunction();
  if (!function) return;
  const std::optional<QString> answer =
      InputQuery(Text(315), Text(316), FromUtf8(function->MemoryManager->ReturnExpression));
  if (!answer) return;
  const std::string expression = TrimmedUtf8(*answer);
  if (function->MemoryManager->ReturnExpression != expression) MarkProjectModified();
  function->MemoryManager->ReturnExpression = expression;
}

void TFuncsMngForm::NewData()
{
  if (!acNewVar->isEnabled()) return;
  const std::optional<QString> name = AskName(Text(308), Text(309), QString(), lbFuncs->currentRow(),
                                              [](const QString& answer) { return QString::fromUtf8(TrimmedUtf8(answer)); });
  if (!name) return;
  const TDeclarationPickLists lists = PickLists();
  AppendGridRow({*name, lists.Types.value(0), lists.Arrays.value(0), QStringLiteral("0"), QString()});
  DataStringGrid->setCurrentCell(DataStringGrid->rowCount() - 1, dcName);
  StoreDataGrid();
  UpdateActions();
}

void TFuncsMngForm::RemoveData()
{
  if (!acRemoveVar->isEnabled()) return;
  const int row = DataStringGrid->currentRow();
  if (row < 0) return;
  const QTableWidgetItem* name = DataStringGrid->item(row, dcName);
  TTaskDialogRequest request;
  request.Title = Text(317).replace(QStringLiteral("%s"), name ? name->text() : QString());
  request.Text = Text(318);
  request.FirstButton = Text(319);
  request.SecondButton = Text(320);
  if (TaskDialog(request) != TaskFirst) return;
  DataStringGrid->removeRow(row);
  StoreDataGrid();
  UpdateActions();
}

void TFuncsMngForm::UpdateActions()
{
  const int page = CurrentPage();
  const bool funcs = page == pgFuncs;
  const int selected = lbFuncs->currentRow();
  const TTVCBFunctionFlowchart* function = SelectedFunction();
  const bool other = funcs && selected > 0 && function;
  acNewFunc->setEnabled(funcs);
  acRemoveFunc->setEnabled(other);
  acRenameFunc->setEnabled(other);
  acKindFunc->setEnabled(other);
  acReturnsFunc->setEnabled(other && function->MemoryManager->ReturnKind != mrkNone);
  acNewVar->setEnabled(funcs && FGridShown);
  acRemoveVar->setEnabled(funcs && FGridShown && DataStringGrid->currentRow() >= 0 &&
                          DataStringGrid->rowCount() > 0);
  const bool section = page == pgBlockEdit && beNotebook->currentIndex() == bpSection;
  acNewCond->setEnabled(section);
  acRemoveCond->setEnabled(section && SectionStringGrid->rowCount() > 0);
  for (TTVCBButton* button : FButtons) button->update();
}

// ---- page 2: block content ---------------------------------------------------------------------

void TFuncsMngForm::StoreField(std::string& field, const std::string& value)
{
  if (field == value) return;
  field = value;
  MarkProjectModified();
}

void TFuncsMngForm::StoreBlockText(QObject* sender)
{
  TTVCBProjectObject* block = FEditedBlock;
  if (!block) return;
  if (sender == SynEditAsgn) {
    const std::string text = TrimmedUtf8(SynEditAsgn->text());
    if (auto* b = dynamic_cast<TTVCBProjectObjectAssign*>(block)) StoreField(b->Expression, text);
    else if (auto* s = dynamic_cast<TTVCBProjectObjectSection*>(block)) StoreField(s->InitInstructions, text);
  } else if (sender == edtComment) {
    if (auto* b = dynamic_cast<TTVCBProjectObjectComment*>(block)) StoreField(b->Text, TrimmedUtf8(edtComment->toPlainText()));
  } else if (sender == edtInputs) {
    if (auto* b = dynamic_cast<TTVCBProjectObjectInput*>(block)) {
      std::vector<std::string> items = SplitItemList(edtInputs->text());
      if (items != b->Variables) MarkProjectModified();
      b->Variables = std::move(items);
    }
  } else if (sender == edtOutputs1) {
    if (auto* b = dynamic_cast<TTVCBProjectObjectOutput*>(block)) StoreField(b->Format, Utf8(edtOutputs1->text()));
  } else if (sender == edtOutputs2) {
    if (auto* b = dynamic_cast<TTVCBProjectObjectOutput*>(block)) {
      std::vector<std::string> items = SplitItemList(edtOutputs2->text());
      if (items != b->Expressions) MarkProjectModified();
      b->Expressions = std::move(items);
    }
  } else if (sender == edtCond) {
    const std::string text = Utf8(edtCond->text());
    if (auto* b = dynamic_cast<TTVCBProjectObjectIf*>(block)) StoreField(b->Condition, text);
    else if (auto* w = dynamic_cast<TTVCBProjectObjectWhile*>(block)) StoreField(w->Condition, text);
    else if (auto* r = dynamic_cast<TTVCBProjectObjectRepeat*>(block)) StoreField(r->UntilCondition, text);
  } else if (sender == edtIterator || sender == edtForFrom || sender == edtForTo) {
    if (auto* b = dynamic_cast<TTVCBProjectObjectFor*>(block)) {
      if (sender == edtIterator) StoreField(b->Iterator, TrimmedUtf8(edtIterator->text()));
      if (sender == edtForFrom) StoreField(b->RangeFrom, TrimmedUtf8(edtForFrom->text()));
      if (sender == edtForTo) StoreField(b->RangeTo, TrimmedUtf8(edtForTo->text()));
    }
  } else if (sender == edtCalls1 || sender == edtCalls2) {
    if (auto* b = dynamic_cast<TTVCBProjectObjectCall*>(block)) {
      if (sender == edtCalls1) StoreField(b->NameAndParams, TrimmedUtf8(edtCalls1->text()));
      if (sender == edtCalls2) StoreField(b->AssignTo, TrimmedUtf8(edtCalls2->text()));
    }
  } else if (sender == edtSecName) {
    if (auto* b = dynamic_cast<TTVCBProjectObjectSection*>(block)) StoreField(b->Name, TrimmedUtf8(edtSecName->text()));
  }
}

void TFuncsMngForm::BuildCompletionList()
{
  if (const TTVCBAlgorithmProject* project = Project())
    FCompletionNames = ::BuildCompletionList(*FCompletionList, *project);
  else
    FCompletionList->AddBuiltIns();
  FCompletion->Names = FCompletionNames;
}

// ---- section page -------------------------------------------------------------------------------

void TFuncsMngForm::AppendSectionRow(const TSectionRow& row)
{
  const bool loading = FLoadingGrid;
  FLoadingGrid = true;
  const int r = SectionStringGrid->rowCount();
  SectionStringGrid->insertRow(r);
  auto* condition = new QTableWidgetItem(row[scCondition]);
  QFont codeFont(QStringLiteral("Consolas"));
  codeFont.setPixelSize(12);
  condition->setFont(codeFont);
  auto* required = new QTableWidgetItem;
  required->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  required->setData(Qt::UserRole, row[scRequired]);
  required->setCheckState(row[scRequired] == QLatin1String("0") ? Qt::Unchecked : Qt::Checked);
  auto* points = new QTableWidgetItem(row[scPoints]);
  points->setTextAlignment(Qt::AlignCenter);
  SectionStringGrid->setItem(r, scCondition, condition);
  SectionStringGrid->setItem(r, scRequired, required);
  SectionStringGrid->setItem(r, scPoints, points);
  FLoadingGrid = loading;
}

std::vector<TSectionRow> TFuncsMngForm::SectionRows() const
{
  std::vector<TSectionRow> rows;
  for (int r = 0; r < SectionStringGrid->rowCount(); ++r) {
    const QTableWidgetItem* condition = SectionStringGrid->item(r, scCondition);
    const QTableWidgetItem* required = SectionStringGrid->item(r, scRequired);
    const QTableWidgetItem* points = SectionStringGrid->item(r, scPoints);
    rows.push_back({condition ? condition->text() : QString(),
                    required ? required->data(Qt::UserRole).toString() : QString(),
                    points ? points->text() : QString()});
  }
  return rows;
}

void TFuncsMngForm::NewCondition()
{
  if (!acNewCond->isEnabled()) return;
  AppendSectionRow(NewSectionRow());
  SectionStringGrid->setCurrentCell(SectionStringGrid->rowCount() - 1, scCondition);
  UpdateActions();
}

void TFuncsMngForm::RemoveCondition()
{
  if (!acRemoveCond->isEnabled()) return;
  const int row = SectionStringGrid->currentRow();
  if (row >= 0) SectionStringGrid->removeRow(row);
  UpdateActions();
}

void TFuncsMngForm::BalanceSectionPage()
{
  if (!Splitter2) return;
  const QList<int> sizes = Splitter2->sizes();
  const int height = Splitter2->height();
  if (sizes.size() != 2 || height <= 0) return;
  if (height / 3 > sizes[0] || height / 3 > sizes[1]) Splitter2->setSizes({height / 2, height / 2});
}

/*
 * Builds the users manager window and keeps its commands in step with what is selected. A ribbon
 * sits over a 6-pixel shadow strip, which sits over a stacked widget. Page 0 of the stack holds
 * the users tree; page 1 holds a splitter with the group list and the members tree. Each ribbon
 * command runs through CreateAction, which calls RefreshActions before and after it. The window
 * filters events of the shadow strip, both pages and both trees' viewports: it paints the shadow
 * and the frames there, bounds the group list and refits the columns on resize.
 */
#include "collab/forms/UsersMngForm.h"

#include "collab/Database.h"
#include "collab/forms/UsersMngModels.h"
#include "ui/dialogs/DialogService.h"
#include "ui/dialogs/WindowPlacement.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/theme/Colors.h"
#include "ui/theme/Dpi.h"
#include "ui/theme/Shading.h"

#include <QAction>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QShowEvent>
#include <QSplitter>
#include <QSplitterHandle>
#include <QStackedWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include <numeric>
#include <vector>

namespace {

// Gives every background role the panel colour and every text role the text colour. Buttons get
// the pane colour and the selection highlight gets the accent.
void ApplyListColors(QWidget& widget, const TUsersMngContext& context)
{
  const TTVCBPalette scheme = context.Scheme();
  QPalette p = widget.palette();
  const QColor list = ColorToQColor(scheme.PanelColor);
  const QColor text = ColorToQColor(scheme.TextColor);
  for (QPalette::ColorRole role : {QPalette::Base, QPalette::AlternateBase, QPalette::Window})
    p.setColor(role, list);
  for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
    p.setColor(role, text);
  p.setColor(QPalette::Button, ColorToQColor(scheme.PaneColor));
  p.setColor(QPalette::Highlight, ColorToQColor(context.Accent()));
  widget.setPalette(p);
}

// Draws a 1-pixel rounded frame 3 scaled pixels outside the widget's geometry, in the parent's
// coordinates. The page's 12-pixel margins leave room for it.
void DrawUsersFrameAround(QPainter& painter, const QWidget* widget, const TTVCBPalette& scheme)
{
  painter.setPen(QPen(ColorToQColor(scheme.FrameColor), 1));
  painter.setBrush(Qt::NoBrush);
  const int m = Scale(3);
  painter.drawRoundedRect(QRectF(widget->geometry().adjusted(-m, -m, m, m)), ScaleF(5), ScaleF(5));
}

// The splitter's handle: a vertical line in its middle, 20 pixels short of either end.
class TGroupSplitterHandle : public QSplitterHandle {
public:
  TGroupSplitterHandle(Qt::Orientation orientation, QSplitter* parent, const TUsersMngContext& context)
      : QSplitterHandle(orientation, parent), FContext(context)
  {
  }

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter painter(this);
    painter.setPen(QPen(ColorToQColor(FContext.Scheme().FrameColor), 1));
    const int x = width() / 2;
    painter.drawLine(x, Scale(20), x, height() - Scale(20));
  }

private:
  const TUsersMngContext& FContext;
};

// Makes each handle a TGroupSplitterHandle sharing the form's context, so the handle's line takes
// the frame colour at every paint.
class TGroupSplitter : public QSplitter {
public:
  TGroupSplitter(QWidget* parent, const TUsersMngContext& context)
      : QSplitter(Qt::Horizontal, parent), FContext(context)
  {
  }

protected:
  QSplitterHandle* createHandle() override { return new TGroupSplitterHandle(orientation(), this, FContext); }

private:
  const TUsersMngContext& FContext;
};

// Both user trees share this setup: flat rows, one whole row selected at a time and no editing.
// Mouse tracking lets hover states reach the rows as the pointer moves.
QTreeView* CreateUserTree(QWidget* parent, TUsersMngUserModel* model, QAbstractItemDelegate* delegate)
{
  auto* tree = new QTreeView(parent);
  tree->setModel(model);
  tree->setItemDelegate(delegate);
  tree->setRootIsDecorated(false);
  tree->setUniformRowHeights(true);
  tree->setMouseTracking(true);
  tree->setFrameShape(QFrame::NoFrame);
  tree->setSelectionBehavior(QAbstractItemView::SelectRows);
  tree->setSelectionMode(QAbstractItemView::SingleSelection);
  tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The last column takes what is left, so no bare header strip shows beside it.
  tree->header()->setStretchLastSection(true);
  tree->header()->setSectionsMovable(false);
  return tree;
}

// Column widths at 96 DPI with their minimums.
void SetColumnWidths(QTreeView* tree, std::initializer_list<int> widths)
{
  // Widths apply from column 0 onward; columns past the end of the list keep their width.
  int column = 0;
  for (int width : widths)
    tree->setColumnWidth(column++, Scale(width));
}

// Widens the columns whose header or cells (and, for the role, either role's name) are wider
// than the column's own width, so no caption or value is cut in any language. Where the widened
// columns no longer fit the list, the columns with room to spare (the login's, first) give it
// up, down to what their own texts need, so the last column is not pushed out of sight.
void FitColumns(QTreeView& tree, std::initializer_list<int> widths, const QStringList& roleNames)
{
  const QAbstractItemModel& model = *tree.model();
  QFont header = tree.font();
  header.setPixelSize(Scale(16));
  const QFontMetrics headerMetrics(header);
  std::vector<int> chosen;
  std::vector<int> least;
  int column = 0;
  for (const int base : widths) {
    QFont cell = tree.font();
    // Column 0 is measured in a bold 19-pixel font and the other columns in a 16-pixel font.
    cell.setPixelSize(Scale(column == 0 ? 19 : 16));
    cell.setBold(column == 0);
    const QFontMetrics cellMetrics(cell);
    // The header's padding and sort indicator; a cell's 5 pixels before and 10 after its text,
    // with room to spare for the font the rows are painted in.
    int needed = headerMetrics.horizontalAdvance(model.headerData(column, Qt::Horizontal).toString()) + Scale(32);
    // Column 3 holds the role, so both role names are measured even when no row shows one of them.
    QStringList texts = column == 3 ? roleNames : QStringList();
    for (int row = 0; row < model.rowCount(); ++row)
      texts << model.index(row, column).data().toString();
    for (const QString& text : texts)
      needed = std::max(needed, cellMetrics.horizontalAdvance(text) + Scale(30));
    needed = std::max(needed, tree.header()->minimumSectionSize());
    // chosen is at least the scaled base width. least is what the texts need and is the floor the
    // shrinking pass below never goes under.
    chosen.push_back(std::max(Scale(base), needed));
    least.push_back(needed);
    ++column;
  }
  // For example, chosen widths of 320, 150, 150, 120 and 100 (840 in all) in an 800-pixel
  // viewport, with a least of 250 for the login, give an excess of 40. All 40 come from column 0,
  // which drops to 280; column 1 gives only after column 0 reaches its least. A negative excess
  // leaves every width as chosen.
  int excess = std::accumulate(chosen.begin(), chosen.end(), 0) - tree.viewport()->width();
  for (std::size_t i = 0; i < chosen.size() && excess > 0; ++i) {
    const int given = std::min(excess, chosen[i] - least[i]);
    chosen[i] -= given;
    excess -= given;
  }
  for (std::size_t i = 0; i < chosen.size(); ++i)
    tree.setColumnWidth(static_cast<int>(i), chosen[i]);
}

}  // namespace

// The actions come before the controls and the ribbon that use them. ApplyTranslation and
// RefreshActions need the models, trees and ribbon tabs already built. FContext points at this
// form's own copy of the host, so later changes go through Host().
TfrmUsersMng::TfrmUsersMng(TUsersMngHost host, QWidget* parent) : QDialog(parent), FHost(std::move(host))
{
  setObjectName(QStringLiteral("frmUsersMng"));
  setMinimumSize(Scale(850), Scale(600));
  resize(Scale(850), Scale(600));
  setModal(true);
  FContext.Host = &FHost;
  CreateActions();
  CreateControls();
  SetupRibbon();
  ApplyTranslation();
  RefreshActions();
}

TfrmUsersMng::~TfrmUsersMng()
{
  // The lists' last signals (a selection emptied) must not reach the half-gone window.
  lstGroups->disconnect(this);
  VSTUsers->selectionModel()->disconnect(this);
  // Clears the callback that would otherwise call MembershipChanged on this form.
  MembersModel->TickChanged = nullptr;
}

QAction* TfrmUsersMng::CreateAction(int image, std::function<void()> run)
{
  // The image index is kept as the action's dynamic ImageIndex property. The window adds the
  // action and owns it.
  auto* action = new QAction(this);
  action->setProperty("ImageIndex", image);
  addAction(action);
  connect(action, &QAction::triggered, this, [this, action, run = std::move(run)] {
    // A click may come between two update passes.
    RefreshActions();
    if (!action->isEnabled()) return;
    run();
    // Refreshed again because the command may have changed the selection, the database or the
    // page.
    RefreshActions();
  });
  return action;
}

void TfrmUsersMng::CreateActions()
{
  // Users and groups commands share the same image indices for new, delete and change.
  acNewUser = CreateAction(52, [this] { NewUser(); });
  acDeleteUser = CreateAction(53, [this] { DeleteUser(); });
  acModifyUser = CreateAction(54, [this] { ModifyUser(); });
  acImportCSVUsers = CreateAction(55, [this] { ImportCSVUsers(); });
  acNewGroup = CreateAction(52, [this] { NewGroup(); });
  acDeleteGroup = CreateAction(53, [this] { DeleteGroup(); });
  acModifyGroup = CreateAction(54, [this] { ModifyGroup(); });
  acSaveDB = CreateAction(46, [this] { SaveDatabase(); });
}

// Stack order gives the page numbers that ShowPage and RefreshActions use: users 0, groups 1. Only
// the stack stretches.
void TfrmUsersMng::CreateControls()
{
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  Ribbon = new TTVCBRibbon(this);
  Ribbon->setFixedHeight(Scale(TTVCBRibbon::RibbonHeight));
  outer->addWidget(Ribbon);
  pnlShadow = new QWidget(this);
  pnlShadow->setFixedHeight(Scale(6));
  pnlShadow->installEventFilter(this);
  outer->addWidget(pnlShadow);
  ntTables = new QStackedWidget(this);
  ntTables->addWidget(CreateUsersPage());
  ntTables->addWidget(CreateGroupsPage());
  outer->addWidget(ntTables, 1);
}

QWidget* TfrmUsersMng::CreateUsersPage()
{
  pgUsers = new QWidget(this);
  pgUsers->installEventFilter(this);
  auto* layout = new QVBoxLayout(pgUsers);
  layout->setContentsMargins(Scale(12), Scale(12), Scale(12), Scale(12));
  // Five columns: login, first name, last name, role and custom time, as titled in
  // ApplyTranslation.
  UsersModel = new TUsersMngUserModel(FContext, 5, this);
  VSTUsers = CreateUserTree(pgUsers, UsersModel, new TUsersMngRowDelegate(FContext, false, this));
  VSTUsers->setObjectName(QStringLiteral("VSTUsers"));
  SetColumnWidths(VSTUsers, {300, 150, 150, 100, 100});
  // This minimum section size is also a floor for the widths FitColumns picks.
  VSTUsers->header()->setMinimumSectionSize(Scale(100));
  // Viewport resizes reach eventFilter, which refits the columns.
  VSTUsers->viewport()->installEventFilter(this);
  layout->addWidget(VSTUsers);
  // A new selection or a refilled model can change which user is selected, so the enabled states
  // are run again.
  connect(VSTUsers->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { RefreshActions(); });
  connect(UsersModel, &QAbstractItemModel::modelReset, this, [this] { RefreshActions(); });
  return pgUsers;
}

QWidget* TfrmUsersMng::CreateGroupsPage()
{
  pgGroups = new QWidget(this);
  pgGroups->installEventFilter(this);
  auto* layout = new QVBoxLayout(pgGroups);
  layout->setContentsMargins(Scale(12), Scale(12), Scale(12), Scale(12));
  Splitter1 = new TGroupSplitter(pgGroups, FContext);
  // Handles are 10 scaled pixels wide. With non-opaque resize the panes change only when a drag is
  // released, and neither pane can collapse.
  Splitter1->setHandleWidth(Scale(10));
  Splitter1->setOpaqueResize(false);
  Splitter1->setChildrenCollapsible(false);
  lstGroups = new QListWidget(Splitter1);
  lstGroups->setObjectName(QStringLiteral("lstGroups"));
  lstGroups->setItemDelegate(new TUsersMngGroupDelegate(FContext, this));
  lstGroups->setFrameShape(QFrame::NoFrame);
  MembersModel = new TUsersMngUserModel(FContext, 3, this);
  // Ticking a row in the members tree calls MembershipChanged with that user's id and the new tick
  // state.
  MembersModel->TickChanged = [this](std::uint32_t userId, bool ticked) { MembershipChanged(userId, ticked); };
  VSTGroupUsers = CreateUserTree(Splitter1, MembersModel, new TUsersMngRowDelegate(FContext, true, this));
  VSTGroupUsers->setObjectName(QStringLiteral("VSTGroupUsers"));
  SetColumnWidths(VSTGroupUsers, {218, 100, 100});
  VSTGroupUsers->viewport()->installEventFilter(this);
  Splitter1->addWidget(lstGroups);
  Splitter1->addWidget(VSTGroupUsers);
  // The members tree takes any extra width; the group list starts at 235 scaled pixels.
  Splitter1->setStretchFactor(1, 1);
  Splitter1->setSizes({Scale(235), Scale(500)});
  layout->addWidget(Splitter1);
  // After each drag the group list is pulled back within its bounds.
  connect(Splitter1, &QSplitter::splitterMoved, this, [this] { BoundGroupList(); });
  // A new group selection refills only the members list, not the group list itself.
  connect(lstGroups, &QListWidget::itemSelectionChanged, this, [this] { FillGroups(false); });
  return pgGroups;
}

void TfrmUsersMng::SetupRibbon()
{
  Ribbon->SetMenuVisible(false);
  const auto addGroup = [](TTVCBRibbonTab* tab, std::initializer_list<QAction*> actions, bool captions) {
    TTVCBRibbonGroup* group = tab->Groups.Add();
    group->SetCaption(QString());
    for (QAction* action : actions) {
      TTVCBRibbonButton* button = group->Buttons.Add();
      button->SetAction(action);
      button->SetShowText(captions);
    }
  };
  TTVCBRibbonTab* users = Ribbon->Tabs().Add();
  addGroup(users, {acNewUser, acDeleteUser, acModifyUser}, true);
  addGroup(users, {acImportCSVUsers}, true);
  addGroup(users, {acSaveDB}, false);
  TTVCBRibbonTab* groups = Ribbon->Tabs().Add();
  addGroup(groups, {acNewGroup, acDeleteGroup, acModifyGroup}, true);
  addGroup(groups, {acSaveDB}, false);
  Ribbon->SetActiveTab(0);
}

// Each call refills the page's data, the group list included, and hides the other page's tab.
void TfrmUsersMng::ShowPage(int page)
{
  ntTables->setCurrentIndex(page);
  if (page == 0) {
    setWindowTitle(FContext.Text(4094));
    FillUsers();
  } else {
    setWindowTitle(FContext.Text(4095));
    FillGroups(true);
  }
  for (int i = 0; i < Ribbon->Tabs().Count(); ++i)
    Ribbon->Tabs().GetItem(i)->SetVisible(i == page);
  Ribbon->SetActiveTab(page);
  RefreshActions();
}

void TfrmUsersMng::RefreshActions()
{
  const bool usersPage = ntTables->currentIndex() == 0;
  const bool groupsPage = ntTables->currentIndex() == 1;
  const TNDDatabaseNode* user = SelectedUser();
  // The teacher never changes or deletes their own account here.
  const bool otherUser = user != nullptr && FContext.PropertyText(user, "login") != FContext.Login();
  acNewUser->setEnabled(usersPage);
  acDeleteUser->setEnabled(usersPage && otherUser);
  acModifyUser->setEnabled(usersPage && otherUser);
  acImportCSVUsers->setEnabled(usersPage);
  // A group counts as selected only when the current item is also selected, because a list can
  // keep a current item after its selection is cleared. Save is always enabled.
  const bool groupSelected =
      groupsPage && lstGroups->currentItem() != nullptr && lstGroups->currentItem()->isSelected();
  acNewGroup->setEnabled(groupsPage);
  acModifyGroup->setEnabled(groupSelected);
  acDeleteGroup->setEnabled(groupSelected);
  acSaveDB->setEnabled(true);
}

// The model gets only the ids of the users records, in the order Records gives them. The columns
// are refitted because the new values may be wider.
void TfrmUsersMng::FillUsers()
{
  std::vector<std::uint32_t> ids;
  for (const TNDDatabaseNode* user : FContext.Db().Records("users"))
    ids.push_back(user->Id);
  UsersModel->SetUsers(std::move(ids));
  FitUserColumns();
}

void TfrmUsersMng::FitUserColumns()
{
  // Both role names are passed in the current language, and each tree is fitted to its own base
  // widths.
  const QStringList roles{FContext.Text(2420), FContext.Text(2421)};
  FitColumns(*VSTUsers, {300, 150, 150, 100, 100}, roles);
  FitColumns(*VSTGroupUsers, {218, 100, 100}, roles);
}

// Returns null unless exactly one row is selected. The row is turned into a user id through the
// model and then into the node, which can itself be missing.
TNDDatabaseNode* TfrmUsersMng::SelectedUser() const
{
  const QModelIndexList rows = VSTUsers->selectionModel()->selectedRows();
  if (rows.size() != 1) return nullptr;
  return FContext.Db().Node(UsersModel->UserId(rows.first().row()));
}

// Any std::exception from the save is caught and shown as the saving message followed by the
// database's own explanation. The save is not retried.
bool TfrmUsersMng::SaveDatabase()
{
  try {
    FContext.Db().Save();
    return true;
  } catch (const std::exception& error) {
    FContext.Dialogs().Error(this, FContext.Text(201),
                             FContext.Text(2425) + QStringLiteral("\r\n\r\n") + FContext.DatabaseErrorText(error));
    return false;
  }
}

// For example, a 900-pixel page keeps the list between 150 and 450 pixels; a list dragged to 100
// becomes 150 and the members tree gets the rest of the total. A splitter without exactly two
// panes, or a width already in bounds, is left untouched.
void TfrmUsersMng::BoundGroupList()
{
  const int page = pgGroups->width();
  QList<int> sizes = Splitter1->sizes();
  if (sizes.size() != 2) return;
  const int total = sizes[0] + sizes[1];
  const int width = std::min(std::max(sizes[0], page / 6), page / 2);
  if (width == sizes[0]) return;
  Splitter1->setSizes({width, std::max(0, total - width)});
}

// Called at every showing, so a theme change made while the window was hidden is picked up. The
// header font size, 16 scaled pixels, matches the header metrics FitColumns measures with.
void TfrmUsersMng::ApplyTheme()
{
  const TTVCBPalette scheme = FContext.Scheme();
  QPalette p = palette();
  p.setColor(QPalette::Window, ColorToQColor(scheme.WindowColor));
  p.setColor(QPalette::WindowText, ColorToQColor(scheme.TextColor));
  setPalette(p);
  setAutoFillBackground(true);
  Ribbon->SetPalette(scheme);
  Ribbon->SetColor(scheme.WindowColor);
  Ribbon->Accent = FContext.Accent();
  // Without a host image source the ribbon is given null.
  Ribbon->SetImagesD2(FHost.RibbonImages ? FHost.RibbonImages() : nullptr);
  for (QWidget* list :
       {static_cast<QWidget*>(VSTUsers), static_cast<QWidget*>(VSTGroupUsers), static_cast<QWidget*>(lstGroups)})
    ApplyListColors(*list, FContext);
  // Shaded by 15% under the pointer and by 25% while pressed.
  const QString header =
      QStringLiteral("QHeaderView::section { background: %1; color: %2; border: none; padding: 4px; font-size: %3px; }"
                     " QHeaderView::section:hover { background: %4; } QHeaderView::section:pressed { background: %5; }")
          .arg(ColorToQColor(scheme.PaneColor).name(), ColorToQColor(scheme.TextColor).name())
          .arg(Scale(16))
          .arg(ColorToQColor(ShadeColor(scheme.PaneColor, 0.15)).name(),
               ColorToQColor(ShadeColor(scheme.PaneColor, 0.25)).name());
  VSTUsers->header()->setStyleSheet(header);
  VSTGroupUsers->header()->setStyleSheet(header);
}

// The import command's tooltip is first set to its caption and then replaced by the CSV format
// help. The save command gets a tooltip only. Columns are refitted because captions and role names
// change width with the language.
void TfrmUsersMng::ApplyTranslation()
{
  Ribbon->Tabs().GetItem(0)->SetCaption(FContext.Text(1050));
  Ribbon->Tabs().GetItem(1)->SetCaption(FContext.Text(1051));
  UsersModel->SetHeaders(
      {FContext.Text(2402), FContext.Text(2400), FContext.Text(2401), FContext.Text(2404), FContext.Text(2405)});
  MembersModel->SetHeaders({FContext.Text(2402), FContext.Text(2400), FContext.Text(2401)});
  const auto caption = [this](QAction* action, std::uint64_t id) {
    action->setText(FContext.Text(id));
    action->setToolTip(FContext.Text(id));
  };
  caption(acNewUser, 2450);
  caption(acDeleteUser, 2452);
  caption(acModifyUser, 2453);
  caption(acImportCSVUsers, 2454);
  acImportCSVUsers->setToolTip(FContext.Text(2456));
  caption(acNewGroup, 2451);
  caption(acDeleteGroup, 2452);
  caption(acModifyGroup, 2453);
  acSaveDB->setToolTip(FContext.Text(2457));
  FitUserColumns();
}

// A spontaneous show event skips the centring and the focus change, but theme, texts and enabled
// states are read again on every show.
void TfrmUsersMng::showEvent(QShowEvent* event)
{
  if (!event->spontaneous()) CentreOnOwner(*this);
  ApplyTheme();
  ApplyTranslation();
  Ribbon->SetActiveTab(Ribbon->ActiveTab());
  RefreshActions();
  QDialog::showEvent(event);
  // Every opening takes typing in the list of its page (a login typed finds its row), not in the
  // ribbon, which comes first in the window, nor wherever the focus was when it last closed.
  if (!event->spontaneous()) ShownList()->setFocus(Qt::OtherFocusReason);
}

QWidget* TfrmUsersMng::ShownList() const
{
  return ntTables->currentIndex() == 0 ? static_cast<QWidget*>(VSTUsers) : static_cast<QWidget*>(lstGroups);
}

void TfrmUsersMng::done(int result)
{
  // Every closing writes the file, changed or not; a failure is shown and the window still closes.
  SaveDatabase();
  QDialog::done(result);
}

bool TfrmUsersMng::eventFilter(QObject* watched, QEvent* event)
{
  // Resize events only trigger layout work and then fall through to the paint check.
  if (event->type() == QEvent::Resize && watched == pgGroups) BoundGroupList();
  // Both lists exist once the window is built; the first resizes come while it is.
  if (event->type() == QEvent::Resize && VSTUsers != nullptr && VSTGroupUsers != nullptr
      && (watched == VSTUsers->viewport() || watched == VSTGroupUsers->viewport()))
    FitUserColumns();
  // Only Paint events on the shadow strip and the two pages are handled here.
  if (event->type() != QEvent::Paint) return QDialog::eventFilter(watched, event);
  const TTVCBPalette scheme = FContext.Scheme();
  if (watched == pnlShadow) {
    QPainter painter(pnlShadow);
    const QColor window = ColorToQColor(scheme.WindowColor);
    QLinearGradient gradient(0, 0, 0, pnlShadow->height());
    // The strip fades from a fixed dark or light shade, picked by how dark the window colour is,
    // down into the window colour. Returning true means the strip gets no other painting.
    gradient.setColorAt(0, IsDarkColor(scheme.WindowColor) ? QColor(0x0A, 0x0A, 0x0A) : QColor(0xDC, 0xDC, 0xDC));
    gradient.setColorAt(1, window);
    painter.fillRect(pnlShadow->rect(), gradient);
    return true;
  }
  if (watched == pgUsers || watched == pgGroups) {
    QPainter painter(static_cast<QWidget*>(watched));
    painter.setRenderHint(QPainter::Antialiasing);
    if (watched == pgUsers) DrawUsersFrameAround(painter, VSTUsers, scheme);
    if (watched == pgGroups) {
      // The frames go around the two lists, inside the splitter.
      const QPoint offset = Splitter1->pos();
      for (QWidget* list : {static_cast<QWidget*>(lstGroups), static_cast<QWidget*>(VSTGroupUsers)}) {
        painter.setPen(QPen(ColorToQColor(scheme.FrameColor), 1));
        painter.drawRoundedRect(QRectF(list->geometry().translated(offset).adjusted(-2, -2, 2, 2)), ScaleF(5),
                                ScaleF(5));
      }
    }
    // Returning false lets the page's own paint event run after the frames are drawn.
    return false;
  }
  return QDialog::eventFilter(watched, event);
}

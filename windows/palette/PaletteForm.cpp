/*
 * Runs the command palette as a frameless, always-on-top tool window made of a search box above a
 * result list. A separate shadow window follows it. Every edit of the search box rebuilds the rows
 * through PaletteSearch into the model, which the delegate paints. The search box keeps the
 * keyboard focus: its event filter turns Enter, Up, Down and Esc into running, moving the
 * selection and closing. ShowPalette places, shapes, colours and shows the window. ClosePalette
 * hides it again and also runs on Esc, on deactivation, when another application becomes active
 * and after a row has run. The host's callbacks may be empty, and every use checks them first.
 */
#include "windows/palette/PaletteForm.h"

#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/EditorLink.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/FunctionFlowchartList.h"
#include "flowchart/model/StartStopBlock.h"
#include "ui/menus/PopupMenu.h"
#include "ui/menus/Shadow.h"
#include "ui/theme/Dpi.h"
#include "windows/palette/PaletteDelegate.h"
#include "windows/palette/PaletteModel.h"
#include "windows/palette/PaletteSearch.h"

#include <QAction>
#include <QBitmap>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

// Qt's own drop shadow is turned off, because the TShadowFrm window draws the shadow.
TfrmPalette::TfrmPalette(TfrmPaletteHost host, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint),
      FHost(std::move(host))
{
  setObjectName(QStringLiteral("frmPalette"));
  setWindowTitle(QStringLiteral("Nodrel"));
  // The palette is left out when Qt decides whether closing the last window quits the application.
  setAttribute(Qt::WA_QuitOnClose, false);
  // An unscaled starting size, used only when no main window is given to PlaceOverMainWindow.
  resize(464, 335);

  // A tool window of its own, not a pop-up above every window: the window manager then keeps it
  // under the palette, which is raised after it. Without a parent it is not kept above the
  // palette as the palette's transient would be.
  FShadow = std::make_unique<TShadowFrm>();
  // The shadow takes no focus and lets input pass through, so clicks fall to the windows below and
  // the search box keeps the keys.
  FShadow->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
                          | Qt::NoDropShadowWindowHint | Qt::WindowTransparentForInput);
  FShadow->SetTheme(mstOffice21Light);

  edSearch = new QLineEdit(this);
  edSearch->setObjectName(QStringLiteral("edSearch"));
  edSearch->setFrame(false);
  QFont font = edSearch->font();
  // A fixed pixel size that is not scaled with the screen's density.
  font.setPixelSize(15);
  edSearch->setFont(font);
  // Lets eventFilter see the search box's keys before the box or any window shortcut handles them.
  edSearch->installEventFilter(this);
  connect(edSearch, &QLineEdit::textChanged, this, [this] { Search(); });

  FResults = new TNDPaletteModel(this);
  FDelegate = new TNDPaletteDelegate(*FResults, this);
  // The delegate reads these callbacks at every paint, so a change in the host's scheme shows at
  // the next repaint.
  FDelegate->Scheme = [this] { return Scheme(); };
  FDelegate->FontName = [this] { return FHost.RowFontName ? FHost.RowFontName() : QStringLiteral("Segoe UI"); };
  FDelegate->TextColor = [this] { return FHost.RowTextColor ? FHost.RowTextColor() : Scheme().TextColor; };
  lstResults = new QListView(this);
  lstResults->setObjectName(QStringLiteral("lstResults"));
  lstResults->setFrameShape(QFrame::NoFrame);
  lstResults->setModel(FResults);
  lstResults->setItemDelegate(FDelegate);
  // SelectedRow counts a row only when it is both current and selected, and single selection keeps
  // that to one row.
  lstResults->setSelectionMode(QAbstractItemView::SingleSelection);
  lstResults->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lstResults->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  lstResults->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The keys stay in the search box; the list is driven from there and by the mouse.
  lstResults->setFocusPolicy(Qt::NoFocus);
  // Mouse tracking and hover let the delegate see State_MouseOver and draw the row under the
  // pointer as hot.
  lstResults->setMouseTracking(true);
  lstResults->viewport()->setAttribute(Qt::WA_Hover);
  // A click selects the pressed row before clicked is emitted, so RunSelected finds that row.
  connect(lstResults, &QListView::clicked, this, [this] { RunSelected(); });

  acClose = new QAction(this);
  acClose->setObjectName(QStringLiteral("acClose"));
  // Esc is handled by the event filter while the search box has the focus; this action covers Esc
  // pressed anywhere else in the window.
  acClose->setShortcut(QKeySequence(Qt::Key_Escape));
  acClose->setShortcutContext(Qt::WindowShortcut);
  connect(acClose, &QAction::triggered, this, [this] { ClosePalette(); });
  addAction(acClose);

  // Switching to another application closes the palette as well as losing the focus does.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    // The isVisible test keeps a hidden palette from running the host's update pass again.
    if (state != Qt::ApplicationActive && isVisible()) ClosePalette();
  });
  // The controls are laid out for the starting size. The window stays hidden until ShowPalette.
  LayoutControls();
  hide();
}

TfrmPalette::~TfrmPalette() = default;

TTVCBPalette TfrmPalette::Scheme() const { return FHost.ColorScheme ? FHost.ColorScheme() : LightPalette(); }

bool TfrmPalette::IsDark() const { return IsDarkPalette(Scheme()); }

// Geometry comes first, because the shadow bounds and the shape mask are both taken from it.
void TfrmPalette::ShowPalette()
{
  PlaceOverMainWindow();
  FShadow->SetShadowAlpha(255);
  PlaceShadow();
  FShadow->show();
  ApplyShape();
  {
    // The blocker keeps clearing from starting a search; Search runs once below, after the colours
    // have been set.
    const QSignalBlocker quiet(edSearch);
    edSearch->clear();
  }
  // Without a Text callback the placeholder is empty.
  edSearch->setPlaceholderText(FHost.Text ? FHost.Text(2200) : QString());
  ApplyColors();
  show();
  raise();
  // The window must be active, or the WindowDeactivate that closes it would never arrive.
  activateWindow();
  edSearch->setFocus();
  // The search box is empty here, so this shows the help rows.
  Search();
  // The palette command is disabled while the palette is open.
  if (FHost.UpdateAllActions) FHost.UpdateAllActions();
}

void TfrmPalette::PlaceOverMainWindow()
{
  // Without a main window the palette keeps its current geometry.
  if (FHost.MainWindow == nullptr) return;
  const QRect main = FHost.MainWindow->geometry();
  // Example: a main window 1200 × 900 at x = 100 gives a palette 600 × 600 at x = 100 + (1200 -
  // 600) / 2 = 400. Its top is the top bar's top edge in screen coordinates.
  const int w = main.width() / 2;
  const int h = main.height() * 2 / 3;
  const int left = main.x() + (main.width() - w) / 2;
  const QWidget* bar = FHost.TopBar != nullptr ? FHost.TopBar : FHost.MainWindow;
  const int top = bar->mapToGlobal(QPoint(0, 0)).y();
  setGeometry(left, top, w, h);
}

void TfrmPalette::ApplyColors()
{
  const bool dark = IsDark();
  // Without SearchPalette the search box keeps the colours it already has.
  if (FHost.SearchPalette) edSearch->setPalette(FHost.SearchPalette());
  const QColor list = ColorToQColor(PaletteListColor(dark));
  QPalette pal = lstResults->palette();
  pal.setColor(QPalette::Base, list);
  pal.setColor(QPalette::Window, list);
  // The scroll bar follows the scheme as well.
  pal.setColor(QPalette::Button, dark ? QColor(0x3A, 0x3A, 0x3A) : QColor(0xE6, 0xE6, 0xE6));
  pal.setColor(QPalette::Light, dark ? QColor(0x4A, 0x4A, 0x4A) : QColor(0xF5, 0xF5, 0xF5));
  pal.setColor(QPalette::Dark, dark ? QColor(0x10, 0x10, 0x10) : QColor(0xB0, 0xB0, 0xB0));
  pal.setColor(QPalette::Mid, dark ? QColor(0x2A, 0x2A, 0x2A) : QColor(0xCC, 0xCC, 0xCC));
  lstResults->setPalette(pal);
  lstResults->viewport()->setPalette(pal);
  lstResults->verticalScrollBar()->setPalette(pal);
  // The border and the search band are drawn by paintEvent from IsDark, so they need a repaint as
  // well.
  update();
}

void TfrmPalette::LayoutControls()
{
  // Example at 100% with a search box 24 high: the box starts at (39, 15) and the list at y = 15 +
  // 24 + 15 + 10 = 64. The free 24 pixels left of the box hold the magnifier.
  const int gap = Scale(15);
  const int editLeft = gap + Scale(24);
  const int editHeight = edSearch->sizeHint().height();
  // Widths and heights are clamped at 0, so a window smaller than the margins gives empty controls
  // rather than negative sizes.
  edSearch->setGeometry(editLeft, gap, std::max(0, width() - editLeft - gap), editHeight);
  const int listTop = gap + editHeight + gap + Scale(10);
  lstResults->setGeometry(gap, listTop, std::max(0, width() - 2 * gap), std::max(0, height() - listTop - gap));
}

void TfrmPalette::PlaceShadow()
{
  const QRect g = geometry();
  FShadow->SetShadowBounds(g.width(), g.height(), g.x(), g.y());
}

void TfrmPalette::ApplyShape()
{
  // In the mask, pixels painted color1 are kept and color0 pixels are cut away, so the window's
  // corners outside the rounded rectangle neither show nor take clicks.
  QBitmap shape(size());
  shape.fill(Qt::color0);
  QPainter p(&shape);
  p.setPen(Qt::color1);
  p.setBrush(Qt::color1);
  const double corner = Scale(7) / 2.0;
  p.drawRoundedRect(QRectF(0, 0, width() - 1, height() - 1), corner, corner);
  p.end();
  setMask(shape);
}

void TfrmPalette::ClosePalette()
{
  // Hiding can deactivate the window or change the application state, and both lead back here. The
  // flag stops that nested call from running the update pass a second time.
  if (FClosing) return;
  FClosing = true;
  hide();
  FShadow->hide();
  FClosing = false;
  // Runs after the window is hidden, so the update rule sees the palette closed and enables the
  // palette command again.
  if (FHost.UpdateAllActions) FHost.UpdateAllActions();
}

void TfrmPalette::Search()
{
  TNDPaletteSearchSource source;
  source.Actions = FHost.Actions;
  source.Editor = FHost.Editor;
  source.Text = FHost.Text;
  // SetItems resets the model, which also drops the view's selection.
  FResults->SetItems(PaletteSearch(edSearch->text(), source));
  // Clears both the current index and the selection, so Enter runs nothing until a row is chosen
  // with the arrows or the mouse.
  lstResults->setCurrentIndex(QModelIndex());
  lstResults->clearSelection();
}

int TfrmPalette::SelectedRow() const
{
  const QModelIndex current = lstResults->currentIndex();
  return current.isValid() && lstResults->selectionModel()->isSelected(current) ? current.row() : -1;
}

void TfrmPalette::SelectRow(int row)
{
  const QModelIndex index = FResults->index(row, 0);
  // An out-of-range row gives an invalid index, which clears the selection without scrolling.
  lstResults->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  if (index.isValid()) lstResults->scrollTo(index);
}

void TfrmPalette::MoveSelection(int step)
{
  const int count = FResults->rowCount();
  // With no rows there is nothing to move to.
  if (count == 0) return;
  const int row = SelectedRow();
  if (row < 0) {
    // With nothing selected, Down selects the first row and Up does nothing.
    if (step > 0) SelectRow(0);
    return;
  }
  // The selection wraps in both directions. Example: 5 rows, row 0, step -1 gives ((-1) % 5 + 5) %
  // 5 = 4, the last row. Headers and separators can be selected as well; running them does
  // nothing.
  SelectRow(((row + step) % count + count) % count);
}

bool TfrmPalette::BlockExists(std::int64_t functionIndex, const TTVCBProjectObject* block) const
{
  if (FHost.Editor == nullptr || FHost.Editor->Project() == nullptr || block == nullptr) return false;
  const TTVCBFunctionFlowchartList& charts = *FHost.Editor->Project()->Flowcharts;
  if (functionIndex < 0 || functionIndex >= charts.Count()) return false;
  bool found = false;
  TTVCBFunctionFlowchart& chart = *charts.GetItem(functionIndex);
  // The block is only compared as a pointer, never dereferenced, so a block deleted since the
  // search is simply not found.
  if (chart.Root) chart.Root->ForEach([&](TTVCBProjectObject* b) { found = found || b == block; });
  return found;
}

void TfrmPalette::RunSelected()
{
  // An index of -1 for no selection gives no item.
  const TNDPaletteItem* selected = FResults->Item(SelectedRow());
  if (selected == nullptr) return;
  // A copy: running the row may search again and replace the rows.
  const TNDPaletteItem item = *selected;
  // False when the row has no action, the host gives no Execute or Execute refuses the command.
  const auto execute = [this](QAction* action) { return action != nullptr && FHost.Execute && FHost.Execute(action); };
  switch (item.Kind) {
    case pkDropDown: {
      // The cursor position is taken before the command runs, and the gallery opens there.
      const QPoint at = QCursor::pos();
      // A command refused since the rows were built opens no gallery either.
      if (execute(item.Action)) {
        // The gallery is the popup-menu object stored in the action's "ActionComponent" property.
        // Nothing opens when that property holds no TtvPopupMenu.
        auto* menu = qobject_cast<TtvPopupMenu*>(item.Action->property("ActionComponent").value<QObject*>());
        if (menu != nullptr) menu->Popup(at.x(), at.y());
      }
      ClosePalette();
      break;
    }
    case pkCommand:
      // Hidden first: the command may open a window that the palette must not cover.
      hide();
      FShadow->hide();
      execute(item.Action);
      // The window is already hidden here, so this call mainly runs the host's update pass.
      ClosePalette();
      break;
    case pkBlockHit:
      // A block that is no longer in its function's chart only closes the palette.
      if (BlockExists(item.FunctionIndex, item.Block) && FHost.ShowBlock)
        FHost.ShowBlock(item.FunctionIndex, item.Block);
      ClosePalette();
      break;
    default: break;
  }
}

bool TfrmPalette::event(QEvent* event)
{
  // Clicking any other window deactivates this one and closes it.
  if (event->type() == QEvent::WindowDeactivate && isVisible()) ClosePalette();
  return QWidget::event(event);
}

bool TfrmPalette::eventFilter(QObject* watched, QEvent* event)
{
  // The palette is a tool window of the main window, whose shortcuts Qt also offers here; Esc
  // (the select tool's shortcut there) would be ambiguous and do nothing. The search box takes
  // its keys first.
  if (watched == edSearch && event->type() == QEvent::ShortcutOverride) {
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Up:
      case Qt::Key_Down:
      // Accepting the override makes Qt deliver these keys as key presses to the search box,
      // handled below, instead of firing a shortcut. The true return stops the event at this
      // filter.
      case Qt::Key_Escape: event->accept(); return true;
      default: break;
    }
  }
  if (watched == edSearch && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
      case Qt::Key_Return:
      // Enter runs only a selected row, as SelectedRow reports it.
      case Qt::Key_Enter: RunSelected(); return true;
      case Qt::Key_Up: MoveSelection(-1); return true;
      case Qt::Key_Down: MoveSelection(+1); return true;
      case Qt::Key_Escape: ClosePalette(); return true;
      default: break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TfrmPalette::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  const bool dark = IsDark();
  const QColor back = ColorToQColor(PaletteListColor(dark));
  const QColor line = ColorToQColor(PaletteLineColor(dark));
  const QColor search = edSearch->palette().color(QPalette::Base);
  p.fillRect(rect(), back);
  // The frame is drawn 1 pixel inside the window. Its radius is a little smaller than the mask's
  // corner.
  const QRectF inset = QRectF(rect()).adjusted(1, 1, -1, -1);
  const double radius = Scale(6) - 1;
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(back);
  p.drawRoundedRect(inset, radius, radius);

  // The band is as tall as the search box plus its top gap repeated below it, and it is filled
  // with the search box's own background.
  const double bandHeight = 2.0 * edSearch->y() + edSearch->height();
  p.fillRect(QRectF(inset.left(), inset.top(), inset.width(), bandHeight), search);
  p.setPen(QPen(line, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(inset.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  // The separator lies 1.5 pixels below the band, inside the extra 10 pixels that LayoutControls
  // leaves above the list.
  const double lineY = inset.top() + bandHeight + 1.5;
  p.drawLine(QPointF(inset.left(), lineY), QPointF(inset.right(), lineY));

  // The magnifier left of the search box, in the ribbon's accent colour.
  const int boxLeft = edSearch->x() - 1 - Scale(24);
  const int boxRight = edSearch->x() - 1 - Scale(4);
  const int boxHeight = Scale(20);
  const int boxTop = static_cast<int>(inset.top()) + (static_cast<int>(bandHeight) - boxHeight) / 2;
  const QRectF box(boxLeft, boxTop, boxRight - boxLeft, boxHeight);
  const QColor accent = ColorToQColor(FHost.AccentColor ? FHost.AccentColor() : Scheme().AccentColor);
  const QPen pen(accent, ScaleF(1.5));
  p.setPen(pen);
  // The handle runs from the box's centre to its bottom-right corner. The lens, filled with the
  // band colour, is drawn afterwards over the top-left two thirds and hides the inner part of the
  // handle.
  p.drawLine(box.center(), box.bottomRight());
  const QRectF lens(box.topLeft(), QSizeF(box.width() * 2 / 3, box.height() * 2 / 3));
  p.setBrush(search);
  p.drawEllipse(lens);
}

void TfrmPalette::resizeEvent(QResizeEvent* event)
{
  QWidget::resizeEvent(event);
  LayoutControls();
  // The mask is built for one size, so it has to be rebuilt on every resize.
  ApplyShape();
  // A hidden palette's shadow is placed later, when ShowPalette calls PlaceShadow.
  if (isVisible()) PlaceShadow();
}

void TfrmPalette::moveEvent(QMoveEvent* event)
{
  QWidget::moveEvent(event);
  if (isVisible()) PlaceShadow();
}

void TfrmPalette::hideEvent(QHideEvent* event)
{
  // Covers every way the window is hidden, including a direct hide() from outside.
  FShadow->hide();
  QWidget::hideEvent(event);
}

/*
 * Holds a radial menu's items, look and navigation state, and opens its window. Popup builds the
 * current level from the visible top-level items and creates a TtvxRadialForm. The form calls
 * OpenLevel and BackLevel, which push and pop copies of whole levels on FLevels. Open windows are
 * tracked weakly, so the menu can detach them when it is destroyed first.
 */
#include "ui/radial/RadialMenu.h"

#include "ui/radial/RadialForm.h"
#include "ui/theme/Dpi.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>

TtvxCustomRadialMenu::TtvxCustomRadialMenu(QWidget* owner) : QObject(owner), FOwner(owner)
{
  const QFont system = QApplication::font();
  Font.Name = system.family();
  // A negative height means character height in pixels. Point sizes are converted at the screen's
  // DPI, so 9 pt at 96 DPI gives -12, and the height is never smaller than 1 pixel.
  Font.Height = system.pixelSize() > 0
                    ? -system.pixelSize()
                    : -std::max(1, static_cast<int>(system.pointSizeF() * PixelsPerInchY() / 72.0 + 0.5));
  Font.Color = QColorToColor(QApplication::palette().color(QPalette::WindowText));
}

TtvxCustomRadialMenu::~TtvxCustomRadialMenu()
{
  // Open windows read the menu on every paint: they must not outlive it.
  for (const QPointer<TtvxRadialForm>& w : FWindows) {
    if (w) {
      w->DetachMenu();
    }
  }
}

QString TtvxCustomRadialMenu::About() const { return QStringLiteral("Radial context menu of Nodrel."); }

void TtvxCustomRadialMenu::Popup(int x, int y)
{
  CopyVisibleItems(Items, FCurrentItems);
  if (FCurrentItems.Count() == 0) {
    return;  // nothing to show; no window is made
  }
  // Keep the whole disc on the desktop (all screens together).
  const int c = ScaleX(Metrics.R);
  // This large square is used only when there is no primary screen.
  QRect desktop(0, 0, 1 << 15, 1 << 15);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    desktop = screen->virtualGeometry();
  }
  // The centre is kept at least one radius from each desktop edge. With radius 150 on a desktop
  // 1920 wide, x 10 becomes 150 and x 1900 becomes 1770.
  x = std::max(desktop.left() + c, std::min(x, desktop.left() + desktop.width() - c));
  y = std::max(desktop.top() + c, std::min(y, desktop.top() + desktop.height() - c));

  // Closed windows have freed themselves, leaving null QPointers. Pruning them keeps the list
  // short across many pop-ups.
  FWindows.removeAll(nullptr);
  auto* window = new TtvxRadialForm(this, FOwner);
  FWindow = window;
  FWindows.push_back(window);
  window->ShowAt(x, y);
}

void TtvxCustomRadialMenu::SetAsContextMenu(QWidget* control)
{
  if (control) {
    control->installEventFilter(this);
  }
}

bool TtvxCustomRadialMenu::eventFilter(QObject* watched, QEvent* event)
{
  if (event->type() == QEvent::ContextMenu) {
    const auto* e = static_cast<QContextMenuEvent*>(event);
    Popup(e->globalPos().x(), e->globalPos().y());
    // The event is consumed, so the control's own context menu never opens as well.
    return true;
  }
  return QObject::eventFilter(watched, event);
}

void TtvxCustomRadialMenu::OpenLevel(const TtvxRadialMenuItem& item)
{
  // The item lives in the current level, which is about to be replaced: copy its sub-items.
  TtvxRadialMenuItems subItems;
  subItems.Assign(item.Items);
  auto saved = std::make_unique<TtvxRadialMenuItems>();
  // The level on screen is saved whole before it is replaced. BackLevel restores it from this
  // copy.
  saved->Assign(FCurrentItems);
  FLevels.push_back(std::move(saved));
  CopyVisibleItems(subItems, FCurrentItems);
}

bool TtvxCustomRadialMenu::BackLevel()
{
  if (FLevels.empty()) {
    return false;
  }
  if (FLevels.size() == 1) {
    // The last saved level is the top level. It is rebuilt from Items rather than from the copy,
    // so changes made to Items while the menu was open show up.
    CopyVisibleItems(Items, FCurrentItems);
  } else {
    CopyVisibleItems(*FLevels.back(), FCurrentItems);
  }
  FLevels.pop_back();
  return true;
}

void ApplyEditorRadialMenuSettings(TtvxCustomRadialMenu& menu)
{
  menu.Metrics.R = 140;
  menu.Metrics.RBtn = 25;
  menu.Metrics.Border = 25;
  menu.Metrics.Animation = true;
  menu.Font.Name = QStringLiteral("Segoe UI");
  menu.Font.Height = -12;
}

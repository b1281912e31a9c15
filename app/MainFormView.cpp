// The View tab: showing and hiding the three side panels and zooming the chart.
#include "app/ActionTable.h"
#include "app/EditorRules.h"
#include "app/MainForm.h"
#include "app/WatchEditor.h"
#include "ui/theme/Dpi.h"

#include <QAction>
#include <QSplitter>

#include <cmath>

namespace {

// A panel comes back at its default size, not the one it had when it was hidden.
constexpr double ListShowWidth = 200;
constexpr double ConsoleShowHeight = 150;
constexpr double VarsShowWidth = 200;

int ShowSize(double x) { return static_cast<int>(std::nearbyint(ScaleF(x))); }

}  // namespace

void TMainForm::ShowSidePanel(const char* action, QWidget* panel)
{
  const bool show = ActionList1->Action(action)->isChecked();
  auto* splitter = qobject_cast<QSplitter*>(panel->parentWidget());
  if (!show) {
    // Hiding the panel hides its splitter handle with it.
    panel->setVisible(false);
  } else if (panel->isHidden()) {
    const double size = panel == pnlConsole ? ConsoleShowHeight : panel == pnlList ? ListShowWidth : VarsShowWidth;
    QList<int> sizes = splitter->sizes();
    panel->setVisible(true);
    // The panel takes its default size from the middle, which keeps the rest.
    const int index = splitter->indexOf(panel);
    const int middle = splitter == pnlConsole->parentWidget() ? 0 : 1;
    const int wanted = ShowSize(size);
    sizes[middle] -= wanted + splitter->handleWidth();
    sizes[index] = wanted;
    splitter->setSizes(sizes);
  }
  pnlMain->update();
}

void TMainForm::BindViewCommands()
{
  const auto bind = [this](const char* name, TNDActionList::THandler h) {
    ActionList1->SetExecute(ActionIndex(name), std::move(h));
  };
  bind("acViewList", [this] { ShowSidePanel("acViewList", pnlList); });
  bind("acViewConsole", [this] { ShowSidePanel("acViewConsole", pnlConsole); });
  bind("acViewVars", [this] { ShowSidePanel("acViewVars", pnlVars); });
  // The ribbon shows the new zoom at once, not only at the next idle update.
  const auto zoomTo = [this](double zoom) {
    Editor->SetZoom(zoom);
    for (const char* name : {"acViewZoomLabel", "acViewZoomIn", "acViewZoomOut", "acViewZoomReset"})
      ActionList1->Update(ActionIndex(name));
  };
  bind("acViewZoomIn", [this, zoomTo] { zoomTo(SteppedZoom(Editor->Zoom(), +1)); });
  bind("acViewZoomOut", [this, zoomTo] { zoomTo(SteppedZoom(Editor->Zoom(), -1)); });
  bind("acViewZoomReset", [zoomTo] { zoomTo(1.0); });
}

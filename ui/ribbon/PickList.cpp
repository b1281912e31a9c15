#include "ui/ribbon/PickList.h"

#include "ui/ribbon/Ribbon.h"

#include <QMouseEvent>
#include <QVBoxLayout>

TTVCBListBoxForPickList::TTVCBListBoxForPickList(QWidget* Parent, TTVCBRibbon* Ribbon)
    : QListWidget(Parent), FRibbon(Ribbon)
{
  setFrameShape(QFrame::NoFrame);
  resize(200, 150);
}

void TTVCBListBoxForPickList::mouseReleaseEvent(QMouseEvent* e)
{
  QListWidget::mouseReleaseEvent(e);
  if (e->button() == Qt::LeftButton) {
    if (auto* panel = qobject_cast<TTVCBRibbonPickList*>(parentWidget())) {
      FRibbon->HidePickList(panel);
    }
  }
}

TTVCBRibbonPickList::TTVCBRibbonPickList(TTVCBRibbon* Ribbon)
    : QFrame(Ribbon, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint), FRibbon(Ribbon)
{
  setFrameShape(QFrame::Box);
  setLineWidth(1);
  // A pop-up closes itself when the user clicks elsewhere or the window loses activation.
  FListBox = new TTVCBListBoxForPickList(this, Ribbon);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(FListBox);
  // The panel keeps the default size of a new panel; the list fills it.
  resize(185, 41);
  hide();
}

void TTVCBRibbonPickList::mouseReleaseEvent(QMouseEvent* e)
{
  QFrame::mouseReleaseEvent(e);
  if (e->button() == Qt::LeftButton) {
    FRibbon->HidePickList(this);
  }
}

void TTVCBRibbonPickList::hideEvent(QHideEvent* e)
{
  QFrame::hideEvent(e);
  if (FShown) {
    // Closed from outside (a click elsewhere): go through the ribbon so it repaints and
    // takes the focus back.
    FRibbon->HidePickList(this);
  }
}

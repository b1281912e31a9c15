// The tray icon: visible exactly while the main window is, with Bring To Front and Exit.
#include "app/AppResources.h"
#include "app/MainForm.h"
#include "ui/ribbon/Ribbon.h"

#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>

std::function<bool()> TMainForm::TrayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };

namespace {

// The white icon on a rounded square of the accent colour, so it shows on light trays too.
QIcon TrayIconOf(QColor accent)
{
  QImage picture(64, 64, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.setPen(Qt::NoPen);
  p.setBrush(accent);
  p.drawRoundedRect(QRectF(0, 0, 64, 64), 12, 12);
  p.drawImage(QRectF(8, 8, 48, 48), WhiteIconImage());
  p.end();
  return QIcon(QPixmap::fromImage(picture));
}

}  // namespace

void TMainForm::ShowTrayIcon(bool visible)
{
  if (!visible) {
    if (NDTrayIcon != nullptr) NDTrayIcon->hide();
    return;
  }
  if (!TrayAvailable || !TrayAvailable()) return;
  if (NDTrayIcon == nullptr) {
    NDTrayPopupMenu = new QMenu(this);
    NDTrayPopupMenu->setObjectName(QStringLiteral("NDTrayPopupMenu"));
    mnAppToFront = NDTrayPopupMenu->addAction(QString(), this, [this] { BringToFront(); });
    mnAppToFront->setObjectName(QStringLiteral("mnAppToFront"));
    NDTrayPopupMenu->addSeparator();
    NDTrayPopupMenu->addAction(ActionList1->Action("acExit"));
    NDTrayIcon = new QSystemTrayIcon(TrayIconOf(ColorToQColor(GetAccentColor())), this);
    NDTrayIcon->setObjectName(QStringLiteral("NDTrayIcon"));
    NDTrayIcon->setContextMenu(NDTrayPopupMenu);
    connect(NDTrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
      if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) BringToFront();
    });
  }
  // The language may have changed since the last showing.
  mnAppToFront->setText(Settings->CurrentLanguagePack().GetText(2022));
  NDTrayIcon->setToolTip(QStringLiteral("Nodrel 1.2.0"));
  NDTrayIcon->show();
}

void TMainForm::BringToFront()
{
  if (isMinimized()) setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  raise();
  activateWindow();
}

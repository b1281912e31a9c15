#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class QWidget;
class TNDPHintWindow;

// Makes TNDPHintWindow the hint of every control. It answers tooltip requests for any widget
// whose toolTip() is set, and catches tooltips that widgets show by themselves, so the whole
// application shows one kind of hint. Widgets whose hint depends on the part under the mouse
// (ribbon buttons, list rows) call ShowApplicationHint themselves.
class TNDPHintManager : public QObject {
  Q_OBJECT

public:
  explicit TNDPHintManager(QObject* parent = nullptr);
  ~TNDPHintManager() override;

  // Shows the text below the point (screen coordinates). The same text for the same owner
  // leaves a visible hint alone, so moving the mouse does not restart its fade.
  void ShowHint(const QPoint& globalPos, const QString& text, QWidget* owner = nullptr);
  // The same for a hint the user asked for (a click on a help label): Esc then closes only the
  // hint, and the window under it does not see the key.
  void ShowRequestedHint(const QPoint& globalPos, const QString& text, QWidget* owner = nullptr);
  void HideHint();
  // Hides the hint only while it is the one shown for OWNER, so that a control never takes away
  // a hint another one shows.
  void HideHintOf(const QWidget* owner);

  TNDPHintWindow* Window() const;
  // The text of the hint on screen; empty when none is shown.
  QString CurrentText() const;
  // The control the hint on screen was shown for; null when none is shown or it has no owner.
  QWidget* CurrentOwner() const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  std::unique_ptr<TNDPHintWindow> FWindow;
  QPointer<QWidget> FOwner;
  QTimer FHideTimer;
  bool FRequested = false;
};

// Installs the hint manager on the application (once; later calls return the same one).
// Needs a QApplication.
TNDPHintManager* InstallHintWindow();

// The installed manager, installing it first when needed.
void ShowApplicationHint(const QPoint& globalPos, const QString& text, QWidget* owner = nullptr);
void ShowRequestedApplicationHint(const QPoint& globalPos, const QString& text, QWidget* owner = nullptr);
void HideApplicationHint();
void HideApplicationHintOf(const QWidget* owner);
QString ApplicationHintText();
QWidget* ApplicationHintOwner();

#pragma once

#include <QPoint>
#include <QRectF>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QTimer;
class TMainForm;
class TTVCBButton;
class TWelcomePanel;

// The gate to the main window, shown by the splash and by the main window's return command: a
// new blank project, one of the last 15 projects, or a classroom sign-in (a teacher on this
// machine, a student on a teacher's). Each way prepares the main window and shows it; closing
// the window without a choice ends the program without the main window's close query.
class TfrmWelcome : public QWidget {
  Q_OBJECT
public:
  explicit TfrmWelcome(TMainForm& main);
  ~TfrmWelcome() override;

  // Set when this window ends the program; the main window then shows no tray icon.
  bool FQuitting = false;
  // Set by each way on just before the window closes, so that closing does not end the program.
  bool FChoiceMade = false;
  bool FLoginRunning = false;
  int FHeaderCounter = 0;
  bool FHeaderFalling = false;
  QString FLastValidAddress;

  QWidget* pnlTop = nullptr;
  QWidget* pnlClose = nullptr;
  QStackedWidget* ntTabs = nullptr;
  QWidget* pgOffline = nullptr;
  QWidget* pnlNewEmpty = nullptr;
  QLabel* lbRecent = nullptr;
  QScrollArea* sbRecent = nullptr;
  QWidget* pgOnline = nullptr;
  QLabel* lbLoginTxt = nullptr;
  QLineEdit* edLogin = nullptr;
  QLineEdit* edPassword = nullptr;
  QWidget* pnlOnlineCheck = nullptr;
  QLineEdit* edAddress = nullptr;
  QWidget* pnlLogin = nullptr;
  QAction* acOffline = nullptr;
  QAction* acOnline = nullptr;
  TTVCBButton* FNewBlankButton = nullptr;
  TTVCBButton* FCloseButton = nullptr;
  TTVCBButton* FLoginButton = nullptr;
  QTimer* FHeaderTimer = nullptr;

  // Ends the program with this exit code; tests put a recorder in its place.
  static std::function<void(int)> Terminate;

  // The recent-project buttons, entry 0 first.
  QList<TTVCBButton*> RecentButtons() const;

  void NewBlankClick();
  void RecentProjectClick(TTVCBButton& sender);
  void Login();
  void QuitApplication();
  void HeaderAnimationTimer();
  // The local-network check: the address field on or off.
  void ToggleOnlineCheck();
  bool OnlineCheckOn() const;
  // Puts the address field back to the last address that passed the check when its text fails.
  void edAddressEditingDone();
  void ShowPage(int index);

  // The header's two page captions, in pnlTop's coordinates.
  QRectF HeaderCaptionRect(int page) const;
  // The clickable part of the local-network check, in its own coordinates.
  QRect OnlineCheckClickArea() const;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildHeader();
  void BuildOfflinePage();
  void BuildOnlinePage();
  void BuildClosePanel();
  void ApplyLanguage();
  void ApplyColorMode();
  void BuildRecentList();
  void pgOnlineBeforeShow();
  void FitOnlineCheck();
  QString Text(int id) const;

  // The hand-over: H1 interpreter stopped and insert mode ended, H2 new empty project and
  // clear console, H3 file menu closed, H4 project manager reset, H5 editor laid out again.
  void StopAndReset();
  void CloseFileMenu();
  void ResetProjectManager();
  // H6: the choice made, this window closed and the main window shown.
  void HandOver();
  // A student's starting project in place of the empty one; the problem to tell, or nothing.
  QString LoadStartProject();

  void pnlTopPaint(QPainter& p);
  void pgOnlinePaint(QPainter& p);
  void pnlOnlineCheckPaint(QPainter& p);
  void PaintEditBacking(QPainter& p, const QLineEdit& edit, bool accentWhenFocused, bool focused) const;
  void pnlTopClick(QPoint at);
  void pnlOnlineCheckMouseMove(QPoint at);
  void UpdateAddressColor();

  TMainForm& FMain;
  QPoint FHeaderMouse{-1, -1};
};

// The program's welcome window while it exists.
extern TfrmWelcome* frmWelcome;

// The window a message opens over: the welcome window while it shows, since a message of the
// main window would stay hidden behind that always-on-top window; else FALLBACK.
QWidget* DialogOwnerOver(QWidget* fallback);

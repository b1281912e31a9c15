#pragma once

#include "app/menuframe/InfoPage.h"
#include "app/menuframe/MenuFrameHost.h"
#include "ui/theme/ButtonStyle.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>

class QLabel;
class QListWidget;
class QStackedWidget;
class QTimer;
class TMenuHomePage;
class TMenuNewProjectPage;
class TMenuPage;
class TMenuPrintPage;
class TTVCBButton;

// The full-window file menu: an accent bar on the left with the pages Home (recent
// projects), Info, New Project and Print Or Export and the file commands; it covers the
// ribbon and the editor while open. Created for each opening; it releases itself when its
// slide-out ends. The frame owns the bar, the banner and the slides; each page is a widget of
// its own.
class TMenuFrame : public QWidget {
  Q_OBJECT
public:
  enum TPage { pgHome = 0, pgInfo = 1, pgNew = 2, pgPrint = 3 };
  // The slide timers' period.
  static constexpr int SlideInterval = 15;

  explicit TMenuFrame(const TNDMenuFrameHost& host);
  ~TMenuFrame() override;

  void ShowMenu();
  void CloseMenu();
  void SelectPage(int page);
  void ApplyMenuTexts();
  void ApplyMenuColors();
  // The main window's after-change routine: a change of the project shows on the Info page.
  void ProjectChanged();

  // Open and not yet closing: what "close the file menu when it is open" asks.
  bool IsOpenAndVisible() const;
  int CurrentPage() const;
  double SlideInProgress() const { return FSlideInProgress; }
  double SlideOutProgress() const { return FSlideOutProgress; }
  int BarWidth() const;
  // The bar's open width: the usual width, or the widest caption of its buttons.
  int FullBarWidth() const;
  // The title the banner shows now.
  QString BannerTitle() const;
  TTVCBButton* PageButton(int page) const;
  TTVCBButton* BackButton() const { return FBackButton; }
  const QImage& Snapshot() const { return FSnapshot; }

  TMenuHomePage* HomePage() const { return FHomePage; }
  TMenuInfoPage* InfoPage() const { return FInfoPage; }
  TMenuNewProjectPage* NewProjectPage() const { return FNewProjectPage; }
  TMenuPrintPage* PrintPage() const { return FPrintPage; }

  // ---- what the pages show, as the main window and the tests reach it ---------------------
  QListWidget* RecentList() const;
  using TInfoList = TMenuInfoPage::TInfoList;
  TInfoList InfoList() const;
  // The active chart at scale 1, rendered when the Print Or Export page is entered; null on
  // any other page.
  const QImage& ExportBitmap() const;
  TTVCBButton* ExportImageButton() const;
  TTVCBButton* ExportPdfButton() const;
  TTVCBButton* PrintButton() const;
  QLabel* PrintOptionsLabel() const;
  QWidget* PreviewPanel() const;
  double PreviewScaleValue() const;

  // One tick of each slide, as the timers run them.
  void SlideInTick();
  void SlideOutTick();

  // The decimal width of the bar after one slide-out step of a bar `startWidth` wide.
  static int SlideOutWidth(int startWidth, double progress);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildFrame();
  void BuildPages();
  void BuildMenuButtons();
  TTVCBButton* AddBarButton(bool pageButton, int tag);
  TTVCBButtonStyle BarButtonStyle() const;
  QWidget* AddSpacer(int height, bool line);
  std::array<TMenuPage*, 4> Pages() const;
  TTVCBPalette Scheme() const { return HostScheme(FHost); }
  TColor Accent() const { return HostAccent(FHost); }
  QString Text(int id) const { return HostText(FHost, id); }
  void PaintBanner(QWidget* panel);
  std::uint64_t ProjectGeneration() const;

  TNDMenuFrameHost FHost;

  QWidget* pnlLeft = nullptr;
  QWidget* pnlContainer = nullptr;
  QWidget* pnlTop = nullptr;
  QStackedWidget* Notebook1 = nullptr;
  TMenuHomePage* FHomePage = nullptr;
  TMenuInfoPage* FInfoPage = nullptr;
  TMenuNewProjectPage* FNewProjectPage = nullptr;
  TMenuPrintPage* FPrintPage = nullptr;

  TTVCBButton* FBackButton = nullptr;
  TTVCBButton* FHomeButton = nullptr;
  TTVCBButton* FInfoButton = nullptr;
  TTVCBButton* FNewButton = nullptr;
  TTVCBButton* FPrintPageButton = nullptr;
  TTVCBButton* FOpenButton = nullptr;
  TTVCBButton* FSaveButton = nullptr;
  TTVCBButton* FSaveAsButton = nullptr;
  TTVCBButton* FOptionsButton = nullptr;
  TTVCBButton* FWelcomeButton = nullptr;
  TTVCBButton* FExitButton = nullptr;
  QWidget* FTopSpacer = nullptr;
  QWidget* FPageSpacer = nullptr;
  QWidget* FCommandSpacer = nullptr;

  QTimer* FTimer1 = nullptr;
  QTimer* FTimer2 = nullptr;
  QImage FSnapshot;
  QPoint FSavedScrollPos;
  // The project's generation when the menu opened: a project replaced from the menu is shown
  // from its top, not at the old one's scroll position.
  std::uint64_t FSavedGeneration = 0;
  double FSlideInProgress = 0.0;
  double FSlideOutProgress = 0.0;
  int FSlideInWidth = 0;
  int FSlideOutStartWidth = 0;
  bool FClosing = false;
};

// The main window's opening of the menu: nothing for a student (session mode 2); a frame
// still referenced is closed first; a new one named "menu_frame" and a random number is
// created and slides in. Any failure leaves no frame referenced.
void ShowMenuFrame(QPointer<TMenuFrame>& current, const TNDMenuFrameHost& host, int sessionMode);
// Starts the slide-out of the referenced frame and drops the reference.
void CloseMenuFrame(QPointer<TMenuFrame>& current);

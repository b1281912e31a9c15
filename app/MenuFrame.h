#pragma once

#include "ui/theme/Colors.h"
#include "ui/theme/Palette.h"

#include <QFont>
#include <QImage>
#include <QLocale>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class ITVCBAlgorithmEditor;
class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPrinter;
class QScrollArea;
class QStackedWidget;
class QTimer;
class TMenuFrame;
class TNDDialogService;
class TNDProjectCommands;
class TNDSettings;
class TTVCBButton;

// What the file menu needs of the main window.
struct TNDMenuFrameHost
{
  // The main window: the frame's parent, and the picture the Info page shows.
  QWidget* Window = nullptr;
  // Hidden while the menu is open.
  QWidget* Ribbon = nullptr;
  QWidget* EditorView = nullptr;
  ITVCBAlgorithmEditor* Editor = nullptr;
  TNDSettings* Settings = nullptr;
  TNDProjectCommands* Commands = nullptr;
  std::function<TTVCBPalette()> ColorScheme;
  std::function<TColor()> AccentColor;
  std::function<QPoint()> ScrollPos;
  std::function<void()> StopInterpreter;
  // Runs the handler of a main-window command by its action name ("acProjectOpen", ...).
  std::function<void(const char* actionName)> Execute;
  // Bound to the back-to-welcome button: its caption and execution follow the action.
  QAction* WelcomeReturnAction = nullptr;
  // Brings every command's enabled state up to date after the menu closed.
  std::function<void()> UpdateAllActions;
  // Opens the project manager on its project-properties page, modally.
  std::function<void()> EditProperties;
  // The frame is going away: the main window drops its reference.
  std::function<void(TMenuFrame*)> Released;
  // The main window's after-change routine, run once the export bitmap was rendered.
  std::function<void()> RefreshFunctionList;
  // Who asks for file names and shows errors; nullptr uses the program's service.
  TNDDialogService* Dialogs = nullptr;
  // The printer the print page prints on and previews; nullptr uses the program's printer.
  QPrinter* Printer = nullptr;
};

// The full-window file menu: an accent bar on the left with the pages Home (recent
// projects), Info, New Project and Print Or Export and the file commands; it covers the
// ribbon and the editor while open. Created for each opening; it releases itself when its
// slide-out ends.
class TMenuFrame : public QWidget
{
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
  QListWidget* RecentList() const { return lstRecent; }
  TTVCBButton* PageButton(int page) const;
  TTVCBButton* BackButton() const { return FBackButton; }
  const QImage& Snapshot() const { return FSnapshot; }

  // Where the Info page's property list writes: the author and the two dates in the left
  // column, the description in the right one, for the panel's present size.
  struct TInfoList {
    QFont Regular;
    QFont Bold;
    std::array<QString, 3> Labels;
    std::array<QRect, 3> LabelBoxes;
    std::array<QString, 3> Values;
    // The values as written: a date too long for its column goes on over more lines.
    std::array<QString, 3> Shown;
    bool Wrapped = false;
    std::array<QRect, 3> ValueBoxes;
    QString DescriptionLabel;
    QRect DescriptionLabelBox;
    QRect DescriptionBox;
  };
  TInfoList InfoList() const;

  // ---- the Print Or Export page -----------------------------------------------------------
  // The active chart at scale 1, rendered when the page is entered; null on any other page.
  const QImage& ExportBitmap() const { return FExportBitmap; }
  TTVCBButton* ExportImageButton() const { return FExportImageButton; }
  TTVCBButton* ExportPdfButton() const { return FExportPdfButton; }
  TTVCBButton* PrintButton() const { return FPrintButton; }
  QLabel* PrintOptionsLabel() const { return lbPrintOpts; }
  QWidget* PreviewPanel() const { return pnlExportPreview; }
  double PreviewScaleValue() const { return FPreviewScale; }
  // Asks for a file name and writes the image (format by the extension) or the one-page PDF
  // (paper by the chosen filter). A failure is shown to the user; nothing looks written.
  void ExportImage();
  void ExportPdf();
  // Prints the export bitmap, fitted and centred on one page of the printer.
  void BtnPrintClick();
  // The printer setup; a confirmed setup fits the preview to the new page.
  void lbPrintOptsClick();
  // Sizes and centres the paper in the preview box.
  void FitExportPreview();

  // One tick of each slide, as the timers run them.
  void SlideInTick();
  void SlideOutTick();

  // The decimal width of the bar after one slide-out step of a bar `startWidth` wide.
  static int SlideOutWidth(int startWidth, double progress);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildFrame();
  void BuildMenuButtons();
  TTVCBButton* AddBarButton(bool pageButton, int tag);
  QWidget* AddSpacer(int height, bool line);
  void BuildPrintPage();
  void FillRecentList();
  void RecentClicked();
  void pgPrintBeforeShow();
  void pgPrintResize();
  void sbExportPrintResize();
  void PaintExportPreview(QWidget* panel);
  QPrinter& Printer() const;
  TNDDialogService& Ask() const;
  void ShowError(const QString& text);
  void ReleaseExportBitmap() { FExportBitmap = QImage(); }
  TTVCBPalette Scheme() const;
  TColor Accent() const;
  QString Text(int id) const;

  void PaintBanner(QWidget* panel);
  void PaintInfoHeader(QWidget* panel);
  void PaintInfoList(QWidget* panel);
  // Gives the property list the height its rows need once a date takes more than one line.
  void FitInfoList();

  TNDMenuFrameHost FHost;

  QWidget* pnlLeft = nullptr;
  QWidget* pnlContainer = nullptr;
  QWidget* pnlTop = nullptr;
  QStackedWidget* Notebook1 = nullptr;
  QWidget* pnlHomeNew = nullptr;
  QLabel* lbTitleRecent = nullptr;
  QListWidget* lstRecent = nullptr;
  QWidget* pnlInfoPrev = nullptr;
  QWidget* pnlInfoList = nullptr;
  QLineEdit* TemplateFilter = nullptr;
  QListWidget* ListView1 = nullptr;
  QLabel* lbTitleExport = nullptr;
  QLabel* lbSubPExport = nullptr;
  QLabel* lbTitlePrint = nullptr;
  QLabel* lbPrintOpts = nullptr;
  // The Print Or Export page itself (pgPrint names its index).
  QWidget* pgPrintPage = nullptr;
  QScrollArea* sbExportPrint = nullptr;
  QScrollArea* sbExportPreview = nullptr;
  QWidget* pnlExportPreview = nullptr;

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
  TTVCBButton* FNewBlankButton = nullptr;
  TTVCBButton* FMoreTemplatesButton = nullptr;
  TTVCBButton* FEditPropertiesButton = nullptr;
  TTVCBButton* FExportImageButton = nullptr;
  TTVCBButton* FExportPdfButton = nullptr;
  TTVCBButton* FPrintButton = nullptr;
  QWidget* FTopSpacer = nullptr;
  QWidget* FPageSpacer = nullptr;
  QWidget* FCommandSpacer = nullptr;

  QTimer* FTimer1 = nullptr;
  QTimer* FTimer2 = nullptr;
  QImage FSnapshot;
  QImage FExportBitmap;
  QPoint FSavedScrollPos;
  double FPreviewScale = 1.0;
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

// The locale's long time format without the time zone, as the Info page writes dates.
QString LongTimeWithoutZone(const QLocale& locale);

#pragma once
// The modal settings window: a column of category buttons, one page per category in a scroll
// box, and the About page. Every change takes effect at once; there is no OK or Cancel. The
// main window makes it once and opens it with exec(); its colour and language routines call
// ApplyColorMode (while the window is visible) and ApplyLanguage (always).

#include "windows/options/OptionsHost.h"

#include <QDialog>
#include <QRect>

#include <array>

class QAction;
class QLabel;
class QScrollArea;
class QStackedWidget;
class TTVCBButton;
class TtvPopupMenu;
class TtvxUWPSwitch;

class TfrmOptions : public QDialog {
  Q_OBJECT
public:
  enum TPage : int { pgGeneral = 0, pgEditor = 1, pgDebug = 2, pgOther = 3, pgAbout = 4 };

  explicit TfrmOptions(TOptionsHost host = {}, QWidget* parent = nullptr);
  ~TfrmOptions() override;

  TOptionsHost& Host() { return FHost; }

  void ApplyColorMode();
  void ApplyLanguage();
  // Shows the page of the button's Tag and marks that button alone.
  void CategoryButtonClick(TTVCBButton* button);
  int CurrentPage() const;
  TTVCBButton* CategoryButton(int index) const { return FCategoryButtons.at(static_cast<std::size_t>(index)); }
  TTVCBButton* SelectedCategory() const { return FSelectedCategory; }
  TTVCBButton* ExportColorButton() const { return FExportColorButton; }
  TTVCBButton* LangButton() const { return FLangButton; }
  TtvPopupMenu* LangMenu() const { return FLangMenu; }
  // The language pop-up's item of that action (acLangPL, acLangEN, acLangDE).
  int LangMenuIndex(const QAction* action) const;

  // The credits: "Made with ... in", ": ", then the toolkit and the compiler with the versions
  // this program was built with.
  static QString CreditsText(const QString& madeIn);
  // Where the credits label leads.
  static QString ToolkitAddress();
  // The program's icon in the accent colour, a square of SIZE pixels.
  static QImage ProgramIcon(const QImage& white, TColor accent, int size);

  QWidget* pnlTop = nullptr;
  QWidget* pnlLeft = nullptr;
  QScrollArea* sbMain = nullptr;
  QStackedWidget* ntOptPages = nullptr;
  // General
  QLabel* Label11 = nullptr;
  TtvxUWPSwitch* tvxUWPSwitch1 = nullptr;
  QLabel* Label15 = nullptr;
  QWidget* pnlLang = nullptr;
  // Flowchart editor
  QLabel* Label12 = nullptr;
  QLabel* Label13 = nullptr;
  QWidget* pnlExportColor = nullptr;
  QLabel* Label14 = nullptr;
  TtvxUWPSwitch* tvxUWPSwitch2 = nullptr;
  // About
  QWidget* Panel1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* Label8 = nullptr;
  QLabel* Label9 = nullptr;
  QLabel* Label10 = nullptr;
  QLabel* Label3 = nullptr;
  QWidget* Panel2 = nullptr;
  QLabel* lbMadeIn = nullptr;

  QAction* acExportColor = nullptr;
  QAction* acMenuAnimation = nullptr;
  QAction* acLang = nullptr;
  QAction* acLangPL = nullptr;
  QAction* acLangEN = nullptr;
  QAction* acLangDE = nullptr;

protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void CreateActions();
  void CreatePages();
  QWidget* CreateGeneralPage();
  QWidget* CreateEditorPage();
  QWidget* CreateAboutPage();
  void CreateCategoryButtons();
  void AddCategoryButton(int index);
  void UpdateLanguageActions();
  void FitCategoryColumn();
  // Where the header draws "Settings", the chevron and the page's name, right of a column of
  // that width.
  struct THeaderPlaces {
    QRect Settings;
    QRect Chevron;
    QRect Caption;
  };
  THeaderPlaces HeaderPlaces(int column, const QString& caption) const;
  // The narrowest window whose header shows every page name whole, and whose pages show every
  // text that does not wrap whole, beside a column of that width.
  int HeaderWidth(int column) const;
  int PagesWidth(int column) const;
  void LimitPageWidth();
  void FitPagesToCurrent();

  void pgGeneralBeforeShow();
  void pgEditorBeforeShow();
  void pgAboutBeforeShow();
  void tvxUWPSwitch1Click();
  void acExportColorExecute();
  void acLangExecute();

  void pnlTopPaint(QPainter& p);
  void sbMainPaint(QPainter& p);
  void Panel1Paint(QPainter& p);
  void Panel2Paint(QPainter& p);
  void DrawCategoryMarker(TTVCBButton& button, QPainter& p, const QRect& r);
  void DrawExportColorSwatch(TTVCBButton& button, QPainter& p, const QRect& r);

  QString Text(std::uint64_t id) const;
  TTVCBPalette Scheme() const;
  TColor Accent() const;

  TOptionsHost FHost;
  std::array<TTVCBButton*, 5> FCategoryButtons{};
  TTVCBButton* FSelectedCategory = nullptr;
  TTVCBButton* FExportColorButton = nullptr;
  TTVCBButton* FLangButton = nullptr;
  TtvPopupMenu* FLangMenu = nullptr;
  QWidget* FPagesCanvas = nullptr;
};

/*
 * Builds the print and export page as two columns side by side: a scrollable command column
 * (titles, two export buttons, a print button and an underlined printer-options label) and a
 * scroll box holding a paper panel that previews the printed page. Refresh renders the active
 * chart into FExportBitmap; the preview paints that bitmap and image export writes it, while PDF
 * export and printing take the active chart itself. The event filter drives the layout: resizes of
 * the page or the preview viewport refit the paper, resizes of the command column cap the print
 * button's width, and a left release on the options label opens the printer setup. Dialogs and the
 * printer come from the host when it supplies them, and from shared defaults otherwise.
 */
#include "app/menuframe/PrintPage.h"

#include "app/ExportImage.h"
#include "app/LanguagePack.h"
#include "app/PrintFlowchart.h"
#include "app/Settings.h"
#include "app/WindowAppearance.h"
#include "app/menuframe/MenuPaintPanel.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/EditorLink.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/FunctionFlowchartList.h"
#include "ui/buttons/Button.h"
#include "ui/dialogs/DialogService.h"
#include "ui/theme/Dpi.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <stdexcept>

TMenuPrintPage::TMenuPrintPage(const TNDMenuFrameHost& host, QWidget* parent) : TMenuPage("pgPrint", host, parent)
{
  auto* pageLayout = new QHBoxLayout(this);
  pageLayout->setContentsMargins(0, 0, 0, 0);
  pageLayout->setSpacing(0);
  pageLayout->addWidget(BuildCommands());
  auto* previewBox = new QVBoxLayout;
  previewBox->setContentsMargins(10, 10, 10, 10);
  previewBox->addWidget(BuildPreview());
  // The preview takes 53.8 % of the page's width, the commands the rest.
  pageLayout->addLayout(previewBox);
  // Stretch indexes count the layout's items in the order they were added: 0 is the command scroll
  // box, 1 the preview box.
  pageLayout->setStretch(0, 462);
  pageLayout->setStretch(1, 538);
  // The page's own resize is seen before its layout moves the preview.
  installEventFilter(this);
}

// The label is parented to the layout's widget, so the layout must already be installed on one;
// the size is set in pixels directly, not passed through Scale as the button heights are.
QLabel* TMenuPrintPage::AddTitle(QVBoxLayout* stack, const char* name, int pixels)
{
  auto* l = new QLabel(stack->parentWidget());
  l->setObjectName(QString::fromLatin1(name));
  QFont f = l->font();
  f.setPixelSize(pixels);
  l->setFont(f);
  stack->addWidget(l);
  return l;
}

// Both export buttons span the column; the arrow glyph is drawn in the accent colour.
TTVCBButton* TMenuPrintPage::AddExportButton(QVBoxLayout* stack, const char* name, void (TMenuPrintPage::*click)())
{
  auto* b = new TTVCBButton(stack->parentWidget());
  b->setObjectName(QString::fromLatin1(name));
  b->SetTextDirection(TTVCBButton::tdLeft);
  b->SetAutoSize(false);
  b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  b->setFixedHeight(Scale(40));
  b->GlyphSize = QPoint(24, 24);
  // Accent() and the button's DPI are read on every paint, so a colour change shows without
  // rebuilding the lambda.
  b->OnDrawGlyph = [this](TTVCBButton& button, QPainter& p, const QRect& g) {
    PaintExportArrowGlyph(p, g, Accent(), button.logicalDpiX());
  };
  // The member pointer is captured by value and called on this page, so one helper serves both
  // ExportImage and ExportPdf.
  b->OnClick = [this, click](TTVCBButton&) { (this->*click)(); };
  stack->addWidget(b);
  return b;
}

// The commands' column: export as image or PDF, print, and the printer's options.
QWidget* TMenuPrintPage::BuildCommands()
{
  sbExportPrint = new QScrollArea(this);
  sbExportPrint->setObjectName(QStringLiteral("sbExportPrint"));
  sbExportPrint->setFrameShape(QFrame::NoFrame);
  // Resizable content with no horizontal bar: the content is always as wide as the viewport, and
  // the column's minimum width from ApplyLanguage keeps it wide enough.
  sbExportPrint->setWidgetResizable(true);
  sbExportPrint->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* commands = new QWidget(sbExportPrint);
  commands->setObjectName(QStringLiteral("sbExportPrintContent"));
  auto* stack = new QVBoxLayout(commands);
  stack->setContentsMargins(10, 10, 10, 10);
  stack->setSpacing(10);
  lbTitleExport = AddTitle(stack, "lbTitleExport", 17);
  lbSubPExport = AddTitle(stack, "lbSubPExport", 12);
  lbSubPExport->setWordWrap(true);
  FExportImageButton = AddExportButton(stack, "FExportImageButton", &TMenuPrintPage::ExportImage);
  FExportPdfButton = AddExportButton(stack, "FExportPdfButton", &TMenuPrintPage::ExportPdf);
  lbTitlePrint = AddTitle(stack, "lbTitlePrint", 17);
  FPrintButton = new TTVCBButton(commands);
  FPrintButton->setObjectName(QStringLiteral("FPrintButton"));
  FPrintButton->SetTextDirection(TTVCBButton::tdCenter);
  FPrintButton->SetAutoSize(false);
  FPrintButton->setFixedHeight(Scale(50));
  FPrintButton->GlyphSize = QPoint(24, 24);
  // The printer in the text colour, which the page's buttons all share.
  FPrintButton->OnDrawGlyph = [](TTVCBButton& button, QPainter& p, const QRect& g) {
    PaintPrinterGlyph(p, g, button.FontColor());
  };
  FPrintButton->OnClick = [this](TTVCBButton&) { BtnPrintClick(); };
  // Left-aligned rather than stretched, because sbExportPrintResize sets this button's width.
  stack->addWidget(FPrintButton, 0, Qt::AlignLeft);
  lbPrintOpts = AddTitle(stack, "lbPrintOpts", 12);
  QFont link = lbPrintOpts->font();
  link.setUnderline(true);
  lbPrintOpts->setFont(link);
  lbPrintOpts->setCursor(Qt::PointingHandCursor);
  // A QLabel has no click signal; eventFilter turns a left release on this label into
  // lbPrintOptsClick.
  lbPrintOpts->installEventFilter(this);
  // Keeps the commands packed at the top when the column is taller than they need.
  stack->addStretch(1);
  sbExportPrint->setWidget(commands);
  // The scroll area itself is watched, not its viewport, because its own width is already new when
  // the resize event arrives.
  sbExportPrint->installEventFilter(this);
  // Ignored horizontally, so the column takes only what the layout stretch gives it, bounded below
  // by the minimum width.
  sbExportPrint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
  return sbExportPrint;
}

// The paper: white, placed and sized by FitExportPreview, painted as it will print.
QWidget* TMenuPrintPage::BuildPreview()
{
  sbExportPreview = new QScrollArea(this);
  sbExportPreview->setObjectName(QStringLiteral("sbExportPreview"));
  sbExportPreview->setFrameShape(QFrame::NoFrame);
  sbExportPreview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // With both bars off nothing scrolls: FitExportPreview always sizes the paper to fit inside the
  // viewport.
  sbExportPreview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sbExportPreview->setWidgetResizable(true);
  sbExportPreview->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
  auto* paper = new QWidget(sbExportPreview);
  paper->setObjectName(QStringLiteral("sbExportPreviewContent"));
  // The panel is placed by hand inside the paper by FitExportPreview, not by a layout.
  pnlExportPreview = new TMenuPaintPanel("pnlExportPreview", paper, [this](QWidget* w) { PaintExportPreview(w); });
  sbExportPreview->setWidget(paper);
  // The viewport is watched because its size is the box the paper is fitted into.
  sbExportPreview->viewport()->installEventFilter(this);
  return sbExportPreview;
}

bool TMenuPrintPage::eventFilter(QObject* watched, QEvent* event)
{
  // The layout's stretch keeps the preview box at 53.8 % of the page; its paper follows.
  if (watched == this && event->type() == QEvent::Resize)
    FitExportPreview();
  else if (watched == sbExportPrint && event->type() == QEvent::Resize)
    sbExportPrintResize();
  else if (sbExportPreview != nullptr && watched == sbExportPreview->viewport() && event->type() == QEvent::Resize)
    FitExportPreview();
  else if (watched == lbPrintOpts && event->type() == QEvent::MouseButtonRelease
           && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    lbPrintOptsClick();
    // Consumed, so the label does not also handle the release.
    return true;
  }
  // Every other event, the resizes included, still goes on to the base filter.
  return QWidget::eventFilter(watched, event);
}

void TMenuPrintPage::ApplyLanguage(const TNDLanguagePack& texts)
{
  FPrintButton->SetCaption(texts.GetText(1516));
  FExportImageButton->SetCaption(texts.GetText(1512));
  FExportImageButton->setToolTip(texts.GetText(1513));
  FExportPdfButton->SetCaption(texts.GetText(1514));
  FExportPdfButton->setToolTip(texts.GetText(1515));
  lbTitleExport->setText(texts.GetText(2034));
  lbSubPExport->setText(texts.GetText(2035));
  lbTitlePrint->setText(texts.GetText(2036));
  lbPrintOpts->setText(texts.GetText(2037));
  // The command column is never narrower than its widest caption; the preview gives way.
  int column = sbExportPrint->widget()->minimumSizeHint().width();
  // Adds 20 for the content's left and right margins of 10.
  for (TTVCBButton* b : {FExportImageButton, FExportPdfButton, FPrintButton})
    column = std::max(column, b->PreferredSize().width() + 20);
  // The scroll bar's width is added so that a bar appearing does not squeeze the content: a
  // content hint of 180 and a widest button of 210 give 230, and a 15-pixel bar makes 245.
  sbExportPrint->setMinimumWidth(column + sbExportPrint->verticalScrollBar()->sizeHint().width());
  // The print button keeps the width its caption needs.
  sbExportPrintResize();
}

void TMenuPrintPage::ApplyColors(const TTVCBPalette& scheme)
{
  const bool dark = IsDarkPalette(scheme);
  // All three titles, the options link included, take the accent; only the subtitle takes the text
  // colour.
  for (QLabel* l : {lbTitleExport, lbTitlePrint, lbPrintOpts})
    SetMenuFontColor(l, Accent());
  SetMenuFontColor(lbSubPExport, scheme.TextColor);
  // The scroll area, its viewport and its content each get the dialog colour, so no default
  // background is left between the layers.
  for (QScrollArea* box : {sbExportPrint, sbExportPreview}) {
    SetMenuBackground(box, scheme.DialogColor);
    SetMenuBackground(box->viewport(), scheme.DialogColor);
    SetMenuBackground(box->widget(), scheme.DialogColor);
  }
  // Only the image export button is styled from the scheme; ApplyStyleToSiblings then passes that
  // style on to its siblings.
  StylePageButton(FExportImageButton, scheme);
  FExportImageButton->ApplyStyleToSiblings();
  SetControlDarkMode(sbExportPreview, dark);
  SetControlDarkMode(sbExportPrint, dark);
  // The preview paints its frame in the scheme's pane line colour, so it has to be repainted here.
  pnlExportPreview->update();
}

// Falls back to the shared DialogService() when the host supplies none.
TNDDialogService& TMenuPrintPage::Ask() const { return Host().Dialogs != nullptr ? *Host().Dialogs : DialogService(); }

// Falls back to CurrentPrinter() when the host supplies no printer.
QPrinter& TMenuPrintPage::Printer() const { return Host().Printer != nullptr ? *Host().Printer : CurrentPrinter(); }

void TMenuPrintPage::ShowError(const QString& text) { Ask().Error(window(), Text(201), text); }

TTVCBFunctionFlowchart* TMenuPrintPage::ActiveChart() const
{
  TTVCBAlgorithmProject* project = Host().Editor != nullptr ? Host().Editor->Project() : nullptr;
  if (project == nullptr || project->Flowcharts == nullptr) return nullptr;
  TTVCBFunctionFlowchartList& charts = *project->Flowcharts;
  if (charts.Count() == 0) return nullptr;
  // An ActiveIndex out of range, such as -1 or 5 with three charts, falls back to the first chart
  // instead of returning null.
  const std::int64_t active = charts.ActiveIndex >= 0 && charts.ActiveIndex < charts.Count() ? charts.ActiveIndex : 0;
  return charts.GetItem(active);
}

void TMenuPrintPage::Refresh()
{
  // Cleared first, so that with no editor, project or chart the previous chart's picture is not
  // kept and painted.
  FExportBitmap = QImage();
  if (TTVCBFunctionFlowchart* chart = ActiveChart()) FExportBitmap = RenderExportBitmap(*chart);
  // The host's callback is optional and is called only when set.
  if (Host().RefreshFunctionList) Host().RefreshFunctionList();
  // Refitting also repaints the panel, so the new bitmap shows.
  FitExportPreview();
}

void TMenuPrintPage::sbExportPrintResize()
{
  const int preferred = FPrintButton->PreferredSize().width();
  // The scroll box has its new size already; its viewport follows only after this event.
  const int room = sbExportPrint->width() - 20;
  // Capped to the room inside the two 10-pixel margins: a preferred width of 260 in a 200-wide box
  // gives 180. When the box is 20 pixels wide or less (room ≤ 0), the preferred width is kept.
  FPrintButton->setFixedWidth(room > 0 ? std::min(preferred, room) : preferred);
}

void TMenuPrintPage::FitExportPreview()
{
  if (sbExportPreview == nullptr) return;
  const QSize box = sbExportPreview->viewport()->size();
  const QSize page = PrinterPageSize(Printer());
  // Kept in FPreviewScale so PaintExportPreview draws with the same scale that placed the panel.
  FPreviewScale = PreviewScale(box, page);
  pnlExportPreview->setGeometry(PreviewPanelRect(box, page, FPreviewScale));
  pnlExportPreview->update();
}

void TMenuPrintPage::PaintExportPreview(QWidget* panel)
{
  QPainter p(panel);
  QPrinter& printer = Printer();
  // With no bitmap the print size stays empty; otherwise PrintSize derives it from the bitmap's
  // size, the printer's logical DPI and its page size.
  const QSize print = FExportBitmap.isNull() ? QSize()
                                             : PrintSize(FExportBitmap.size(), printer.logicalDpiX(),
                                                         printer.logicalDpiY(), PrinterPageSize(printer));
  PaintPrintPreview(p, panel->size(), FExportBitmap, print, FPreviewScale, Scheme().PaneLineColor);
}

void TMenuPrintPage::ExportImage()
{
  const std::optional<TNDSaveChoice> choice =
      Ask().SaveFileChoice(window(), Text(2034), QtFileFilter(ImageExportFilter), 1);
  if (!choice) return;
  try {
    // Writes the bitmap rendered at the last Refresh, not a fresh render, using the settings'
    // export colour, or a fixed fallback colour when the host has no settings.
    ExportImageFile(FExportBitmap, choice->FileName,
                    Host().Settings != nullptr ? Host().Settings->ExportColor : TColor{0xFFFFFFu});
  } catch (const std::exception& e) {
    // A failed write ends here; the error text is shown under the title of text 201.
    ShowError(QString::fromUtf8(e.what()));
  }
}

void TMenuPrintPage::ExportPdf()
{
  const std::optional<TNDSaveChoice> choice = Ask().SaveFileChoice(window(), Text(2034), QtFileFilter(Text(2031)), 1);
  if (!choice) return;
  // Title and author stay empty unless an editor with a project is present.
  TPdfInfo info;
  if (Host().Editor != nullptr && Host().Editor->Project() != nullptr) {
    info.Title = QString::fromStdString(Host().Editor->Project()->Name);
    info.Author = QString::fromStdString(Host().Editor->Project()->Author);
  }
  try {
    // Lines and text rather than the bitmap, laid out for the PDF writer itself.
    TTVCBFunctionFlowchart* chart = ActiveChart();
    // A missing chart is thrown so it reaches the same error dialog as a failed write.
    if (chart == nullptr) throw std::runtime_error("The flowchart is empty; there is nothing to export.");
    // The index of the filter the user picked is passed on with the file name.
    ExportPdfFile(*chart, choice->FileName, choice->FilterIndex, info);
  } catch (const std::exception& e) {
    ShowError(QString::fromUtf8(e.what()));
  }
}

void TMenuPrintPage::BtnPrintClick()
{
  try {
    // Printing takes the active chart itself, not FExportBitmap.
    TTVCBFunctionFlowchart* chart = ActiveChart();
    if (chart == nullptr) throw std::runtime_error("The flowchart is empty; there is nothing to print.");
    PrintChart(*chart, Printer(), Text(2023));
  } catch (const std::exception& e) {
    ShowError(QString::fromUtf8(e.what()));
  }
}

void TMenuPrintPage::lbPrintOptsClick()
{
  // Only a confirmed setup refits the paper, since PrinterPageSize may now return a different
  // size.
  if (Ask().PrinterSetup(window(), Printer())) FitExportPreview();
}

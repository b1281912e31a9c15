#pragma once

#include "app/menuframe/MenuPage.h"

#include <QImage>

class TTVCBFunctionFlowchart;
class QLabel;
class QPrinter;
class QScrollArea;
class QVBoxLayout;
class TNDDialogService;

// The Print Or Export page: the export and print commands on the left, a preview of the
// printed page on the right.
class TMenuPrintPage : public TMenuPage {
public:
  TMenuPrintPage(const TNDMenuFrameHost& host, QWidget* parent);

  // Renders the active chart at scale 1 and fits the preview to it.
  void Refresh() override;
  void ApplyLanguage(const TNDLanguagePack& texts) override;
  void ApplyColors(const TTVCBPalette& scheme) override;

  // The active chart as rendered when the page was entered; null once released.
  const QImage& ExportBitmap() const { return FExportBitmap; }
  void ReleaseExportBitmap() { FExportBitmap = QImage(); }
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

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The chart the editor shows: the project's active function, or the first.
  TTVCBFunctionFlowchart* ActiveChart() const;
  QWidget* BuildCommands();
  QWidget* BuildPreview();
  QLabel* AddTitle(QVBoxLayout* stack, const char* name, int pixels);
  TTVCBButton* AddExportButton(QVBoxLayout* stack, const char* name, void (TMenuPrintPage::*click)());
  void sbExportPrintResize();
  void PaintExportPreview(QWidget* panel);
  QPrinter& Printer() const;
  TNDDialogService& Ask() const;
  void ShowError(const QString& text);

  QLabel* lbTitleExport = nullptr;
  QLabel* lbSubPExport = nullptr;
  QLabel* lbTitlePrint = nullptr;
  QLabel* lbPrintOpts = nullptr;
  QScrollArea* sbExportPrint = nullptr;
  QScrollArea* sbExportPreview = nullptr;
  QWidget* pnlExportPreview = nullptr;
  TTVCBButton* FExportImageButton = nullptr;
  TTVCBButton* FExportPdfButton = nullptr;
  TTVCBButton* FPrintButton = nullptr;
  QImage FExportBitmap;
  double FPreviewScale = 1.0;
};

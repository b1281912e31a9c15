#pragma once

#include "app/menuframe/MenuPage.h"

#include <QFont>
#include <QImage>
#include <QLocale>
#include <QRect>

#include <array>
#include <functional>

// The Info page: the project's name, file and a picture of the window above its properties,
// and the button that edits them.
class TMenuInfoPage : public TMenuPage {
public:
  // What the page takes from the frame around it.
  struct TFrameParts {
    // The window's picture, taken as the menu opened.
    std::function<const QImage&()> Snapshot;
    // The bar's width, which the picture never exceeds.
    std::function<int()> BarWidth;
    // The banner's font; the project's name is written a size smaller.
    std::function<QFont()> BannerFont;
    // The bar buttons' font, in which the file name and the properties are written.
    std::function<QFont()> BarFont;
  };

  // Where the property list writes: the author and the two dates in the left column, the
  // description in the right one, for the panel's present size.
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

  TMenuInfoPage(const TNDMenuFrameHost& host, TFrameParts frame, QWidget* parent);

  // Fits the property list to the dates of the project shown now.
  void Refresh() override { FitInfoList(); }
  // The project's name, author, description or dates may have changed: the page shows them anew
  // once the change is done (an edit reports itself before it dates the project).
  void ProjectChanged();
  void ApplyLanguage(const TNDLanguagePack& texts) override;
  void ApplyColors(const TTVCBPalette& scheme) override;

  TInfoList InfoList() const;
  TTVCBButton* EditPropertiesButton() const { return FEditPropertiesButton; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void PaintInfoHeader(QWidget* panel);
  void PaintInfoList(QWidget* panel);
  // Gives the property list the height its rows need once a date takes more than one line.
  void FitInfoList();

  TFrameParts FFrame;
  QWidget* pnlInfoPrev = nullptr;
  QWidget* pnlInfoList = nullptr;
  TTVCBButton* FEditPropertiesButton = nullptr;
};

// The locale's long time format without the time zone, as the Info page writes dates.
QString LongTimeWithoutZone(const QLocale& locale);

#pragma once

#include "app/menuframe/MenuFrameHost.h"

#include <QWidget>

class TNDLanguagePack;
class TTVCBButton;

// One page of the file menu. The constructor builds the page's widgets; Refresh brings them up
// to date each time the page is entered; ApplyLanguage and ApplyColors follow the program's
// language and colour scheme.
class TMenuPage : public QWidget {
public:
  TMenuPage(const char* name, const TNDMenuFrameHost& host, QWidget* parent);

  virtual void Refresh() {}
  virtual void ApplyLanguage(const TNDLanguagePack& texts) = 0;
  virtual void ApplyColors(const TTVCBPalette& scheme) = 0;

protected:
  const TNDMenuFrameHost& Host() const { return FHost; }
  TTVCBPalette Scheme() const { return HostScheme(FHost); }
  TColor Accent() const { return HostAccent(FHost); }
  QString Text(int id) const { return HostText(FHost, id); }

private:
  // A copy of its own: the page outlives the frame's members while the frame is destroyed.
  TNDMenuFrameHost FHost;
};

// The colours the menu gives its widgets: a filled background, and the text colour.
void SetMenuBackground(QWidget* widget, TColor color);
void SetMenuFontColor(QWidget* widget, TColor color);
// The scheme's plain button look with its text colour, which the pages' buttons wear.
void StylePageButton(TTVCBButton* button, const TTVCBPalette& scheme);

/*
 * Holds the base page constructor and the colour helpers that the pages call from ApplyColors.
 */
#include "app/menuframe/MenuPage.h"

#include "ui/buttons/Button.h"
#include "ui/theme/ButtonStyle.h"

TMenuPage::TMenuPage(const char* name, const TNDMenuFrameHost& host, QWidget* parent) : QWidget(parent), FHost(host)
{
  setObjectName(QString::fromLatin1(name));
}

void SetMenuBackground(QWidget* widget, TColor color)
{
  // Both Window and Base are set because plain widgets fill from Window while item views and line
  // edits fill from Base; auto-fill makes a plain widget paint its background at all.
  QPalette pal = widget->palette();
  pal.setColor(QPalette::Window, ColorToQColor(color));
  pal.setColor(QPalette::Base, ColorToQColor(color));
  widget->setPalette(pal);
  widget->setAutoFillBackground(true);
}

void SetMenuFontColor(QWidget* widget, TColor color)
{
  QPalette pal = widget->palette();
  pal.setColor(QPalette::WindowText, ColorToQColor(color));
  pal.setColor(QPalette::Text, ColorToQColor(color));
  widget->setPalette(pal);
}

void StylePageButton(TTVCBButton* button, const TTVCBPalette& scheme)
{
  // The button look depends only on whether the scheme is dark; the text colour comes from the
  // scheme itself.
  button->SetStyle(IsDarkPalette(scheme) ? DarkButtonStyle() : LightButtonStyle());
  button->SetFontColor(scheme.TextColor);
}

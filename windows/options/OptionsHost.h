#pragma once
// What the options window needs of the main window and the settings. The window keeps no value
// of its own: it reads through these when a page is shown and writes the moment a control
// changes. Every member may be left empty (a getter then answers its default).

#include "ui/theme/Palette.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>

class QUrl;
class QWidget;
class TNDDialogService;

struct TOptionsHost {
  // Texts of the current language; the id as text when empty.
  std::function<QString(std::uint64_t id)> Text;
  // The main window's scheme and accent.
  std::function<TTVCBPalette()> ColorScheme;
  std::function<TColor()> AccentColor;
  // Applies the light (true) or dark scheme to the main window, which re-colours this one.
  std::function<void(bool light)> ApplyColorMode;
  // The settings' language name ("Polski", "English", "Deutsch") and its switch.
  std::function<QString()> Language;
  std::function<void(const QString& name)> SetLanguage;
  std::function<bool()> MenuAnimation;
  std::function<void(bool on)> SetMenuAnimation;
  // The background of exported images, $BBGGRR.
  std::function<TColor()> ExportColor;
  std::function<void(TColor)> SetExportColor;
  // The service that shows the colour dialog; the program's when empty.
  std::function<TNDDialogService&()> Dialogs;
  // Opens a web address in the default browser.
  std::function<void(const QUrl&)> OpenUrl;
  // The program's white icon, which the About page draws in the accent colour; a drawing of
  // its own stands in when empty or null.
  std::function<QImage()> WhiteIcon;
  // The operating system's line of the About page.
  std::function<QString()> OSText;
  // Dark or light scroll bars for a control.
  std::function<void(QWidget*, bool dark)> SetControlDarkMode;
};

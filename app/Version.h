#pragma once

#include <QString>

// The operating system's caption and build, read once at start-up (ReadOSVersion); empty
// until then or when the system tells nothing.
extern QString OSCaption;
extern QString OSBuildNumber;

// Reads the operating system's name and build (the kernel version on Linux). Never fails.
void ReadOSVersion();

// Version and system texts. Only the system text (ordinal 3) is shown, on the About page.
class TTVViewVersion {
public:
  TTVViewVersion() = delete;
  // Ordinals 0 to 7; any other gives an empty text.
  static QString GetInfo(int ordinal);
  static QString GetVersionText();
  // The system caption, " OS (Build ", the build and ")".
  static QString GetOSText();
};

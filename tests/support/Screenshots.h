// Pictures that tests save for a person to look at. They go into the folder that the
// environment variable NODREL_SCREENSHOTS names, and nowhere when it is unset, so that
// parallel runs never write to a shared path and a plain test run leaves nothing behind.
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QString>

namespace NodrelTest {

// The folder for pictures, created on first use; empty when pictures are not wanted.
inline QString ScreenshotDir()
{
  const QString dir = qEnvironmentVariable("NODREL_SCREENSHOTS");
  if (dir.isEmpty()) return {};
  QDir().mkpath(dir);
  return dir;
}

inline bool ScreenshotsWanted() { return !qEnvironmentVariableIsEmpty("NODREL_SCREENSHOTS"); }

// Saves the picture as NAME (a file name, optionally under subfolders, with its extension)
// in the screenshot folder. Returns false only when saving was wanted and failed.
inline bool SaveScreenshot(const QImage& image, const QString& name)
{
  const QString dir = ScreenshotDir();
  if (dir.isEmpty()) return true;
  const QString path = QDir(dir).filePath(name);
  QDir().mkpath(QFileInfo(path).absolutePath());
  return image.save(path);
}

inline bool SaveScreenshot(const QPixmap& pixmap, const QString& name)
{
  return SaveScreenshot(pixmap.toImage(), name);
}

}  // namespace NodrelTest

#include "app/GuardedApplication.h"
#include "app/Settings.h"
#include "app/SingleInstance.h"

#include <QMainWindow>
#include <QMessageBox>

int main(int argc, char** argv)
{
  TNDApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Nodrel"));

  // One copy per user unless "-mi" asks for more; a further copy ends silently.
  TNDSingleInstance instance;
  try {
    if (instance.Check(TNDSingleInstance::DefaultIdentifier())
        && !HasMultiInstanceOption(QApplication::arguments()))
      return 0;
  } catch (const ENDSingleInstanceError& e) {
    // Without the marker later copies cannot see this one; that is no reason not to start.
    QMessageBox::warning(nullptr, QStringLiteral("Nodrel"), QString::fromUtf8(e.what()));
  }

  TNDSettings settings;
  settings.Hooks.Warn = [](const QString& m) { QMessageBox::warning(nullptr, QStringLiteral("Nodrel"), m); };
  settings.Load();

  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Nodrel"));
  window.resize(1024, 700);
  window.show();
  return QApplication::exec();
}

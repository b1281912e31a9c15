#include "app/Startup.h"

#include "app/ExceptionDialog.h"
#include "app/GuardedApplication.h"
#include "app/MainForm.h"
#include "app/SingleInstance.h"
#include "app/Splash.h"
#include "app/Version.h"
#include "app/welcome/Welcome.h"
#include "collab/Session.h"
#include "collab/forms/TestMngForm.h"
#include "collab/forms/UsersMngForm.h"
#include "platform/OpenFileLimit.h"
#include "ui/hints/HintManager.h"
#include "ui/style/ApplicationStyle.h"
#include "windows/options/OptionsForm.h"


#include <QTimer>

#include <optional>
#include <utility>

TNDStartup::TNDStartup() = default;

TNDStartup::~TNDStartup()
{
  // Later windows may refer to the main window, so they go first.
  while (!FWindows.empty())
    FWindows.pop_back();
}

const std::vector<QString>& TNDStartup::WindowNames()
{
  static const std::vector<QString> names = {
      QStringLiteral("MainForm"),     QStringLiteral("frmWelcome"),  QStringLiteral("frmOptions"),
      QStringLiteral("FuncsMngForm"), QStringLiteral("frCodeView"),  QStringLiteral("frmPalette"),
      QStringLiteral("frmTestMng"),   QStringLiteral("frmUsersMng"),
  };
  return names;
}

void TNDStartup::CreateWindows()
{
  for (const QString& name : WindowNames()) {
    std::unique_ptr<QWidget> window;
    if (name == QLatin1String("MainForm")) {
      window = std::make_unique<TMainForm>();
    } else if (name == QLatin1String("frmOptions")) {
      auto options = std::make_unique<TfrmOptions>(Main()->OptionsHost(), Main());
      Main()->BindOptions(options.get());
      options->setAttribute(Qt::WA_QuitOnClose, false);
      window = std::move(options);
    } else if (name == QLatin1String("frmWelcome")) {
      window = std::make_unique<TfrmWelcome>(*Main());
    } else if (name == QLatin1String("frmPalette")) {
      window = Main()->CreatePalette();
    } else if (name == QLatin1String("frmTestMng")) {
      // Owned here like the others; the main window is its parent so that it opens over it.
      auto testManager = std::make_unique<TfrmTestMng>(Main()->TestManagerHost(), Main());
      Main()->BindTestManager(testManager.get());
      testManager->setAttribute(Qt::WA_QuitOnClose, false);
      window = std::move(testManager);
    } else if (name == QLatin1String("frmUsersMng")) {
      auto usersManager = std::make_unique<TfrmUsersMng>(Main()->UsersManagerHost(), Main());
      Main()->BindUsersManager(usersManager.get());
      usersManager->setAttribute(Qt::WA_QuitOnClose, false);
      window = std::move(usersManager);
    } else {
      window = std::make_unique<QWidget>();
      window->setObjectName(name);
      window->setWindowTitle(QStringLiteral("Nodrel"));
      // Only the main window's closing ends the program.
      window->setAttribute(Qt::WA_QuitOnClose, false);
    }
    FOrder.push_back(window.get());
    FWindows.push_back(std::move(window));
  }
  if (FWelcomeDue) ShowWelcome();
}

void TNDStartup::ShowWelcome()
{
  if (QWidget* welcome = Window(QStringLiteral("frmWelcome")); welcome != nullptr && FOrder.size() == WindowNames().size())
    welcome->show();
  else
    FWelcomeDue = true;
}

QWidget* TNDStartup::Window(const QString& name) const
{
  for (QWidget* w : FOrder)
    if (w->objectName() == name) return w;
  return nullptr;
}

TMainForm* TNDStartup::Main() const { return FOrder.empty() ? nullptr : static_cast<TMainForm*>(FOrder.front()); }

void StartModules()
{
  ReadOSVersion();
  InstallHintWindow();
  // Qt's own widgets take the schemes' colours through a palette, which the style honours.
  InstallApplicationStyle();
}

int RunProgram(int argc, char** argv)
{
  // A teacher's hosted test holds a socket for every student and every stranger.
  RaiseOpenFileLimit();
  TNDApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Nodrel"));
  QApplication::setApplicationDisplayName(QStringLiteral("Nodrel"));
  StartModules();
  // Every window may read the session while it is created; it is freed when this returns.
  TNDSessionModule session;

  // One copy per user unless "-mi" asks for more; a further copy ends silently.
  TNDSingleInstance instance;
  std::optional<ENDSingleInstanceError> instanceError;
  try {
    if (instance.Check(TNDSingleInstance::DefaultIdentifier()) && !HasMultiInstanceOption(QApplication::arguments()))
      return 0;
  } catch (const ENDSingleInstanceError& e) {
    // Without the marker later copies cannot see this one; that is no reason not to start. The
    // user hears of it once the settings have given the language.
    qWarning("%s", e.what());
    instanceError = e;
  }

  // An exception that escaped an event handler is shown in the exception dialog over the main
  // window, in the current language: continue, copy the details, or stop at once.
  app.ExceptionHandler = [](const std::exception_ptr& error) {
    TNDExceptionDialog dialog;
    // Over the welcome window while it shows, so the dialog never hides behind it.
    dialog.Owner = DialogOwnerOver(MainForm);
    dialog.Pack = []() -> const TNDLanguagePack* {
      if (MainForm == nullptr || !MainForm->Settings) return nullptr;
      return &MainForm->Settings->CurrentLanguagePack();
    };
    if (dialog.Show(error) == TNDDialogService::NoAnswer) TNDApplication::ShowException(error);
  };

  // The splash appears at once, before the slow creation of the windows; its timers tick once the
  // loop runs. It outlives the windows and never ends the program.
  TfrmSplash splash;
  splash.MainWindow = [] { return static_cast<QWidget*>(MainForm); };
  splash.show();
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

  // The main window stays hidden until the welcome window hands over to it. A message shown while
  // the windows are made (the settings' own) runs the event loop, so the splash may be done first.
  // The single-instance message waits for the language and then for the welcome window, the first
  // window the user sees, so that it is not hidden behind it.
  TNDStartup startup;
  std::optional<QString> instanceMessage;
  const auto tellInstance = [&instanceMessage] {
    if (!instanceMessage) return;
    const QString message = *std::exchange(instanceMessage, std::nullopt);
    QTimer::singleShot(0, [message] {
      if (TMainForm::WarningSink) TMainForm::WarningSink(message);
    });
  };
  splash.ShowWelcome = [&startup, &tellInstance] {
    startup.ShowWelcome();
    tellInstance();
  };
  startup.CreateWindows();
  if (instanceError) {
    instanceMessage = SingleInstanceWarning(*instanceError, MainForm->Settings->CurrentLanguagePack());
    if (const QWidget* welcome = startup.Window(QStringLiteral("frmWelcome")); welcome != nullptr && welcome->isVisible())
      tellInstance();
  }
  return QApplication::exec();
}

// The main window's side of the options window and the Help commands.
#include "app/ActionTable.h"
#include "app/AppResources.h"
#include "app/MainForm.h"
#include "app/ProjectCommands.h"
#include "app/Version.h"
#include "app/WindowAppearance.h"
#include "ui/dialogs/DialogService.h"
#include "windows/options/OptionsForm.h"

#include <QDesktopServices>
#include <QUrl>

// Without a browser the address would be lost in silence: the user is told which one to open.
std::function<void(const QUrl&)> TMainForm::UrlOpener = [](const QUrl& url) {
  // Returns when the browser opened, and also when no sink is set to receive the warning.
  if (QDesktopServices::openUrl(url) || !WarningSink) return;
  // Uses the language pack's text when settings exist, and a built-in English text otherwise. In
  // both cases "%s" stands for the address.
  const QString text = MainForm != nullptr && MainForm->Settings != nullptr
                           ? MainForm->Settings->CurrentLanguagePack().GetText(2427)
                           : QStringLiteral("No web browser could be started to open \"%s\".");
  // The text is const, so a copy takes the replacement.
  WarningSink(QString(text).replace(QStringLiteral("%s"), url.toString()));
};

// Every callback captures this window, so the host is only usable while the window lives; the
// options window that receives it is created as its child.
TOptionsHost TMainForm::OptionsHost()
{
  TOptionsHost host;
  host.Text = [this](std::uint64_t id) { return Settings->CurrentLanguagePack().GetText(id); };
  host.ColorScheme = [this] { return GetColorScheme(); };
  host.AccentColor = [this] { return GetAccentColor(); };
  host.WhiteIcon = [] { return WhiteIconImage(); };
  host.ApplyColorMode = [this](bool light) { ApplyColorMode(light); };
  host.Language = [this] { return Settings->Language; };
  host.SetLanguage = [this](const QString& name) { Settings->SetLanguage(name); };
  host.MenuAnimation = [this] { return Settings->MenuAnimation; };
  host.SetMenuAnimation = [this](bool on) { Settings->SetMenuAnimation(on); };
  host.ExportColor = [this] { return Settings->ExportColor; };
  host.SetExportColor = [this](TColor color) { Settings->ExportColor = color; };
  // Falls back to DialogService() when ProjectCommands has no dialog service of its own.
  host.Dialogs = [this]() -> TNDDialogService& {
    return ProjectCommands->Dialogs != nullptr ? *ProjectCommands->Dialogs : DialogService();
  };
  host.OpenUrl = [](const QUrl& url) {
    // UrlOpener is read on each call, so a replacement set later still takes effect.
    if (UrlOpener) UrlOpener(url);
  };
  host.OSText = [] { return TTVViewVersion::GetOSText(); };
  host.SetControlDarkMode = [](QWidget* control, bool dark) { SetControlDarkMode(control, dark); };
  return host;
}

// Only records the window. OptionsForm() creates one lazily when none has been bound.
void TMainForm::BindOptions(TfrmOptions* window) { FOptionsForm = window; }

bool TMainForm::HasOptionsForm() const { return FOptionsForm != nullptr; }

TfrmOptions& TMainForm::OptionsForm()
{
  // Parented to this window, which frees it.
  if (FOptionsForm == nullptr) FOptionsForm = new TfrmOptions(OptionsHost(), this);
  return *FOptionsForm;
}

void TMainForm::BindOptionsCommands()
{
  TNDProjectCommandHooks& h = ProjectCommands->Hooks;
  h.ShowOptions = [this] {
    // exec() blocks until the options window closes, and only then are the actions updated.
    OptionsForm().exec();
    // Options is enabled again once its window is closed.
    UpdateAllActions();
  };
  h.OpenUrl = [](const QUrl& url) {
    if (UrlOpener) UrlOpener(url);
  };
  // Binds a named action to a handler, looking its index up by name.
  const auto bind = [this](const char* name, TNDActionList::THandler handler) {
    ActionList1->SetExecute(ActionIndex(name), std::move(handler));
  };
  // Each command goes through ProjectCommands, whose ShowOptions and OpenUrl hooks are set above.
  bind("acOptions", [this] { ProjectCommands->Options(); });
  bind("acHelpWebPage", [this] { ProjectCommands->HelpWebPage(); });
  bind("acHelpFeedback", [this] { ProjectCommands->HelpFeedback(); });
}

// The main window's side of the command palette: what the palette reads of the window, the
// palette command and the commands that close the palette before they run.
#include "app/ActionTable.h"
#include "app/LanguagePack.h"
#include "app/MainForm.h"
#include "app/ProjectCommands.h"
#include "app/Settings.h"
#include "app/WatchEditor.h"
#include "ui/buttons/Button.h"
#include "windows/palette/PaletteForm.h"

#include <QLineEdit>
#include <QListWidget>

TfrmPaletteHost TMainForm::PaletteHost()
{
  TfrmPaletteHost host;
  host.Actions = [this] { return ActionList1->Actions(); };
  // The ribbon's way of running a command: a command disabled or blocked since the rows were
  // built is refused here.
  host.Execute = [this](QAction* action) {
    const int index = ActionList1->IndexOf(action);
    return index >= 0 && ActionList1->Execute(index);
  };
  host.Editor = Editor.get();
  host.ShowBlock = [this](std::int64_t functionIndex, TTVCBProjectObject* block) {
    const int row = static_cast<int>(functionIndex);
    if (lstFuncs->currentRow() != row) lstFuncs->setCurrentRow(row);  // shows the function, as a click in the list does
    Editor->ScrollIntoView(functionIndex, block);
    Editor->setFocus();
  };
  host.Text = [this](std::uint64_t id) { return Settings->CurrentLanguagePack().GetText(id); };
  host.ColorScheme = [this] { return GetColorScheme(); };
  host.AccentColor = [this] { return GetAccentColor(); };
  host.MainWindow = this;
  host.TopBar = pnlTopBar;
  host.SearchPalette = [this] { return edConsoleInput->palette(); };
  host.RowFontName = [this] { return EvaluateButton->font().family(); };
  host.RowTextColor = [this] { return EvaluateButton->FontColor(); };
  host.UpdateAllActions = [this] { UpdateAllActions(); };
  return host;
}

void TMainForm::BindPalette(TfrmPalette* window)
{
  FPalette = window;
  ActionList1->SetExecute(ActionIndex("acViewPalette"), [this] {
    if (FPalette) FPalette->ShowPalette();
  });
  ProjectCommands->Hooks.ClosePalette = [this] { ClosePalette(); };
}

std::unique_ptr<QWidget> TMainForm::CreatePalette()
{
  auto palette = std::make_unique<TfrmPalette>(PaletteHost(), this);
  BindPalette(palette.get());
  return palette;
}

void TMainForm::ClosePalette()
{
  if (FPalette && FPalette->isVisible()) FPalette->ClosePalette();
}

// The file menu exists from its opening until it has closed, sliding in and out included.
bool TMainForm::FileMenuOpen() const { return !MenuFrame.isNull(); }

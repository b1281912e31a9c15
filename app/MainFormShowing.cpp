// What the main window resets each time it is shown: the ribbon, the commands and the user menu
// follow the classroom session of that moment.
#include "app/MainForm.h"

#include "app/ActionTable.h"
#include "app/WatchEditor.h"
#include "app/welcome/Welcome.h"
#include "collab/Session.h"
#include "ui/menus/PopupMenu.h"
#include "ui/ribbon/Ribbon.h"

#include <QAction>
#include <QLabel>
#include <QShowEvent>

void TMainForm::showEvent(QShowEvent* event)
{
  QMainWindow::showEvent(event);
  // A window restored by the desktop is no new showing.
  if (!event->spontaneous()) FormShow();
}

void TMainForm::hideEvent(QHideEvent* event)
{
  QMainWindow::hideEvent(event);
  // Minimising keeps the tray icon: it is the way back.
  if (!event->spontaneous()) ShowTrayIcon(false);
}

void TMainForm::FormShow()
{
  raise();
  activateWindow();

  Ribbon->SetActiveTab(0);
  ApplySessionMode();

  ActionList1->Action("acCollabViewSections")->setChecked(false);
  Editor->SetShowSections(false);

  if (Session != nullptr)
    UserMenu->Items().GetItem(0)->SetCaption(Session->DisplayName + QStringLiteral(" (") + Session->Login
                                             + QStringLiteral(")"));

  ShowTrayIcon(frmWelcome == nullptr || !frmWelcome->FQuitting);

  RefreshFunctionList();
  Editor->SetScrollPos(QPoint(0, 0));
  Editor->ClampScroll();
  Editor->update();
  lbTime->setText(QString());
}

void TMainForm::ApplySessionMode()
{
  const int mode = SessionMode();
  Ribbon->SetMenuVisible(mode != smStudent);
  const std::int64_t classroomTab = mode == smTeacher ? 6 : mode == smStudent ? 7 : -1;
  // The tab of a session that ended is not left open on the screen.
  if ((Ribbon->ActiveTab() == 6 || Ribbon->ActiveTab() == 7) && Ribbon->ActiveTab() != classroomTab)
    Ribbon->SetActiveTab(0);
  Ribbon->Tabs().GetItem(6)->SetVisible(mode == smTeacher);
  Ribbon->Tabs().GetItem(7)->SetVisible(mode == smStudent);

  QAction* welcomeReturn = ActionList1->Action("acWelcomeReturn");
  const QString caption = Settings->CurrentLanguagePack().GetText(mode == smNone ? 4080 : 4081);
  welcomeReturn->setText(caption);
  welcomeReturn->setToolTip(caption);
  for (int i = 0; i < UserMenu->Items().Count(); ++i)
    if (TtvBaseMenuItem* item = UserMenu->Items().GetItem(i); item->Action() == welcomeReturn)
      item->SetCaption(caption);
}

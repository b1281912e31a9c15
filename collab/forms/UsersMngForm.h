#pragma once
// The users and groups manager: the teacher's window onto the user and group database. Page 0
// lists the users (new, change, delete, import from CSV); page 1 the teacher's own groups with a
// tick per student for membership. Every change is made in memory; the save command and every
// closing write the database file.
//
// The program creates it once; the main window calls ShowPage and then shows it modally.

#include "collab/forms/UsersMngContext.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>

class QAction;
class QListWidget;
class QSplitter;
class QStackedWidget;
class QTreeView;
class TNDDatabaseNode;
class TTVCBRibbon;
class TUsersMngUserModel;

class TfrmUsersMng : public QDialog {
public:
  explicit TfrmUsersMng(TUsersMngHost host = {}, QWidget* parent = nullptr);
  ~TfrmUsersMng() override;

  TUsersMngHost& Host() { return FHost; }

  // Shows page 0 (users) or 1 (groups), refreshed, with only its ribbon tab.
  void ShowPage(int page);
  // Runs the enabled rules of the eight actions.
  void RefreshActions();
  void FillUsers();
  // Widens the columns of both user lists to their headers and values in the current language.
  void FitUserColumns();
  // Rebuilds the member list, and the group list too when refreshList is set.
  void FillGroups(bool refreshList);
  // Writes the database file. A failure is shown; the changes stay in memory for the next save.
  bool SaveDatabase();
  // Keeps the group list between a sixth and a half of the page's width.
  void BoundGroupList();
  // The group of the selected item of the group list, or null.
  TNDDatabaseNode* SelectedGroup() const;
  // The user of the selected row of the users table, or null.
  TNDDatabaseNode* SelectedUser() const;
  // The list of the page shown, which each opening gives the focus.
  QWidget* ShownList() const;

  // Above this many users to add, the import shows a progress dialog while the entries are made.
  int ImportProgressRows = 50;

  TTVCBRibbon* Ribbon;
  QWidget* pnlShadow;
  QStackedWidget* ntTables;
  QWidget* pgUsers;
  QWidget* pgGroups;
  QTreeView* VSTUsers = nullptr;
  QListWidget* lstGroups;
  QSplitter* Splitter1;
  QTreeView* VSTGroupUsers = nullptr;
  TUsersMngUserModel* UsersModel;
  TUsersMngUserModel* MembersModel;

  QAction* acNewUser;
  QAction* acDeleteUser;
  QAction* acModifyUser;
  QAction* acImportCSVUsers;
  QAction* acNewGroup;
  QAction* acDeleteGroup;
  QAction* acModifyGroup;
  QAction* acSaveDB;

protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QAction* CreateAction(int image, std::function<void()> run);
  void CreateActions();
  void CreateControls();
  QWidget* CreateUsersPage();
  QWidget* CreateGroupsPage();
  void SetupRibbon();
  void ApplyTheme();
  void ApplyTranslation();

  // The users page's commands (UsersMngUsers.cpp).
  void NewUser();
  void ModifyUser();
  void DeleteUser();
  void ImportCSVUsers();
  void ShowCsvHelp();
  // A password entry made on a worker thread while the window keeps painting.
  std::optional<QByteArray> DeriveEntry(const QString& password);
  // The role chosen in the selection dialog (0 student, 1 teacher), or nothing when cancelled.
  std::optional<std::uint8_t> ChooseRole(std::uint64_t captionId);
  bool ConfirmDelete(const QString& name);

  // The groups page's commands (UsersMngGroups.cpp).
  void NewGroup();
  void ModifyGroup();
  void DeleteGroup();
  void MembershipChanged(std::uint32_t userId, bool ticked);
  void SelectGroup(std::uint32_t groupId);

  TUsersMngHost FHost;
  TUsersMngContext FContext;
};

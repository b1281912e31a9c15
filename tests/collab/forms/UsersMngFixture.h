// The users and groups manager over the session fixture's database: the teacher "teacher" is
// logged in; "admin" and "teacher" are teachers; "anowak", "bkowal" (both in the teacher's group
// "3a") and "cwolny" are students. Dialogs are scripted.
#pragma once

#include "collab/forms/UsersMngForm.h"
#include "collab/forms/UsersMngModels.h"
#include "tests/collab/SessionTestUtil.h"
#include "tests/support/Screenshots.h"
#include "ui/dialogs/DialogService.h"
#include "ui/ribbon/Ribbon.h"

#include <QAction>
#include <QListWidget>
#include <QSplitter>
#include <QTreeView>

class UsersMngTest : public SessionTest {
protected:
  void SetUp() override
  {
    SessionTest::SetUp();
    ASSERT_TRUE(Teacher.TeacherLogin(QStringLiteral("teacher"), QStringLiteral("teach123")));
    Form = std::make_unique<TfrmUsersMng>(MakeHost());
  }

  void TearDown() override
  {
    Form.reset();
    SessionTest::TearDown();
  }

  TUsersMngHost MakeHost()
  {
    TUsersMngHost host;
    host.ColorScheme = [this] { return Scheme; };
    host.Dialogs = &Dialogs;
    host.Session = &Teacher;
    host.Database = &FDatabase;
    return host;
  }

  void Open(int page)
  {
    Form->ShowPage(page);
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
  }

  // The row of the user with that login in a users list, or -1.
  static int RowOf(const TUsersMngUserModel& model, const char* login)
  {
    for (int row = 0; row < model.rowCount(); ++row)
      if (model.data(model.index(row, 0), Qt::DisplayRole).toString() == QLatin1String(login)) return row;
    return -1;
  }

  void SelectUser(const char* login)
  {
    const int row = RowOf(*Form->UsersModel, login);
    ASSERT_GE(row, 0) << login;
    Form->VSTUsers->selectionModel()->select(Form->UsersModel->index(row, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }

  TNDDatabaseNode* User(const char* login)
  {
    return FDatabase.Query("users", {PropertyId("login")}, {TNDDatabaseValue::Text(QString::fromUtf8(login))});
  }

  QString Prop(const TNDDatabaseNode* node, const char* name)
  {
    const TNDDatabaseValue value = node->Property(PropertyId(name));
    return value.IsText() ? value.AsText() : QString::number(value.AsInt64());
  }

  // The names of the listed groups, in list order.
  QStringList GroupNames()
  {
    QStringList names;
    for (int i = 0; i < Form->lstGroups->count(); ++i)
      names << Prop(FDatabase.Node(Form->lstGroups->item(i)->text().toUInt()), "name");
    return names;
  }

  void SelectGroup(const QString& name)
  {
    for (int i = 0; i < Form->lstGroups->count(); ++i)
      if (Prop(FDatabase.Node(Form->lstGroups->item(i)->text().toUInt()), "name") == name) {
        Form->lstGroups->setCurrentRow(i);
        return;
      }
    FAIL() << name.toStdString();
  }

  // Login -> ticked, for the member list shown.
  std::map<QString, bool> Members()
  {
    std::map<QString, bool> members;
    const TUsersMngUserModel& model = *Form->MembersModel;
    for (int row = 0; row < model.rowCount(); ++row)
      members[model.data(model.index(row, 0), Qt::DisplayRole).toString()] = model.Ticked(row);
    return members;
  }

  TTVCBPalette Scheme = LightPalette();
  TNDScriptedDialogService Dialogs;
  std::unique_ptr<TfrmUsersMng> Form;
};

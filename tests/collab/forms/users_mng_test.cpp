// The users and groups manager driven offscreen against a real database file: the enabling
// rules, the dialogs' rules, membership, saving, and the import from the window.
#include "tests/collab/forms/UsersMngFixture.h"
#include "tests/support/Openings.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStackedWidget>

#include <set>

namespace {

// Answer codes queued in Dialogs.TaskAnswers and compared with a confirmation's DefaultResult.
constexpr int Yes = 6;
constexpr int No = 7;

// Answers in the order the New User dialog asks them: login, password, first name, last name and
// custom time in seconds, which defaults to "0"; the tests read index 0 for the login and index 4
// for the time.
QStringList NewUserFields(const char* login, const char* password, const char* time = "0")
{
  return {QString::fromUtf8(login), QString::fromUtf8(password), QStringLiteral("First"), QStringLiteral("Last"),
          QString::fromUtf8(time)};
}

// The teacher's row can be selected, yet Delete and Change stay disabled and triggering Delete
// asks nothing; page 0 enables the user actions and page 1 the group ones, Save is enabled on
// both, and the ribbon shows only the tab of the current page.
TEST_F(UsersMngTest, TheTeachersOwnRowIsSelectableButNeverChangedOrDeleted)
{
  Open(0);
  EXPECT_EQ(Form->windowTitle(), QStringLiteral("Users List"));
  EXPECT_EQ(Form->UsersModel->rowCount(), 5);
  EXPECT_FALSE(Form->acDeleteUser->isEnabled());
  SelectUser("teacher");
  EXPECT_TRUE(Form->VSTUsers->selectionModel()->hasSelection());
  EXPECT_FALSE(Form->acDeleteUser->isEnabled());
  EXPECT_FALSE(Form->acModifyUser->isEnabled());
  Form->acDeleteUser->trigger();
  EXPECT_TRUE(Dialogs.AskedTasks.empty());
  SelectUser("admin");
  EXPECT_TRUE(Form->acDeleteUser->isEnabled());
  EXPECT_TRUE(Form->acModifyUser->isEnabled());
  EXPECT_TRUE(Form->acNewUser->isEnabled());
  EXPECT_FALSE(Form->acNewGroup->isEnabled());
  Form->ShowPage(1);
  EXPECT_EQ(Form->windowTitle(), QStringLiteral("Groups"));
  EXPECT_FALSE(Form->acNewUser->isEnabled());
  EXPECT_FALSE(Form->acImportCSVUsers->isEnabled());
  EXPECT_TRUE(Form->acNewGroup->isEnabled());
  EXPECT_TRUE(Form->acSaveDB->isEnabled());
  EXPECT_FALSE(Form->Ribbon->Tabs().GetItem(0)->Visible());
  EXPECT_TRUE(Form->Ribbon->Tabs().GetItem(1)->Visible());
}

// Every opening takes typing in the list of its page at once, as a teacher who types a login to
// find it expects: the first one too, and whatever held the focus when the window last closed.
TEST_F(UsersMngTest, EveryOpeningTakesTypingInTheListOfItsPage)
{
  // Three openings in a row check that the focus is set again each time and not only on the first.
  for (int opening = 0; opening < 3; ++opening) {
    SCOPED_TRACE(opening);
    Open(0);
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    ASSERT_EQ(QApplication::focusWidget(), Form->VSTUsers);
    // One letter: the list adds what is typed within a moment to the search before.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("c"));
    const TNDDatabaseNode* chosen = Form->SelectedUser();
    ASSERT_NE(chosen, nullptr);
    // The typed letter selects cwolny, which in turn enables Delete.
    EXPECT_EQ(Prop(chosen, "login"), QStringLiteral("cwolny"));
    EXPECT_TRUE(Form->acDeleteUser->isEnabled());
    // The teacher leaves the focus elsewhere.
    Form->Ribbon->setFocus();
    Form->reject();
  }
  // The groups page gives the focus to its group list instead.
  Open(1);
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  EXPECT_EQ(QApplication::focusWidget(), Form->lstGroups);
  Form->reject();
}

// Every opening places the window where the first did, centred on the main window as far as the
// screen allows (the offscreen screen is narrower than the window: it opens in the corner).
TEST_F(UsersMngTest, EveryOpeningPlacesTheWindowWhereTheFirstDid)
{
  NodrelTest::ExpectEveryOpeningInTheScreensCorner(*Form, [this] { Form->ShowPage(0); });
}

// One refused New User answer: the label shown in the trace and the five fields given.
struct TRefusedUser {
  const char* Name;
  QStringList Fields;
};

// Each refused case is asked once more, with the refused login and time put back, and no role is
// asked and no node is added; the rules tested are a login without spaces and longer than three
// letters that is unique after trimming, a password longer than three letters, and a whole-number
// time within a day either way.
TEST_F(UsersMngTest, ANewUserIsAskedAgainUntilTheRulesHold)
{
  Open(0);
  const std::vector<TRefusedUser> refused = {
      {"login with a space", NewUserFields("an na", "secret1")},
      {"three-letter login", NewUserFields("ann", "secret1")},
      {"three-letter password", NewUserFields("annak", "abc")},
      {"existing login", NewUserFields("anowak", "secret1")},
      {"existing login after trimming", NewUserFields("\tanowak", "secret1")},
      {"time 86401", NewUserFields("annak", "secret1", "86401")},
      {"time -86401", NewUserFields("annak", "secret1", "-86401")},
      {"time not a number", NewUserFields("annak", "secret1", "1e3")},
  };
  // The node count before any attempt; each refused case must leave it unchanged.
  const std::uint32_t nodes = FDatabase.Nodes.Count();
  for (const TRefusedUser& c : refused) {
    SCOPED_TRACE(c.Name);
    Dialogs.AskedFields.clear();
    // The refused answer, then a cancel of the dialog shown again.
    Dialogs.FieldsAnswers = {c.Fields, std::nullopt};
    Form->acNewUser->trigger();
    ASSERT_EQ(Dialogs.AskedFields.size(), 2u);
    EXPECT_EQ(Dialogs.AskedFields[1][0].Value, c.Fields[0]);
    EXPECT_EQ(Dialogs.AskedFields[1][4].Value, c.Fields[4]);
    EXPECT_TRUE(Dialogs.AskedSelections.empty());
    EXPECT_EQ(FDatabase.Nodes.Count(), nodes);
  }
  // These checks read the first asking of the last case, which shows how the dialog is built: the
  // password masked, the login not, and the time labelled in seconds.
  EXPECT_TRUE(Dialogs.AskedFields[0][1].Masked);
  EXPECT_FALSE(Dialogs.AskedFields[0][0].Masked);
  EXPECT_EQ(Dialogs.AskedFields[0][4].Prompt, QStringLiteral("Custom Time [s]:"));
}

// Exactly 86400 is accepted either way, while 86401 is refused above; the role answers 0 and 1
// give "plus" Student and "minus" Teacher, in the order of the choices offered.
TEST_F(UsersMngTest, CustomTimesOfADayEitherWayAreStoredAndLoadedBackSigned)
{
  Open(0);
  Dialogs.FieldsAnswers = {NewUserFields("plus", "secret1", "86400"), NewUserFields("minus", "secret1", "-86400")};
  Dialogs.SelectAnswers = {0, 1};
  Form->acNewUser->trigger();
  Form->acNewUser->trigger();
  ASSERT_NE(User("plus"), nullptr);
  ASSERT_NE(User("minus"), nullptr);
  EXPECT_EQ(Prop(User("plus"), "custom_time"), QStringLiteral("86400"));
  EXPECT_EQ(Prop(User("minus"), "role"), QStringLiteral("1"));
  EXPECT_EQ(Dialogs.AskedSelections[0], (QStringList{"Student", "Teacher"}));
  // The table shows the time with its sign and an " s" suffix.
  const int row = RowOf(*Form->UsersModel, "minus");
  EXPECT_EQ(Form->UsersModel->data(Form->UsersModel->index(row, 4), Qt::DisplayRole).toString(),
            QStringLiteral("-86400 s"));
  EXPECT_EQ(FDatabase.Login("minus", "secret1"), User("minus"));
  // Change Data starts from what New User stored and takes it back unchanged.
  SelectUser("minus");
  Dialogs.AskedFields.clear();
  // Change Data asks four fields, with no login: password, first name, last name and time, so the
  // time sits at index 3 here.
  Dialogs.FieldsAnswers = {QStringList{"", "First", "Last", "-86400"}};
  Dialogs.SelectAnswers = {1};
  Form->acModifyUser->trigger();
  ASSERT_EQ(Dialogs.AskedFields.size(), 1u);
  EXPECT_EQ(Dialogs.AskedFields[0][3].Value, QStringLiteral("-86400"));
  EXPECT_EQ(Prop(User("minus"), "custom_time"), QStringLiteral("-86400"));
}

TEST_F(UsersMngTest, ChangeDataWithAnEmptyPasswordKeepsTheOldOne)
{
  Open(0);
  SelectUser("anowak");
  // An empty first field keeps the old password, so "secret1" still logs in afterwards.
  Dialogs.FieldsAnswers = {QStringList{"", "Anna", "Nowak-Kowal", "30"}};
  Dialogs.SelectAnswers = {1};
  Form->acModifyUser->trigger();
  TNDDatabaseNode* anna = User("anowak");
  EXPECT_EQ(Prop(anna, "last_name"), QStringLiteral("Nowak-Kowal"));
  EXPECT_EQ(Prop(anna, "role"), QStringLiteral("1"));
  EXPECT_EQ(Prop(anna, "custom_time"), QStringLiteral("30"));
  EXPECT_EQ(FDatabase.Login("anowak", "secret1"), anna);
  // A short password is refused; a good one replaces the old.
  SelectUser("anowak");
  // "abc" is refused and the dialog is asked again; only the valid second answer goes on to the
  // role choice, which needs just one queued answer.
  Dialogs.FieldsAnswers = {QStringList{"abc", "Anna", "N", "0"}, QStringList{"newpass1", "Anna", "N", "0"}};
  Dialogs.SelectAnswers = {0};
  Dialogs.AskedFields.clear();
  Form->acModifyUser->trigger();
  EXPECT_EQ(Dialogs.AskedFields.size(), 2u);
  EXPECT_TRUE(Dialogs.AskedFields[0][0].Masked);
  EXPECT_EQ(FDatabase.Login("anowak", "secret1"), nullptr);
  EXPECT_EQ(FDatabase.Login("anowak", "newpass1"), anna);
}

TEST_F(UsersMngTest, ACancelledRoleChoiceChangesNothing)
{
  Open(0);
  const std::uint32_t nodes = FDatabase.Nodes.Count();
  // No role answer is queued, so the role choice comes back cancelled and no user is added.
  Dialogs.FieldsAnswers = {NewUserFields("newbie", "secret1")};
  Form->acNewUser->trigger();
  EXPECT_EQ(Dialogs.AskedSelections.size(), 1u);
  EXPECT_EQ(FDatabase.Nodes.Count(), nodes);
  SelectUser("bkowal");
  Dialogs.FieldsAnswers = {QStringList{"otherpass", "Robert", "K", "5"}};
  Form->acModifyUser->trigger();
  EXPECT_EQ(Dialogs.AskedSelections.size(), 2u);
  // The cancelled role choice keeps the old first name and the old password.
  EXPECT_EQ(Prop(User("bkowal"), "first_name"), QStringLiteral("Bob"));
  EXPECT_EQ(FDatabase.Login("bkowal", "secret1"), User("bkowal"));
}

TEST_F(UsersMngTest, DeleteAsksWithTheLoginAsPlainText)
{
  // A login holding markup shows whether the confirmation displays it literally.
  FDatabase.AddUser("X", "Y", "<b>bold</b>", "secret1", 0, 0, -1);
  Open(0);
  SelectUser("<b>bold</b>");
  // The first Delete is answered No and keeps the user; the second is answered Yes and removes
  // both the user and its row.
  Dialogs.TaskAnswers = {No, Yes};
  Form->acDeleteUser->trigger();
  ASSERT_EQ(Dialogs.AskedTasks.size(), 1u);
  EXPECT_EQ(Dialogs.AskedTasks[0].Title, QStringLiteral("Are you sure you want to delete “<b>bold</b>”?"));
  EXPECT_TRUE(Dialogs.AskedTasks[0].PlainText);
  EXPECT_EQ(Dialogs.AskedTasks[0].DefaultResult, Yes);
  EXPECT_NE(User("<b>bold</b>"), nullptr);
  SelectUser("<b>bold</b>");
  Form->acDeleteUser->trigger();
  EXPECT_EQ(User("<b>bold</b>"), nullptr);
  EXPECT_EQ(RowOf(*Form->UsersModel, "<b>bold</b>"), -1);
}

TEST_F(UsersMngTest, RolesAndTimesAsTheTableShowsThem)
{
  // A role outside the two offered choices is shown as "(?)".
  FDatabase.Node(CezaryId)->Props.SetItem(PropertyId("role"), TNDDatabaseValue::UInt8(7));
  // An older file's negative time, kept as its unsigned 32 bits.
  FDatabase.Node(BobId)->Props.SetItem(PropertyId("custom_time"), TNDDatabaseValue::UInt32(4294967236u));
  Open(0);
  const auto cell = [this](const char* login, int column) {
    return Form->UsersModel->data(Form->UsersModel->index(RowOf(*Form->UsersModel, login), column), Qt::DisplayRole)
        .toString();
  };
  EXPECT_EQ(cell("cwolny", 3), QStringLiteral("(?)"));
  EXPECT_EQ(cell("anowak", 3), QStringLiteral("Student"));
  EXPECT_EQ(cell("teacher", 3), QStringLiteral("Teacher"));
  EXPECT_EQ(cell("bkowal", 4), QStringLiteral("-60 s"));
  EXPECT_EQ(cell("anowak", 1), QStringLiteral("Anna"));
  // A user without a time (a damaged file) shows none and Change Data starts from 0.
  FDatabase.Node(AnnaId)->Props.Remove(PropertyId("custom_time"));
  // FillUsers reloads the table after the property has been removed behind the form's back.
  Form->FillUsers();
  EXPECT_EQ(cell("anowak", 4), QString());
  SelectUser("anowak");
  Form->acModifyUser->trigger();
  ASSERT_EQ(Dialogs.AskedFields.size(), 1u);
  EXPECT_EQ(Dialogs.AskedFields[0][3].Value, QStringLiteral("0"));
  EXPECT_EQ(Form->UsersModel->headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Custom Time"));
}

TEST_F(UsersMngTest, ClosingWritesTheFileAndAFailedSaveKeepsTheChanges)
{
  // The file is deleted first, so its existence after closing shows that closing wrote it.
  ASSERT_TRUE(QFile::remove(DatabaseFile()));
  Open(0);
  Form->reject();
  EXPECT_TRUE(QFile::exists(DatabaseFile()));
  EXPECT_TRUE(Dialogs.Errors.empty());

  // A folder that is a file cannot take the database: the error is shown, the user stays.
  QFile blocker(FTemp.filePath("blocker"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  FDatabase.SetFileName(FTemp.filePath("blocker/nodreldb.nddb"));
  Open(0);
  Dialogs.FieldsAnswers = {NewUserFields("keeper", "secret1")};
  Dialogs.SelectAnswers = {0};
  Form->acNewUser->trigger();
  Form->acSaveDB->trigger();
  Form->reject();
  // The explicit Save and the close each report one error.
  ASSERT_EQ(Dialogs.Errors.size(), 2u);
  EXPECT_TRUE(Dialogs.Errors[0].startsWith(QStringLiteral("The user database could not be saved")))
      << Dialogs.Errors[0].toStdString();
  EXPECT_TRUE(Dialogs.Errors[0].contains(QStringLiteral("blocker"))) << "the file and the reason follow";
  // The failed saves leave the new user in memory; after the name is restored, Save writes it, and
  // a fresh database read from the file finds it.
  EXPECT_NE(User("keeper"), nullptr);
  FDatabase.SetFileName(DatabaseFile());
  Open(0);
  Form->acSaveDB->trigger();
  TNDDatabase reread;
  reread.SetFileName(DatabaseFile());
  reread.Load();
  EXPECT_NE(reread.Query("users", {PropertyId("login")}, {TNDDatabaseValue::Text(QStringLiteral("keeper"))}), nullptr);
}

TEST_F(UsersMngTest, OnlyTheTeachersGroupsAndOnlyStudentsAsMembers)
{
  // A group owned by admin must not appear in the teacher's list.
  FDatabase.AddGroup("admins-own", "admin", 0);
  Open(1);
  EXPECT_EQ(GroupNames(), QStringList{"3a"});
  EXPECT_TRUE(Members().empty());
  EXPECT_FALSE(Form->acModifyGroup->isEnabled());
  SelectGroup("3a");
  EXPECT_TRUE(Form->acModifyGroup->isEnabled());
  EXPECT_TRUE(Form->acDeleteGroup->isEnabled());
  // Members maps each listed login to its tick: only the three students are listed, and anowak and
  // bkowal belong to 3a.
  const std::map<QString, bool> expected = {{"anowak", true}, {"bkowal", true}, {"cwolny", false}};
  EXPECT_EQ(Members(), expected);
}

// A damaged file may make a collection link nodes that are no users or groups. They stay as they
// are, but are not listed, cannot be deleted, and the file saved afterwards opens again.
TEST_F(UsersMngTest, CollectionMembersThatAreNoRecordsStayUnlistedAndUndeletable)
{
  TNDDatabaseNode* users = FDatabase.FindCollection("users");
  TNDDatabaseNode* groups = FDatabase.FindCollection("groups");
  TNDDatabaseNode* login = FDatabase.FindProperty("login");
  // The users collection links the teacher, so as a member of "groups" it would pass for his group.
  groups->Links.Add(users->Id);
  users->Links.Add(groups->Id);
  users->Links.Add(login->Id);
  // Snapshots of both link lists, compared after the refused deletions and after saving and
  // reopening.
  const std::vector<std::uint32_t> usersLinks = users->Links.Items();
  const std::vector<std::uint32_t> groupsLinks = groups->Links.Items();

  Open(0);
  std::set<std::uint32_t> listed;
  // Every listed row must be a real user record; the group and property nodes linked in above are
  // left out.
  for (int row = 0; row < Form->UsersModel->rowCount(); ++row)
    listed.insert(Form->UsersModel->UserId(row));
  std::set<std::uint32_t> records;
  for (const TNDDatabaseNode* user : FDatabase.Records("users"))
    records.insert(user->Id);
  EXPECT_EQ(listed, records);
  EXPECT_EQ(listed.count(groups->Id) + listed.count(login->Id), 0u);
  Open(1);
  EXPECT_EQ(GroupNames(), QStringList{"3a"});

  // Deleting nodes of the wrong kind returns false and leaves both collections' links unchanged.
  EXPECT_FALSE(FDatabase.DeleteUser(login));
  EXPECT_FALSE(FDatabase.DeleteUser(groups));
  EXPECT_FALSE(FDatabase.DeleteGroup(users));
  EXPECT_EQ(users->Links.Items(), usersLinks);
  EXPECT_EQ(groups->Links.Items(), groupsLinks);

  // The file saved with these stray links opens again and keeps them exactly.
  Form->acSaveDB->trigger();
  EXPECT_TRUE(Dialogs.Errors.empty());
  TNDDatabase reread;
  reread.SetFileName(FDatabase.FileName());
  ASSERT_TRUE(reread.Open(QString())) << reread.LastError.toStdString();
  EXPECT_EQ(reread.FindCollection("users")->Links.Items(), usersLinks);
  EXPECT_EQ(reread.FindCollection("groups")->Links.Items(), groupsLinks);
}

TEST_F(UsersMngTest, TicksBelongToTheirGroup)
{
  Open(1);
  // The name is trimmed, so "  4b  " is stored as "4b".
  Dialogs.InputAnswers = {QStringLiteral("  4b  ")};
  Form->acNewGroup->trigger();
  EXPECT_EQ(GroupNames(), (QStringList{"3a", "4b"}));
  // The new group is selected at once, with no ticks.
  ASSERT_NE(Form->SelectedGroup(), nullptr);
  EXPECT_EQ(Prop(Form->SelectedGroup(), "name"), QStringLiteral("4b"));
  const std::map<QString, bool> none = {{"anowak", false}, {"bkowal", false}, {"cwolny", false}};
  EXPECT_EQ(Members(), none);
  const std::uint32_t group4b = Form->SelectedGroup()->Id;

  // A click into the painted box of Cezary's row ticks him.
  const QModelIndex index = Form->MembersModel->index(RowOf(*Form->MembersModel, "cwolny"), 0);
  // The delegate computes where it paints the check box within the row, so the click lands inside
  // it.
  auto* delegate = static_cast<TUsersMngRowDelegate*>(Form->VSTGroupUsers->itemDelegate());
  const QPoint box = delegate->CheckBoxRect(Form->VSTGroupUsers->visualRect(index)).center();
  QTest::mouseClick(Form->VSTGroupUsers->viewport(), Qt::LeftButton, {}, box);
  // A tick links both ways: the group to the user and the user to the group.
  EXPECT_TRUE(FDatabase.Node(group4b)->Links.Contains(CezaryId));
  EXPECT_TRUE(FDatabase.Node(CezaryId)->Links.Contains(group4b));

  SelectGroup("3a");
  EXPECT_FALSE(Members()["cwolny"]);
  // Unticking through the model removes both links again, and a tick in one group leaves the other
  // group's ticks as they were.
  Form->MembersModel->setData(Form->MembersModel->index(RowOf(*Form->MembersModel, "anowak"), 0), Qt::Unchecked,
                              Qt::CheckStateRole);
  EXPECT_FALSE(FDatabase.Node(GroupId)->Links.Contains(AnnaId));
  EXPECT_FALSE(FDatabase.Node(AnnaId)->Links.Contains(GroupId));
  SelectGroup("4b");
  EXPECT_TRUE(Members()["cwolny"]);
  EXPECT_FALSE(Members()["anowak"]);
}

TEST_F(UsersMngTest, ADuplicateNameIsRefusedOnCreateAndAllowedOnRename)
{
  Open(1);
  const std::uint32_t nodes = FDatabase.Nodes.Count();
  // Each trigger uses one queued answer: the duplicate "3a" and the blank name are both refused
  // and add no node.
  Dialogs.InputAnswers = {QStringLiteral("3a"), QStringLiteral("   ")};
  Form->acNewGroup->trigger();
  Form->acNewGroup->trigger();
  EXPECT_EQ(FDatabase.Nodes.Count(), nodes);
  Dialogs.InputAnswers = {QStringLiteral("5c")};
  Form->acNewGroup->trigger();
  // Rename 5c to 3a: an empty name asks again, the duplicate is taken.
  Dialogs.InputAnswers = {QStringLiteral(" "), QStringLiteral("3a")};
  Dialogs.AskedInputs.clear();
  Form->acModifyGroup->trigger();
  EXPECT_EQ(Dialogs.AskedInputs.size(), 2u);
  // A rename may take the name of another group, leaving two groups called "3a".
  EXPECT_EQ(GroupNames(), (QStringList{"3a", "3a"}));
  EXPECT_NE(Form->SelectedGroup(), nullptr);
  // Delete asks first; No keeps the group.
  Dialogs.TaskAnswers = {No, Yes};
  Form->acDeleteGroup->trigger();
  EXPECT_EQ(GroupNames().size(), 2);
  Form->acDeleteGroup->trigger();
  EXPECT_EQ(GroupNames(), QStringList{"3a"});
  // The confirmation names the group in curly quotes.
  EXPECT_EQ(Dialogs.AskedTasks[0].Title, QStringLiteral("Are you sure you want to delete “3a”?"));
}

TEST_F(UsersMngTest, TheGroupListStaysBetweenASixthAndAHalfOfThePage)
{
  Open(1);
  const int page = Form->pgGroups->width();
  ASSERT_GT(page, 0);
  // An oversized first pane is clamped by BoundGroupList to half the page width, an undersized one
  // to a sixth.
  Form->Splitter1->setSizes({page * 4, 1});
  Form->BoundGroupList();
  EXPECT_EQ(Form->Splitter1->sizes()[0], page / 2);
  Form->Splitter1->setSizes({1, page * 4});
  Form->BoundGroupList();
  EXPECT_EQ(Form->Splitter1->sizes()[0], page / 6);
  // A wider window keeps the list within the new bounds.
  Form->resize(Form->width() + 600, Form->height());
  // Processing events lets the resize reach the splitter, whose list must then sit within the
  // bounds of the new width.
  QApplication::processEvents();
  EXPECT_GE(Form->Splitter1->sizes()[0], Form->pgGroups->width() / 6);
  EXPECT_LE(Form->Splitter1->sizes()[0], Form->pgGroups->width() / 2);
}

TEST_F(UsersMngTest, ImportReportsItsCountersAndRows)
{
  const QString file = FTemp.filePath("class.csv");
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  // Semicolon-separated rows with no header; the second row reuses the existing login anowak, so
  // it counts as an error at row 2.
  out.write("dora;Dora;D;0;0;secret4\nanowak;A;N;0;0;secret1\n");
  out.close();
  Open(0);
  // The second import gets a file that does not exist, and the third finds no answer left, which
  // reads as a cancelled file dialog.
  Dialogs.FileAnswers = {file, FTemp.filePath("missing.csv")};
  Form->acImportCSVUsers->trigger();
  ASSERT_EQ(Dialogs.AskedTasks.size(), 1u);
  const TNDTaskDialog& report = Dialogs.AskedTasks[0];
  EXPECT_EQ(report.Caption, QStringLiteral("Importing From A CSV File"));
  EXPECT_EQ(report.Title, QStringLiteral("User Import Statistics"));
  EXPECT_EQ(report.Text, QStringLiteral("Analyzed Rows: 2\r\nAdded Users: 1\r\nErroneous Rows Detected: 1"));
  EXPECT_EQ(report.ExpandedText, QStringLiteral("[Error@2]: User \"anowak\" already exists.\r\n"));
  EXPECT_EQ(report.Icon, TNDTaskIcon::tiInformation);
  EXPECT_GE(RowOf(*Form->UsersModel, "dora"), 0);
  EXPECT_EQ(Dialogs.AskedFiles, std::vector<QString>{"Import Users From A CSV File"});

  Form->acImportCSVUsers->trigger();
  ASSERT_EQ(Dialogs.AskedTasks.size(), 2u);
  EXPECT_EQ(Dialogs.AskedTasks[1].Text, QStringLiteral("Unexpected error occurred"));
  // The failure to open the file is reported as an error with the exception class and message in
  // the expanded text.
  EXPECT_TRUE(Dialogs.AskedTasks[1].ExpandedText.startsWith("Exception Class: ENDCsvError\r\nMessage: Cannot open"));
  EXPECT_EQ(Dialogs.AskedTasks[1].Icon, TNDTaskIcon::tiError);
  // A cancelled file dialog shows nothing.
  Form->acImportCSVUsers->trigger();
  EXPECT_EQ(Dialogs.AskedTasks.size(), 2u);
}

}  // namespace

/*
 * Tests how the teacher's session builds its summary and checks a test setup. BuildSummary turns
 * the setup's sections into one record per reached student, holding the time limit, points and a
 * starting project given as text. TStartingProject loads that text into a headless editor so the
 * blocks of the main flowchart can be compared. The last test runs ValidateTestSetup over target
 * lists, one section per target, to show which overlaps it refuses.
 */
#include "tests/collab/SessionTestUtil.h"

#include "flowchart/model/AlgorithmProject.h"

namespace {

// The starting project of a record, read back as a project.
struct TStartingProject {
  // The record's text is loaded into the editor's project, and Blocks returns the display text of
  // each top-level item in the main flowchart's root body, in order.
  explicit TStartingProject(const std::string& text) { Editor.Project()->LoadFromString(text); }
  std::vector<std::string> Blocks() const
  {
    std::vector<std::string> texts;
    const TTVCBProjectObjects& body = *Editor.Project()->Flowcharts->MainFlowchart()->Root->Body;
    for (std::int64_t i = 0; i < body.Count(); ++i)
      texts.push_back(body.GetItem(i)->GetDisplayText());
    return texts;
  }
  TTVCBHeadlessEditor Editor;
};

}  // namespace

TEST_F(SessionTest, SummaryGivesEveryStudentTheRecordOfTheLastSectionThatReachesHim)
{
  TNDSessionTestSetup setup = SetupFor({GroupId, AnnaId});
  // Each condition gives text, whether it is required, and points; only required ones with
  // positive points count, so Bob's MaxPoints is 3 + 4 = 7, skipping "b = 2" (not required) and
  // "d" (-2).
  setup.Sections[0].Conditions = {{"a = 1", true, 3}, {"b = 2", false, 5}, {"c = 3", true, 4}, {"d", true, -2}};
  setup.Sections[1].InitInstructions = QStringLiteral("x := 5");
  // Anna is reached by both sections and gets the second one's record, whose init instructions
  // make her first block "x := 5" where Bob's is "a := 1".
  setup.Sections[1].BlockIndex = 2;
  Teacher.Setup = setup;
  Teacher.BuildSummary();

  // The group holds its owner, so the teacher's own account is among the students.
  ASSERT_EQ(Teacher.Summary.Count(), 3u);
  for (std::uint32_t id : {TeacherId, AnnaId, BobId})
    EXPECT_NE(Teacher.Summary.Find(id), Teacher.Summary.end()) << id;

  const TNDSessionTestStudent bob = Teacher.Summary.GetItem(BobId);
  EXPECT_EQ(bob.Info.UserId, BobId);
  // 600 is the time limit the setup gives, and SessionNoDate shows that the student has not
  // started yet.
  EXPECT_EQ(bob.Info.TimeLimit, 600);
  EXPECT_EQ(bob.Info.StartTime, SessionNoDate);
  EXPECT_EQ(bob.MaxPoints, 7) << "required conditions with points above 0";
  EXPECT_EQ(bob.Points, 0);
  EXPECT_TRUE(bob.Socket.isNull());
  TStartingProject bobProject(bob.Info.Project);
  EXPECT_EQ(bobProject.Blocks(), (std::vector<std::string>{"a := 1", "b := 2"}))
      << "no leading assignment without init instructions, and no section block";
  const TTVCBAlgorithmProject& header = *bobProject.Editor.Project();
  EXPECT_EQ(header.Name, "Loops 1");
  EXPECT_EQ(header.Author, "bkowal");
  EXPECT_EQ(FormatProjectDate(header.DateCreated), "01.01.0001 23:59:59");
  EXPECT_TRUE(header.Flowcharts->MainFlowchart()->Root->Body->GetItem(0)->LockDeleting)
      << "the teacher's locks travel with the task";

  const TNDSessionTestStudent anna = Teacher.Summary.GetItem(AnnaId);
  EXPECT_EQ(anna.MaxPoints, 0) << "the later section, without conditions";
  EXPECT_EQ(TStartingProject(anna.Info.Project).Blocks(), (std::vector<std::string>{"x := 5", "b := 2"}));
}

TEST_F(SessionTest, SummarySkipsMissingTargetsAndOutOfRangeFunctions)
{
  // 4000000 names no node, so only Cezary gets a record, and a function index of 7 is out of
  // range, which leaves his starting project with no blocks.
  TNDSessionTestSetup setup = SetupFor({4000000, CezaryId});
  setup.Sections[1].FunctionIndex = 7;
  Teacher.Setup = setup;
  Teacher.BuildSummary();
  ASSERT_EQ(Teacher.Summary.Count(), 1u);
  EXPECT_TRUE(TStartingProject(Teacher.Summary.GetItem(CezaryId).Info.Project).Blocks().empty());
}

TEST_F(SessionTest, ValidateTestSetupRefusesStudentsReachedTwice)
{
  TNDDatabase& db = FDatabase;
  // Both new groups are owned by "teacher", which the cases below rely on: 3c shares only that
  // owner with 3a and is still accepted.
  TNDDatabaseNode* other = db.AddGroup("3b", "teacher", 0);
  TNDDatabaseNode* third = db.AddGroup("3c", "teacher", 0);
  // Cezary joins 3c only; Bob is in 3a and 3b.
  Join(other->Id, BobId);
  Join(third->Id, CezaryId);
  const std::uint32_t b = other->Id;
  const std::uint32_t c = third->Id;
  struct TCase {
    const char* Name;
    std::vector<std::uint32_t> Targets;
    bool Valid;
  };
  const TCase cases[] = {
      {"no section", {}, false},
      {"one user", {AnnaId}, true},
      {"one unknown node alone passes", {4000000}, true},
      {"an unset target", {0}, false},
      {"two users", {AnnaId, CezaryId}, true},
      {"a user and his group", {AnnaId, GroupId}, false},
      {"a group and its member", {GroupId, BobId}, false},
      {"an unknown node beside a user", {AnnaId, 4000000}, false},
      {"groups sharing a student", {GroupId, b}, false},
      {"groups sharing only their owner", {GroupId, c}, true},
      {"a set target beside an unset one", {AnnaId, 0}, false},
  };
  // Each case turns every target into its own section, so a target list of two entries makes two
  // sections, and compares ValidateTestSetup's verdict with the expected one.
  for (const TCase& test : cases) {
    TNDSessionTestSetup setup;
    for (std::uint32_t target : test.Targets) {
      TNDSessionTestSection section;
      section.TargetId = target;
      setup.Sections.push_back(section);
    }
    EXPECT_EQ(ValidateTestSetup(setup, db, QStringLiteral("teacher")), test.Valid) << test.Name;
  }
}

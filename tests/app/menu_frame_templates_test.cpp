// The New Project page's templates: the cards, the search, and the projects they build.

#include "tests/app/MenuFrameFixture.h"

#include "app/LanguageTables.h"
#include "app/ProjectTemplates.h"
#include "app/menuframe/NewProjectPage.h"
#include "app/menuframe/TemplateThumbnails.h"
#include "flowchart/interp/HeadlessRun.h"
#include "flowchart/interp/HeadlessScriptEditor.h"
#include "flowchart/interp/StreamConsole.h"
#include "flowchart/model/FunctionFlowchartList.h"
#include "tests/support/Screenshots.h"

#include <QCursor>
#include <QDialog>
#include <QLineEdit>
#include <QPainter>

#include <cmath>
#include <sstream>

namespace {

// The saved text of a project with its author and dates fixed, so it can be compared.
std::string StableText(TTVCBAlgorithmProject& project)
{
  project.Author = "nodrel";
  project.DateCreated = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
  project.DateModified = project.DateCreated;
  return project.SaveToString();
}

std::string TemplateFixture(const std::string& name)
{
  return NodrelTest::ReadFileText(NodrelTest::DataPath("templates/" + name + ".ndproj"));
}

QStringList Captions(QListWidget* list)
{
  QStringList captions;
  for (int i = 0; i < list->count(); ++i)
    captions << list->item(i)->text();
  return captions;
}

class TemplatesTest : public MenuFrameTest {
protected:
  TMenuNewProjectPage* OpenNewPage()
  {
    TMenuFrame* frame = Open();
    frame->SelectPage(TMenuFrame::pgNew);
    QCoreApplication::processEvents();
    return frame->NewProjectPage();
  }

  void ClickCard(TMenuNewProjectPage* page, const QString& caption)
  {
    QListWidget* list = page->TemplateList();
    const QList<QListWidgetItem*> found = list->findItems(caption, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << caption.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
  }

  // An open project with unsaved changes, recognisable by its name.
  void ModifyProject()
  {
    Editor.Project()->SetName("kept");
    Editor.Project()->Modified = true;
  }

  bool ProjectKept() const { return Editor.Project()->Name == "kept"; }
};

struct TTemplateCase {
  int Index;
  const char* Fixture;
};

class TemplateBuildTest : public TemplatesTest, public ::testing::WithParamInterface<TTemplateCase> {};

// Each card, clicked over an unmodified project, gives exactly its template's blocks, texts,
// declarations and functions; the new project waits to be saved.
TEST_P(TemplateBuildTest, ClickingACardBuildsItsTemplate)
{
  Editor.Project()->Modified = false;
  TMenuNewProjectPage* page = OpenNewPage();
  ClickCard(page, TemplateNames[static_cast<std::size_t>(GetParam().Index)]);

  EXPECT_TRUE(Dialogs.AskedTasks.empty());
  EXPECT_EQ(StableText(*Editor.Project()), TemplateFixture(GetParam().Fixture));
  EXPECT_TRUE(Editor.Project()->Modified);
  EXPECT_TRUE(page->TemplateList()->selectedItems().isEmpty());
  EXPECT_FALSE(Current && Current->IsOpenAndVisible()) << "the menu closes";
}

INSTANTIATE_TEST_SUITE_P(Templates, TemplateBuildTest,
                         ::testing::Values(TTemplateCase{ptEmpty, "empty"},
                                           TTemplateCase{ptThreeConditions, "three_conditions"},
                                           TTemplateCase{ptLoop, "loop"}, TTemplateCase{ptNestedLoop, "nested_loop"},
                                           TTemplateCase{ptFunctionCall, "function_call"},
                                           TTemplateCase{ptAbsoluteValue, "absolute_value"}),
                         [](const auto& info) { return std::string(info.param.Fixture); });

TEST_F(TemplatesTest, FunctionCallTemplateHasMainAndF)
{
  TTVCBHeadlessEditor editor;
  BuildProjectTemplate(*editor.Project(), ptFunctionCall);
  const TTVCBFunctionFlowchartList& functions = *editor.Project()->Flowcharts;
  ASSERT_EQ(functions.Count(), 2);
  EXPECT_EQ(functions.GetItem(0)->MemoryManager->Name, "main");
  EXPECT_EQ(functions.GetItem(1)->MemoryManager->Name, "f");
}

// The search keeps the items whose caption holds the text in any case; the card clicked after
// searching builds its own template, not the first one of the list.
TEST_F(TemplatesTest, SearchNarrowsTheCardsAndTheChosenCardCounts)
{
  Editor.Project()->Modified = false;
  TMenuNewProjectPage* page = OpenNewPage();
  EXPECT_EQ(Captions(page->TemplateList()),
            QStringList({"Empty", "Three Conditions", "Loop", "Nested Loop", "Function Call", "Absolute Value"}));

  QTest::keyClicks(page->FilterEdit(), QStringLiteral("loop"));
  EXPECT_EQ(Captions(page->TemplateList()), QStringList({"Loop", "Nested Loop"}));
  page->FilterEdit()->setText(QStringLiteral("LOOP"));
  EXPECT_EQ(Captions(page->TemplateList()), QStringList({"Loop", "Nested Loop"}));

  ClickCard(page, QStringLiteral("Nested Loop"));
  EXPECT_EQ(StableText(*Editor.Project()), TemplateFixture("nested_loop"));
}

struct TSaveAnswerCase {
  const char* Name;
  bool Modified;
  int Answer;
  bool SaveFails;
  bool Replaced;
};

class TemplateSaveQuestionTest : public TemplatesTest, public ::testing::WithParamInterface<TSaveAnswerCase> {};

// The save question before a template replaces the project: only a successful save, "don't
// save" or an unmodified project let it go; Cancel and a failed save keep the project and the
// menu.
TEST_P(TemplateSaveQuestionTest, AnswerDecidesWhetherTheProjectIsReplaced)
{
  const TSaveAnswerCase& c = GetParam();
  const QString file =
      FTemp.filePath(c.SaveFails ? QStringLiteral("missing/folder/p.ndproj") : QStringLiteral("p.ndproj"));
  Editor.Project()->FileName = file.toStdString();
  ModifyProject();
  Editor.Project()->Modified = c.Modified;
  Dialogs.TaskAnswers = {c.Answer};
  TMenuNewProjectPage* page = OpenNewPage();
  ClickCard(page, QStringLiteral("Loop"));

  // The save question first; a failed save adds its error message after it.
  ASSERT_EQ(Dialogs.AskedTasks.empty(), !c.Modified);
  if (c.Modified) EXPECT_EQ(Dialogs.AskedTasks.front().CancelResult, saCancel) << "asked with a Cancel button";
  EXPECT_EQ(ProjectKept(), !c.Replaced);
  EXPECT_EQ(Current && Current->IsOpenAndVisible(), !c.Replaced) << "the menu stays only with the old project";
  EXPECT_TRUE(page->TemplateList()->selectedItems().isEmpty());
  if (c.Replaced) {
    EXPECT_EQ(StableText(*Editor.Project()), TemplateFixture("loop"));
    EXPECT_TRUE(Editor.Project()->FileName.empty());
  }
  if (c.Answer == saSave && c.Modified) EXPECT_EQ(QFileInfo::exists(file), !c.SaveFails);
}

INSTANTIATE_TEST_SUITE_P(Answers, TemplateSaveQuestionTest,
                         ::testing::Values(TSaveAnswerCase{"Saved", true, saSave, false, true},
                                           TSaveAnswerCase{"SaveFailed", true, saSave, true, false},
                                           TSaveAnswerCase{"DontSave", true, saDontSave, false, true},
                                           TSaveAnswerCase{"Cancel", true, saCancel, false, false},
                                           TSaveAnswerCase{"NotModified", false, saCancel, false, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Only a card starts anything: the empty area below them neither asks nor stops the program.
TEST_F(TemplatesTest, ClickOnTheEmptyAreaDoesNothing)
{
  ModifyProject();
  TMenuNewProjectPage* page = OpenNewPage();
  const int stops = Stops;
  QListWidget* list = page->TemplateList();
  const QPoint empty(list->viewport()->width() - 2, list->viewport()->height() - 2);
  ASSERT_EQ(list->itemAt(empty), nullptr);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, empty);

  EXPECT_TRUE(Dialogs.AskedTasks.empty());
  EXPECT_EQ(Stops, stops);
  EXPECT_TRUE(ProjectKept());
  EXPECT_TRUE(Current && Current->IsOpenAndVisible());
}

// The absolute-value template is a complete program: it asks for a and prints |a|.
TEST_F(TemplatesTest, AbsoluteValueProgramPrintsTheAbsoluteValue)
{
  TTVCBHeadlessScriptEditor editor;
  editor.Project()->Reset();
  BuildProjectTemplate(*editor.Project(), ptAbsoluteValue);
  std::ostringstream out;
  TTVCBStreamConsole console(out, false);
  editor.Script()->Console = &console;
  bool fed = false;
  const TTVCBRunOutcome outcome = RunHeadless(
      *editor.Script(),
      [&fed](std::string& line) {
        if (fed) return false;
        line = "-3";
        fed = true;
        return true;
      },
      10000);
  EXPECT_EQ(outcome, TTVCBRunOutcome::roFinished) << out.str();
  EXPECT_TRUE(fed);
  EXPECT_EQ(QString::fromStdString(out.str()).trimmed(), "|a| = 3.00") << "%f writes two decimals";
}

// A language change while the page is open brings the new names at once.
TEST_F(TemplatesTest, LanguageChangeRefillsTheOpenPage)
{
  TMenuNewProjectPage* page = OpenNewPage();
  Settings.SetLanguage(QStringLiteral("Deutsch"));
  Current->ApplyMenuTexts();
  EXPECT_EQ(Captions(page->TemplateList()),
            QStringList({"Leer", "Drei Bedingungen", "Schleife", "Verschachtelte Schleife", "Funktionsaufruf",
                         "Betragsfunktion"}));
  QTest::keyClicks(page->FilterEdit(), QStringLiteral("schleife"));
  EXPECT_EQ(Captions(page->TemplateList()), QStringList({"Schleife", "Verschachtelte Schleife"}));
}

// Card captions match the names ignoring the case of ASCII letters only; anything else is the
// empty template.
TEST_F(TemplatesTest, CaptionsFindTheirTemplate)
{
  Settings.SetLanguage(QStringLiteral("Polski"));
  EXPECT_EQ(TemplateIndexOf(QStringLiteral("PĘTLA"), TemplateNames), 0) << "Ę is no ASCII letter";
  EXPECT_EQ(TemplateIndexOf(QStringLiteral("pętla"), TemplateNames), ptLoop);
  EXPECT_EQ(TemplateIndexOf(QStringLiteral("WARTOść bezwzględna"), TemplateNames), ptAbsoluteValue);
  EXPECT_EQ(TemplateIndexOf(QStringLiteral("unknown"), TemplateNames), 0);
}

// Six pictures of 150 x 100: a grey border round a near-white card, the text in its colour.
TEST_F(TemplatesTest, ThumbnailsAreCardsWithColouredText)
{
  TtvImageList pictures;
  DrawTemplateThumbnails(pictures, 1.0);
  ASSERT_EQ(pictures.Count(), ProjectTemplateCount);
  const auto countOf = [](const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        n += image.pixel(x, y) == colour ? 1 : 0;
    return n;
  };
  const std::array<QRgb, 6> textColours{0,
                                        qRgb(0xDE, 0x6C, 0x00),
                                        qRgb(0x96, 0x35, 0x9E),
                                        qRgb(0x96, 0x35, 0x9E),
                                        qRgb(0x30, 0x90, 0x48),
                                        qRgb(0x00, 0x63, 0xB1)};
  for (int i = 0; i < ProjectTemplateCount; ++i) {
    const QImage& image = pictures.Image(i);
    EXPECT_EQ(image.size(), QSize(150, 100));
    EXPECT_EQ(image.pixel(75, 0), qRgb(0xAA, 0xAA, 0xAA)) << i;
    EXPECT_EQ(image.pixel(5, 5), qRgb(0xFE, 0xFE, 0xFE)) << i;
    if (i == 0)
      EXPECT_EQ(countOf(image, qRgb(0xFE, 0xFE, 0xFE)), 148 * 98) << "the empty card holds no text";
    else
      EXPECT_GT(countOf(image, textColours[static_cast<std::size_t>(i)]), 10) << i;
  }
}

// The search box keeps 18 % of the panel's width free on each side, and its rounded field
// wears the accent ring only while the search field has the focus.
TEST_F(TemplatesTest, SearchBoxSpacingAndFocusRing)
{
  TMenuNewProjectPage* page = OpenNewPage();
  QWidget* panel = page->SearchPanel();
  QLineEdit* filter = page->FilterEdit();
  for (const int width : {900, 1300}) {
    Window.resize(width, 560);
    QCoreApplication::processEvents();
    const int side = static_cast<int>(std::lround(panel->width() * 0.18));
    EXPECT_EQ(filter->geometry().left(), side) << width;
    EXPECT_EQ(panel->width() - 1 - filter->geometry().right(), side) << width;
  }
  // The ring's left edge, halfway down: 10 pixels left of the field.
  const QPoint ringEdge(filter->geometry().left() - 10, filter->geometry().center().y());
  filter->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return filter->hasFocus(); }));
  EXPECT_EQ(panel->grab().toImage().pixelColor(ringEdge), ColorToQColor(Host.AccentColor()));
  filter->clearFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(panel->grab().toImage().pixelColor(ringEdge.x() + 2, ringEdge.y()),
            filter->palette().color(QPalette::Base));
  EXPECT_NE(panel->grab().toImage().pixelColor(ringEdge), ColorToQColor(Host.AccentColor()));
}

// A card's fill tells hover first, then selection, then nothing: the page colour.
TEST_F(TemplatesTest, CardFillFollowsHoverThenSelection)
{
  TMenuNewProjectPage* page = OpenNewPage();
  QListWidget* list = page->TemplateList();
  const TTVCBPalette s = LightPalette();
  struct TCase {
    QStyle::State State;
    TColor Fill;
  };
  for (const TCase& c : {TCase{QStyle::State_None, s.DialogColor}, TCase{QStyle::State_Selected, s.ButtonFacePressed},
                         TCase{QStyle::State_MouseOver, s.ButtonFaceHover},
                         TCase{QStyle::State_MouseOver | QStyle::State_Selected, s.ButtonFaceHover}}) {
    QImage image(200, 140, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter p(&image);
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.rect = image.rect();
    option.state = c.State;
    list->itemDelegate()->paint(&p, option, list->model()->index(ptLoop, 0));
    p.end();
    EXPECT_EQ(image.pixelColor(1, 1), ColorToQColor(c.Fill)) << c.State;
    // The loop's picture sits centred below the top edge.
    EXPECT_EQ(image.pixelColor(100, 2), QColor(0xAA, 0xAA, 0xAA)) << c.State;
  }
}

// The save question as the program asks it: a modal window over the main window. While it is
// open, with the pointer moved onto it, the test looks at the page; then it is answered.
class TModalSaveQuestion : public TNDScriptedDialogService {
public:
  QWidget* Over = nullptr;
  std::function<void()> WhileOpen;
  int TaskDialog(const TNDTaskDialog& dialog) override
  {
    QDialog question;
    question.setWindowModality(Qt::ApplicationModal);
    question.setGeometry(QRect(Over->mapToGlobal(QPoint(Over->width() / 2 - 150, 20)), QSize(300, 120)));
    question.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&question));
    QCursor::setPos(question.geometry().center());
    QApplication::processEvents();
    if (WhileOpen) WhileOpen();
    question.hide();
    return TNDScriptedDialogService::TaskDialog(dialog);
  }
};

// A template card or a recent entry clicked over unsaved changes opens the save question: under
// it the entry clicked shows neither press nor hover, only the page's colour, until the answer.
TEST_F(TemplatesTest, NothingLooksPressedUnderTheSaveQuestion)
{
  struct TCase {
    const char* Name;
    std::function<QListWidget*()> Open;
    std::function<void()> Click;
  };
  const TCase cases[] = {
      {"template card", [this] { return OpenNewPage()->TemplateList(); },
       [this] { ClickCard(Current->NewProjectPage(), QStringLiteral("Function Call")); }},
      {"recent entry",
       [this] {
         Settings.RecentProjects = {MakeProjectFile("recent.ndproj", "Recent One")};
         TMenuFrame* frame = Open();
         frame->SelectPage(TMenuFrame::pgHome);
         return frame->RecentList();
       },
       [this] { ClickRecent(Current, 0); }},
  };
  const QColor page = ColorToQColor(Scheme.DialogColor);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ModifyProject();
    QListWidget* list = c.Open();
    ASSERT_NE(list, nullptr);
    // The menu slid in whole, as the user sees it.
    for (int ticks = 0; Current->SlideInProgress() < 1000.0 && ticks < 100; ++ticks)
      Current->SlideInTick();
    QCoreApplication::processEvents();
    TModalSaveQuestion question;
    question.Over = &Window;
    question.TaskAnswers = {saCancel};
    QColor underQuestion;
    question.WhileOpen = [&] {
      const QList<QListWidgetItem*> clicked = list->selectedItems();
      ASSERT_EQ(clicked.size(), 1) << "the entry clicked is the one the question is about";
      const QRect r = list->visualItemRect(clicked.first());
      underQuestion = list->viewport()->grab().toImage().pixelColor(r.topLeft() + QPoint(1, 1));
    };
    Commands.Dialogs = &question;
    c.Click();
    Commands.Dialogs = &Dialogs;
    ASSERT_EQ(question.AskedTasks.size(), 1u);
    EXPECT_EQ(underQuestion.name(), page.name()) << "the page's colour, not the pressed face";
    EXPECT_TRUE(ProjectKept()) << "cancelled";
  }
}

// Pictures of the page, plain and searched, in both schemes, for a person to look at.
TEST_F(TemplatesTest, Screenshots)
{
  if (!NodrelTest::ScreenshotsWanted()) GTEST_SKIP() << "NODREL_SCREENSHOTS is not set";
  for (const bool dark : {false, true}) {
    Scheme = dark ? DarkPalette() : LightPalette();
    TMenuNewProjectPage* page = OpenNewPage();
    Current->ApplyMenuColors();
    const QString scheme = dark ? QStringLiteral("dark") : QStringLiteral("light");
    EXPECT_TRUE(NodrelTest::SaveScreenshot(Current->grab(), "templates/new_project_" + scheme + ".png"));
    page->FilterEdit()->setFocus();
    QTest::keyClicks(page->FilterEdit(), QStringLiteral("loop"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(NodrelTest::SaveScreenshot(Current->grab(), "templates/new_project_filtered_" + scheme + ".png"));
    QListWidget* list = page->TemplateList();
    // From outside the cards onto one, so the hover starts in each scheme's frame.
    QTest::mouseMove(list->viewport(), QPoint(list->viewport()->width() - 2, list->viewport()->height() - 2));
    QTest::mouseMove(list->viewport(), list->visualItemRect(list->item(1)).center());
    QCoreApplication::processEvents();
    EXPECT_TRUE(NodrelTest::SaveScreenshot(Current->grab(), "templates/new_project_hover_" + scheme + ".png"));
    CloseMenuFrame(Current);
  }
}

}  // namespace

// The file menu's frame: opening over the window, the slides, the page bar and its commands,
// and the look of every page.

#include "tests/app/MenuFrameFixture.h"

#include "tests/support/Screenshots.h"
#include "ui/buttons/Button.h"
#include "ui/theme/Shading.h"

#include <QFontMetrics>

namespace {

TEST_F(MenuFrameTest, OpensOnTheInfoPageOverTheWholeWindow)
{
  TMenuFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->objectName().startsWith("menu_frame"));
  // The current page is the one whose bar button is dimmed; each other page's button stays
  // undimmed.
  EXPECT_EQ(frame->CurrentPage(), TMenuFrame::pgInfo);
  for (int page = 0; page < 4; ++page)
    EXPECT_EQ(frame->PageButton(page)->Dimmed(), page == TMenuFrame::pgInfo) << page;
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(frame->geometry(), Window.rect());
  EXPECT_FALSE(Ribbon->isVisible());
  EXPECT_FALSE(EditorView->isVisible());
  EXPECT_FALSE(frame->Snapshot().isNull());
  // Opening the menu counts exactly one stop.
  EXPECT_EQ(Stops, 1);

  // Fourteen ticks of 73 complete the slide-in.
  int ticks = 0;
  // The cap of 100 ends the loop even if progress never reaches 1000: after 13 ticks of 73
  // progress is 949, and the fourteenth brings it to 1022.
  while (frame->SlideInProgress() < 1000.0 && ticks < 100) {
    frame->SlideInTick();
    ++ticks;
  }
  EXPECT_EQ(ticks, 14);
}

// Back shows the ribbon and editor view at once and puts back the scroll position held before
// opening, yet the frame stays Current and visible; only FinishClosing runs the slide-out, after
// which the QPointer is null because the frame was destroyed, and one update has been counted.
TEST_F(MenuFrameTest, BackButtonRestoresTheWindowAndReleasesTheFrame)
{
  QPointer<TMenuFrame> frame = Open();
  // Moving the scroll position here shows that Back restores the earlier position instead of
  // keeping this one.
  Editor.FScrollPos = QPoint(0, 0);  // moved while the menu was open
  QTest::mouseClick(frame->BackButton(), Qt::LeftButton);
  EXPECT_TRUE(Ribbon->isVisible());
  EXPECT_TRUE(EditorView->isVisible());
  EXPECT_EQ(Editor.FScrollPos, QPoint(40, 70));
  EXPECT_TRUE(frame->isVisible()) << "visible until the first slide-out tick";
  EXPECT_FALSE(frame->IsOpenAndVisible());
  EXPECT_EQ(Current.data(), frame.data());

  FinishClosing(frame);
  EXPECT_TRUE(Current.isNull());
  EXPECT_TRUE(frame.isNull());
  EXPECT_EQ(Updates, 1);
  // At full slide-out progress nothing of a 200-pixel width is left.
  EXPECT_EQ(TMenuFrame::SlideOutWidth(200, 1000.0), 0);
}

// A second Open builds a new frame and Current moves to it; closing the first must not uncover the
// window, since the second still covers it.
TEST_F(MenuFrameTest, OpeningTwiceKeepsOneFrameAndAStudentGetsNone)
{
  QPointer<TMenuFrame> first = Open();
  QPointer<TMenuFrame> second = Open();
  ASSERT_TRUE(first && second);
  EXPECT_NE(first.data(), second.data());
  EXPECT_EQ(Current.data(), second.data());
  FinishClosing(first);
  EXPECT_TRUE(first.isNull());
  EXPECT_EQ(Current.data(), second.data());
  EXPECT_EQ(Window.findChildren<TMenuFrame*>().size(), 1);
  EXPECT_FALSE(Ribbon->isVisible()) << "the second menu still covers the window";

  CloseMenuFrame(Current);
  FinishClosing(second);
  // With 2 as the last argument no frame is created, so Current stays null and the window has no
  // frame child.
  ShowMenuFrame(Current, Host, 2);
  EXPECT_TRUE(Current.isNull());
  EXPECT_TRUE(Window.findChildren<TMenuFrame*>().isEmpty());
}

TEST_F(MenuFrameTest, PagesMarkTheirButtonAndTitleTheBanner)
{
  TMenuFrame* frame = Open();
  // Page 0's title is the current language pack's greeting with an exclamation mark appended.
  const QString greeting = Settings.CurrentLanguagePack().GetGreeting() + "!";
  const QString titles[] = {greeting, "Info", "New Project", "Print Or Export"};
  // The pages are visited out of order, so each check follows a switch from a different page; the
  // titles are indexed by page number.
  for (int page : {3, 0, 2, 1}) {
    QTest::mouseClick(frame->PageButton(page), Qt::LeftButton);
    EXPECT_EQ(frame->CurrentPage(), page);
    for (int other = 0; other < 4; ++other)
      EXPECT_EQ(frame->PageButton(other)->Dimmed(), other == page);
    EXPECT_EQ(frame->BannerTitle(), titles[page]);
  }
  EXPECT_TRUE(titles[0].endsWith("!"));
  // This button on the Home page jumps straight to the New Project page.
  QTest::mouseClick(frame->findChild<TTVCBButton*>("FMoreTemplatesButton"), Qt::LeftButton);
  EXPECT_EQ(frame->CurrentPage(), TMenuFrame::pgNew);
}

TEST_F(MenuFrameTest, CommandButtonsRunTheWindowsHandlers)
{
  TMenuFrame* frame = Open();
  frame->SelectPage(TMenuFrame::pgHome);
  for (const char* name : {"FNewBlankButton"})
    QTest::mouseClick(frame->findChild<TTVCBButton*>(name), Qt::LeftButton);
  QStringList captions;
  // The buttons are found by caption over the whole frame; Executed records the action names in
  // click order, after the new-blank command clicked above.
  for (TTVCBButton* b : frame->findChildren<TTVCBButton*>())
    if (b->Caption() == "Open" || b->Caption() == "Save" || b->Caption() == "Save As" || b->Caption() == "Exit")
      QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_EQ(Executed,
            QStringList({"acProjectNewBlank", "acProjectOpen", "acProjectSave", "acProjectSaveAs", "acExit"}));
}

// The focused bar button is outlined in the scheme's focus colour (its accent, lightened to show
// on the accent-filled bar), not in a colour computed from the button's border.
TEST_F(MenuFrameTest, FocusedBarButtonIsOutlinedInTheSchemesFocusColour)
{
  TMenuFrame* frame = Open();
  TTVCBButton* button = frame->PageButton(TMenuFrame::pgHome);
  // A button takes focus only in an active window, so the test waits for activation before setting
  // it.
  frame->window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame->window()));
  button->setFocus();
  ASSERT_TRUE(button->hasFocus());
  const QImage shot = button->grab().toImage();
  const QColor want = ColorToQColor(Lighten(TColor{0x0083FFu}, 0.5));
  // The outline is sampled on the top row, midway across; each channel may differ from the
  // expected colour by up to 8.
  const QColor got = shot.pixelColor(shot.width() / 2, 0);
  EXPECT_NEAR(got.red(), want.red(), 8);
  EXPECT_NEAR(got.green(), want.green(), 8);
  EXPECT_NEAR(got.blue(), want.blue(), 8);
  NodrelTest::SaveScreenshot(shot, QStringLiteral("filemenu_focused_button.png"));
}

// Every page in both schemes, for a look.
TEST_F(MenuFrameTest, ScreenshotsOfThePages)
{
  LoadFixture("loops.ndproj");
  Settings.RecentProjects = {"/home/ada/projects/Bubble sort.ndproj", "/home/ada/school/Greatest common divisor.ndproj",
                             "/home/ada/a very long folder name that does not fit/and a long file name as well.ndproj"};
  Editor.Project()->SetName("Bubble sort");
  Editor.Project()->SetAuthor("Ada");
  Editor.Project()->SetDescription("Sorts ten numbers read from the console.");
  Editor.Project()->FileName = "/home/ada/projects/Bubble sort.ndproj";
  const char* pages[] = {"home", "info", "new", "print"};
  for (const bool dark : {false, true}) {
    Scheme = dark ? DarkPalette() : LightPalette();
    TMenuFrame* frame = Open();
    // Colours are applied after Open so that the frame takes up the scheme just assigned.
    frame->ApplyMenuColors();
    for (int page = 0; page < 4; ++page) {
      frame->SelectPage(page);
      // On the Home page, the second recent entry is selected so the shot shows a selected row.
      if (page == 0) frame->RecentList()->setCurrentRow(1);
      QCoreApplication::processEvents();
      const QImage shot = frame->grab().toImage();
      EXPECT_FALSE(shot.isNull());
      NodrelTest::SaveScreenshot(shot, QStringLiteral("filemenu_%1_%2.png").arg(dark ? "dark" : "light", pages[page]));
    }
    CloseMenuFrame(Current);
    FinishClosing(frame);
  }
}

// No button of the frame cuts its caption, in any of the three languages: the bar grows to
// its widest caption and the Info page's button to its own.
TEST_F(MenuFrameTest, EveryButtonHoldsItsCaptionInEveryLanguage)
{
  for (const char* language : {"English", "Polski", "Deutsch"}) {
    Settings.SetLanguage(QString::fromLatin1(language));
    TMenuFrame* frame = Open();
    ASSERT_NE(frame, nullptr) << language;
    for (int page = 0; page < 4; ++page) {
      frame->SelectPage(page);
      QCoreApplication::processEvents();
      for (const TTVCBButton* b : frame->findChildren<TTVCBButton*>()) {
        // Hidden buttons and buttons without a caption are skipped, since they have no text to
        // cut.
        if (!b->isVisible() || b->Caption().isEmpty()) continue;
        EXPECT_GE(b->width(), b->PreferredSize().width())
            << language << ": " << b->objectName().toStdString() << " \"" << b->Caption().toStdString() << "\"";
      }
      EXPECT_TRUE(
          NodrelTest::SaveScreenshot(frame->grab(), QStringLiteral("filemenu/%1_%2.png").arg(language).arg(page)));
    }
    // The slide-in keeps the width the captions need.
    while (frame->SlideInProgress() < 1000.0)
      frame->SlideInTick();
    EXPECT_EQ(frame->BarWidth(), frame->FullBarWidth()) << language;
    CloseMenuFrame(Current);
    FinishClosing(frame);
  }
}

}  // namespace

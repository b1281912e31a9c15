// Every text of the main window's ribbon and pop-up menus is shown whole in each of the three
// languages and both schemes: groups are as wide as their captions, menus as wide as their
// widest row or caption band.

#include "app/WatchEditor.h"

#include "MainFormFixture.h"

#include "tests/support/Screenshots.h"
#include "ui/menus/ImageList.h"
#include "ui/menus/MenuItemControl.h"
#include "ui/menus/PopupMenu.h"
#include "ui/menus/PopupWnd.h"
#include "ui/menus/Separator.h"
#include "ui/menus/Skins.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/ribbon/RibbonParts.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

// The fixture adds no members; both tests work on the Form that MainFormFixture provides.
class MainTextsTest : public MainFormFixture {};

TEST_F(MainTextsTest, RibbonGroupsHoldTheirCaptions)
{
  // The window is shown once, before the loops, so every language and colour-mode change below
  // acts on the visible window.
  Form->show();
  for (const char* language : {"Polski", "English", "Deutsch"}) {
    Form->Settings->SetLanguage(QString::fromUtf8(language));
    for (const bool light : {true, false}) {
      Form->ApplyColorMode(light);
      TTVCBRibbon& ribbon = *Form->Ribbon;
      // The metrics are built after ApplyColorMode and from the ribbon's own MakeFont with the
      // palette's group size, so captions are measured in the same font the ribbon makes for its
      // groups in the current mode.
      const QFontMetricsF fm(ribbon.MakeFont(ribbon.Palette.GroupFontSize));
      for (std::int64_t t = 0; t < ribbon.Tabs().Count(); ++t) {
        const TTVCBRibbonTab& tab = *ribbon.Tabs().GetItem(t);
        for (std::int64_t g = 0; g < tab.Groups.Count(); ++g) {
          const TTVCBRibbonGroup& group = *tab.Groups.GetItem(g);
          // A floating-point advance is compared with an integer width, so a fraction of a pixel
          // counts: a group 80 wide fails for a caption that measures 80.4.
          EXPECT_GE(group.Rect().Width(), fm.horizontalAdvance(group.Caption()))
              << language << ": group \"" << group.Caption().toStdString() << "\" of \"" << tab.Caption().toStdString()
              << "\"";
        }
        // Screenshots are taken in light mode for the first two tabs only, six files over the
        // three languages.
        if (light && (t == 0 || t == 1)) {
          ribbon.SetActiveTab(t);
          // The tab-switch animation is driven by hand; the cap of 100 ticks ends the loop even if
          // the timer never stops.
          for (int tick = 0; ribbon.AnimationTimer().isActive() && tick < 100; ++tick)
            ribbon.AnimationTick();
          QApplication::processEvents();
          // Paths look like "ribbon/English_1.png".
          EXPECT_TRUE(
              NodrelTest::SaveScreenshot(ribbon.grab(), QStringLiteral("ribbon/%1_%2.png").arg(language).arg(t)));
        }
      }
    }
  }
}

TEST_F(MainTextsTest, PopupMenusHoldEveryRowAndBand)
{
  Form->show();
  // Every menu pops up at the same point, 20 pixels in from the top-left of the primary screen's
  // available area.
  const QPoint at = QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(20, 20);
  for (const char* language : {"Polski", "English", "Deutsch"}) {
    Form->Settings->SetLanguage(QString::fromUtf8(language));
    for (const bool light : {true, false}) {
      Form->ApplyColorMode(light);
      // The names only label failure messages and screenshot files.
      const struct {
        const char* Name;
        TtvPopupMenu* Menu;
      } menus[] = {{"step", Form->StepTimeMenu}, {"border", Form->BorderMenu}, {"fill", Form->FillMenu},
                   {"style", Form->StyleMenu},   {"user", Form->UserMenu},     {"console", Form->ConsoleMenu}};
      for (const auto& m : menus) {
        m.Menu->Popup(at.x(), at.y());
        TtvPopupWnd* wnd = m.Menu->PopupWindow();
        // ASSERT ends the whole test at the first menu that opens no window.
        ASSERT_NE(wnd, nullptr) << m.Name;
        // Pending events run before any control's size is read.
        QApplication::processEvents();
        const TtvMenuSkinTheme theme = wnd->Theme();
        for (QWidget* control : wnd->Controls()) {
          if (auto* row = qobject_cast<TtvMenuItemControl*>(control)) {
            const TtvImageList* images = row->Images();
            // An image list wider than 16 pushes the caption right by the excess: a width of 24
            // gives 8, and widths up to 16 give 0.
            const int indent = images != nullptr && images->Width() >= 17 ? images->Width() - 16 : 0;
            const int room = MenuCaptionRect(theme, row->rect(), row->BaseType(), indent, true).width();
            // A default row is measured in the font MenuCaptionFont returns for it, so a bolder
            // default caption needs more room.
            const int advance = QFontMetrics(MenuCaptionFont(theme, row->Default())).horizontalAdvance(row->Caption());
            EXPECT_GE(room, advance) << language << " " << m.Name << ": \"" << row->Caption().toStdString() << "\"";
          } else if (auto* band = qobject_cast<TtvMenuSeparator*>(control)) {
            // A plain "-" separator draws no caption, so there is nothing to measure.
            if (band->Caption() == QLatin1String("-")) continue;
            // A band writes its caption in bold "Segoe UI" of 12 pixels from x = 11.
            QFont font(QStringLiteral("Segoe UI"));
            font.setPixelSize(12);
            font.setBold(true);
            // A band 120 wide, for example, leaves 109 pixels for its caption.
            EXPECT_GE(band->width() - 11, QFontMetrics(font).horizontalAdvance(band->Caption()))
                << language << " " << m.Name << ": \"" << band->Caption().toStdString() << "\"";
          }
        }
        // Light mode only: 18 files such as "menus/Deutsch_fill.png".
        if (light)
          EXPECT_TRUE(NodrelTest::SaveScreenshot(wnd->grab(), QStringLiteral("menus/%1_%2.png").arg(language, m.Name)));
        wnd->CloseMenu();
        // Deletions queued with deleteLater run now, before the next menu pops up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      }
    }
  }
}

}  // namespace

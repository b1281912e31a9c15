// Colouring a window page from a scheme: labels (plain and accent), push buttons and edits,
// reached through nested containers.
#include "ui/buttons/ApplyTheme.h"
#include "ui/buttons/Button.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

// The checks read labels' text colour from the WindowText role.
QColor TextOf(const QWidget* w) { return w->palette().color(QPalette::WindowText); }

TEST(ApplyThemeTest, ColoursEveryKindOfControlThroughNestedContainers)
{
  // The same page goes through both schemes; the accent is overridden so accent labels can be
  // compared with a known colour.
  for (bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    TTVCBPalette pal = dark ? DarkPalette() : LightPalette();
    pal.AccentColor = 0x0000FF;
    QWidget page;
    auto* panel = new QWidget(&page);
    auto* box = new QGroupBox(panel);
    auto* deep = new QLabel("deep", box);
    auto* accent = new QLabel("accent", &page);
    // Tag -1 marks an accent label and Tag -2 one that theming must leave untouched, as the checks
    // below expect.
    accent->setProperty("Tag", -1);
    auto* kept = new QLabel("kept", &page);
    kept->setProperty("Tag", -2);
    const QColor keptBefore = TextOf(kept);
    auto* button = new TTVCBButton(box);
    auto* edit = new QLineEdit(panel);
    auto* memo = new QPlainTextEdit(&page);

    ApplyThemeToControls(pal, &page);
    EXPECT_EQ(TextOf(deep), ColorToQColor(pal.TextColor)) << "reached through a panel and a group box";
    EXPECT_EQ(TextOf(accent), ColorToQColor(0x0000FF));
    EXPECT_EQ(TextOf(kept), keptBefore);
    EXPECT_EQ(button->Style(), dark ? DarkButtonStyle() : LightButtonStyle());
    EXPECT_EQ(button->FontColor(), pal.TextColor);
    // Line edits and plain-text edits are expected to get a fixed base colour per scheme,
    // independent of the palette's fields.
    const QColor base = dark ? QColor(0x4F, 0x4F, 0x4F) : QColor(255, 255, 255);
    EXPECT_EQ(edit->palette().color(QPalette::Base), base);
    EXPECT_EQ(memo->palette().color(QPalette::Base), base);
    EXPECT_EQ(memo->palette().color(QPalette::Text), ColorToQColor(pal.TextColor));
  }
}

TEST(ApplyThemeTest, AccentLabelsKeepTheDefaultColourWhileTheAccentIsUnset)
{
  QWidget page;
  auto* accent = new QLabel("accent", &page);
  accent->setProperty("Tag", -1);
  ApplyThemeToControls(DarkPalette(), &page);
  // With no accent set, the label must keep the application's default colour for it.
  EXPECT_EQ(TextOf(accent), QApplication::palette(accent).color(QPalette::WindowText));
}

}  // namespace

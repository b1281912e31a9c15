// Geometry of the ribbon: its fixed parts, the tab strip at natural and compressed widths,
// the row of groups and buttons, button widths per kind, and when the scroll arrows show.
#include "RibbonFixture.h"

#include "ui/buttons/PaintHelpers.h"

#include <QApplication>
#include <QFontMetricsF>

#include <cmath>
#include <vector>

namespace {

using RibbonLayoutTest = RibbonFixture;

// At these unscaled lengths the ribbon is 800 pixels wide and 103 high. The buttons area lies
// between the arrows: the left arrow ends at 11 and the area starts at 12, and the area ends at
// 788, where the right arrow starts. The hit area sits one pixel in on each side, 13 to 787, and
// runs from 40 to 82 down. Both arrows keep one pixel free at top and bottom.
TEST_F(RibbonLayoutTest, FixedPartsOfTheBar)
{
  EXPECT_EQ(Ribbon->height(), 103);
  EXPECT_EQ(ColorToQColor(Ribbon->GetAccentColor()), QColor(255, 131, 0)) << "the default accent";
  EXPECT_EQ(Ribbon->Color(), LightWindowColor);
  struct TCase {
    const char* Name;
    TTVCBRect Actual;
    TTVCBRect Expected;
  };
  // The menu button's width follows its caption, so the caption is set before any rectangle is
  // read. With "Plik" the button spans 3 to 89, and the tab strip starts one pixel after it, at
  // 90.
  Ribbon->SetMenuCaption("Plik");
  const TCase withMenu[] = {
      {"menu button", Ribbon->MenuButtonRect(), {3, 3, 89, 33}},
      {"tab strip", Ribbon->TabStripRect(), {90, 3, 800, 33}},
      {"group area", Ribbon->GroupAreaRect(), {0, 36, 800, 103}},
      {"buttons area", Ribbon->ButtonsAreaRect(), {12, 36, 788, 103}},
      {"buttons hit area", Ribbon->ButtonsHitAreaRect(), {13, 40, 787, 82}},
      {"left arrow", Ribbon->LeftArrowRect(), {0, 37, 11, 102}},
      {"right arrow", Ribbon->RightArrowRect(), {788, 37, 800, 102}},
  };
  for (const auto& c : withMenu) {
    EXPECT_EQ(c.Actual, c.Expected) << c.Name;
  }
  // Without a caption (or hidden) the menu button has no width.
  Ribbon->SetMenuCaption("");
  // An empty caption collapses the button to zero width at its left inset of 3, and the tab strip
  // again starts one pixel later, at 4.
  EXPECT_EQ(Ribbon->MenuButtonRect(), (TTVCBRect{3, 3, 3, 33}));
  EXPECT_EQ(Ribbon->TabStripRect().Left, 4);
  Ribbon->SetMenuCaption("Plik");
  Ribbon->SetMenuVisible(false);
  EXPECT_EQ(Ribbon->TabStripRect().Left, 4);
}

TEST_F(RibbonLayoutTest, EachLengthIsScaledOnItsOwn)
{
  // At 120 pixels per inch: 3 -> 4 (3.75), 8 -> 10, 70 -> 88 (87.5 to even), 36 -> 45,
  // 12 -> 15, 14 -> 18 (17.5 to even).
  SetPixelsPerInch(120);
  Ribbon->SetMenuCaption("Plik");
  // Left and top are the scaled inset 4. The right edge adds twice the scaled padding 10 and the
  // scaled caption width 88, reaching 112, and the bottom is the group area's scaled top 45 less
  // 4, which is 41. Scaling 3 + 2·8 + 70 = 89 as one length would give 111.25 → 111 instead.
  EXPECT_EQ(Ribbon->MenuButtonRect(), (TTVCBRect{4, 4, 4 + 2 * 10 + 88, 45 - 4}));
  // Left is the scaled arrow width 15 plus one, 16; top is 45 + 1 + 4 = 50; right is 800 − 16 =
  // 784; bottom is 103 − 1 − 18 − 8 = 76. The 103-pixel height itself is not scaled, only the
  // insets inside it.
  EXPECT_EQ(Ribbon->ButtonsHitAreaRect(), (TTVCBRect{15 + 1, 45 + 1 + 4, 800 - 15 - 1, 103 - 1 - 18 - 2 * 4}));
  EXPECT_EQ(Ribbon->RightArrowRect(), (TTVCBRect{800 - 15, 46, 800, 102}));
  SetPixelsPerInch(96);
}

TEST_F(RibbonLayoutTest, TabsTakeTheirCaptionWidthsOrShareTheStrip)
{
  TTVCBRibbonTab* a = AddTab("Algorytm");
  TTVCBRibbonTab* hidden = AddTab("Ukryta");
  TTVCBRibbonTab* b = AddTab("Wstaw");
  hidden->SetVisible(false);
  const QFontMetricsF fm(Ribbon->MakeFont(Ribbon->Palette.TabFontSize, true));
  const TTVCBRect strip = Ribbon->TabStripRect();
  EXPECT_FALSE(Ribbon->Compressed());
  // A tab at natural width starts one pixel into the strip and keeps the strip's full height. Its
  // width is 16 pixels of padding plus its caption's advance in the bold tab font, rounded to a
  // whole pixel.
  EXPECT_EQ(a->Rect(), (TTVCBRect{strip.Left + 1, strip.Top,
                                  strip.Left + 1 + 16 + RoundEven(fm.horizontalAdvance("Algorytm")), strip.Bottom}));
  EXPECT_EQ(hidden->Rect(), TTVCBRect{});
  EXPECT_EQ(b->Rect().Left, a->Rect().Right + 1) << "a hidden tab leaves no gap";
  EXPECT_EQ(b->Rect().Width(), 16 + RoundEven(fm.horizontalAdvance("Wstaw")));

  // A new caption lays every tab out again.
  a->SetCaption("Algorytm i dane");
  EXPECT_EQ(b->Rect().Left, a->Rect().Right + 1);

  for (int i = 0; i < 12; ++i) {
    AddTab(QStringLiteral("Zakładka numer %1").arg(i));
  }
  ASSERT_TRUE(Ribbon->Compressed());
  const std::int64_t n = Ribbon->Tabs().VisibleCount();
  // Each slot is the strip width divided by the visible count, less one pixel, rounded, with that
  // pixel added back. For example, a 710-pixel strip and 14 tabs give 710 / 14 − 1 ≈ 49.71,
  // rounded to 50, so the step is 51, and tab k spans strip.Left + 51k to strip.Left + 51k + 49.
  const int step = RoundEven(static_cast<double>(strip.Width()) / n - 1) + 1;
  int k = 0;
  for (const auto& tab : Ribbon->Tabs()) {
    // Hidden tabs are skipped without advancing k, so the slot index counts visible tabs only.
    if (!tab->Visible()) {
      EXPECT_EQ(tab->Rect(), TTVCBRect{});
      continue;
    }
    EXPECT_EQ(tab->Rect(), (TTVCBRect{strip.Left + step * k, strip.Top, strip.Left + step * (k + 1) - 2, strip.Bottom}))
        << "visible tab " << k;
    ++k;
  }
}

// Tabs that share a strip too narrow for their captions show each caption's start with an
// ellipsis, never a middle cut at both ends; tabs with room show their captions whole.
TEST_F(RibbonLayoutTest, ASharedStripElidesCaptionsAtTheirEnd)
{
  const QString caption = QString::fromUtf8("Narzędzia główne");
  for (int i = 0; i < 3; ++i)
    AddTab(caption);
  ASSERT_FALSE(Ribbon->Compressed());
  const QFont bold = Ribbon->MakeFont(Ribbon->Palette.TabFontSize, true);
  EXPECT_EQ(Ribbon->ShownTabCaption(*Ribbon->Tabs().GetItem(0), bold), caption);
  for (int i = 0; i < 9; ++i)
    AddTab(caption);
  ASSERT_TRUE(Ribbon->Compressed());
  for (const auto& tab : Ribbon->Tabs()) {
    const QString shown = Ribbon->ShownTabCaption(*tab, bold);
    // U+2026 is the single-character horizontal ellipsis, so every cut caption ends in exactly
    // that character.
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // Dropping the ellipsis must leave a prefix of the caption, which rules out a cut at the start
    // or in the middle.
    EXPECT_TRUE(caption.startsWith(shown.chopped(1))) << shown.toStdString();
    EXPECT_LE(QFontMetrics(bold).horizontalAdvance(shown), tab->Rect().Width()) << shown.toStdString();
  }
}

// The active tab's caption is drawn bold; it must fit its own tab with the padding on both
// sides, whichever tab is active.
TEST_F(RibbonLayoutTest, BoldCaptionOfTheActiveTabFitsItsTab)
{
  const char* captions[] = {"Narzędzia główne", "Wstaw", "WWWWWW"};
  for (const char* caption : captions) {
    AddTab(QString::fromUtf8(caption));
  }
  ASSERT_FALSE(Ribbon->Compressed());
  const QFontMetricsF bold(Ribbon->MakeFont(Ribbon->Palette.TabFontSize, true));
  for (std::int64_t i = 0; i < Ribbon->Tabs().Count(); ++i) {
    // Activating each tab in turn checks every caption while it is the bold, active one, after
    // whatever layout the activation triggers.
    Ribbon->SetActiveTab(i);
    const TTVCBRibbonTab* tab = Ribbon->Tabs().GetItem(i);
    // Widths are whole pixels: up to one pixel of rounding.
    EXPECT_LE(16 + bold.horizontalAdvance(tab->Caption()), tab->Rect().Width() + 1) << tab->Caption().toStdString();
    if (i + 1 < Ribbon->Tabs().Count()) {
      EXPECT_LT(tab->Rect().Right, Ribbon->Tabs().GetItem(i + 1)->Rect().Left);
    }
  }
}

TEST_F(RibbonLayoutTest, GroupsAndButtonsFormOneRow)
{
  TTVCBRibbonTab* tab = AddTab("Tab");
  TTVCBRibbonGroup* g1 = tab->Groups.Add();
  TTVCBRibbonButton* first = AddButton(g1, "Pierwszy");
  TTVCBRibbonButton* hidden = AddButton(g1, "Ukryty");
  TTVCBRibbonButton* sep = AddButton(g1, "", rbSeparator);
  hidden->SetVisible(false);
  TTVCBRibbonGroup* empty = tab->Groups.Add();
  TTVCBRibbonGroup* g3 = tab->Groups.Add();
  TTVCBRibbonButton* last = AddButton(g3, "Ostatni");

  // The first group starts at 14, one pixel inside the hit area's left edge of 13, and its first
  // button sits one pixel further in, at 15.
  EXPECT_EQ(g1->Rect().Left, 14);
  EXPECT_EQ(first->Rect().Left, 15);
  EXPECT_EQ((TTVCBRect{0, first->Rect().Top, 0, first->Rect().Bottom}), (TTVCBRect{0, 40, 0, 82}))
      << "buttons span the hit area";
  EXPECT_EQ(first->Rect().Width(), first->GetWidth(*Ribbon));
  EXPECT_EQ(hidden->GetWidth(*Ribbon), 0);
  // The hidden button measures 0, but the one-pixel step after each button still applies to it.
  // The separator therefore starts two pixels after the first button instead of one.
  EXPECT_EQ(sep->Rect().Left, first->Rect().Right + 2) << "a hidden button still takes one pixel";
  EXPECT_EQ(sep->Rect().Width(), 5);
  EXPECT_EQ(g1->Rect().Right, sep->Rect().Right) << "a group ends with its last button";
  // A group without buttons is 20 pixels wide, spans the group area from 36 to 103, and starts one
  // pixel after the previous group.
  EXPECT_EQ(empty->Rect(), (TTVCBRect{g1->Rect().Right + 1, 36, g1->Rect().Right + 1 + 20, 103}));
  EXPECT_EQ(g3->Rect().Left, empty->Rect().Right + 1);
  // The first group's first button sits one pixel in; after the empty group, the next button
  // starts flush with its group's left edge.
  EXPECT_EQ(last->Rect().Left, g3->Rect().Left) << "after an empty group, buttons start inside the next group";
  EXPECT_LE(last->Rect().Right, g3->Rect().Right);
  EXPECT_EQ(tab->ContentWidth(), g3->Rect().Right - g1->Rect().Left);
  EXPECT_TRUE(tab->AtEnd());
  Ribbon->SetActiveTab(0);
  EXPECT_FALSE(Ribbon->LeftArrowShown());
  EXPECT_FALSE(Ribbon->RightArrowShown());
}

// A caption wider than its buttons widens the group, the buttons centred under it; a narrow
// caption leaves the group ending with its last button.
TEST_F(RibbonLayoutTest, GroupsAreAtLeastAsWideAsTheirCaptions)
{
  TTVCBRibbonTab* tab = AddTab("Tab");
  const struct {
    const char* Caption;
    const char* Button;
  } cases[] = {{"Sterowanie i kontrola przebiegu", "a"}, {"Edit", "Wklej ze schowka"}, {"Bearbeiten", "x"}};
  std::vector<std::pair<TTVCBRibbonGroup*, TTVCBRibbonButton*>> made;
  for (const auto& c : cases) {
    TTVCBRibbonGroup* g = tab->Groups.Add();
    g->SetCaption(c.Caption);
    made.push_back({g, AddButton(g, c.Button)});
  }
  const QFontMetricsF fm(Ribbon->MakeFont(Ribbon->Palette.GroupFontSize));
  for (std::size_t i = 0; i < made.size(); ++i) {
    const auto [g, b] = made[i];
    const double caption = fm.horizontalAdvance(g->Caption());
    EXPECT_GE(g->Rect().Width(), caption) << g->Caption().toStdString();
    EXPECT_LE(b->Rect().Right, g->Rect().Right) << g->Caption().toStdString();
    if (i + 1 < made.size()) EXPECT_EQ(made[i + 1].first->Rect().Left, g->Rect().Right + 1);
    // When the caption plus 12 pixels fits within the button, the group is the button's measured
    // width plus one. Otherwise the button's left and right margins inside the group may differ by
    // at most 3 pixels.
    if (caption + 12 <= b->Rect().Width())
      EXPECT_EQ(g->Rect().Width(), b->GetWidth(*Ribbon) + 1) << "a narrow caption changes nothing";
    else  // centred, give or take the pixel each group adds to the row
      EXPECT_LE(std::abs((b->Rect().Left - g->Rect().Left) - (g->Rect().Right - b->Rect().Right)), 3)
          << "the button is centred under a wide caption";
  }
}

TEST_F(RibbonLayoutTest, ButtonWidthsPerKind)
{
  TImageStrip strip;
  QImage icon(24, 24, QImage::Format_ARGB32);
  icon.fill(Qt::blue);
  strip.Add(icon);
  Ribbon->SetImagesD2(&strip);
  TTVCBRibbonGroup* g = AddTab("Tab")->Groups.Add();
  const QFontMetricsF fm(Ribbon->MakeFont(Ribbon->Palette.TextFontSize));
  // A button's text width is the caption followed by two spaces, rounded to a whole pixel, plus
  // 12; every row of the table below builds on it.
  const int text = RoundEven(fm.horizontalAdvance("Abc  ")) + 12;
  struct TCase {
    const char* Name;
    TTVCBRibbonButtonKind Kind;
    bool ShowText;
    int Image;
    int Expected;
  };
  // Read the expected widths as sums. An icon adds its 24 pixels, and an arrow part adds 12. A
  // check box adds 20 and ignores the icon. An icon without text keeps only the 12 of padding, and
  // an index the strip lacks adds nothing. A separator is 5 whatever it holds.
  const TCase cases[] = {
      {"plain", rbButton, true, -1, text},
      {"with an icon from the strip", rbButton, true, 0, text + 24},
      {"icon only", rbButton, false, 0, 12 + 24},
      {"index outside the strip", rbButton, true, 5, text},
      {"split", rbButtonDropdown, true, 0, text + 24 + 12},
      {"drop-down", rbDropdown, true, -1, text + 12},
      {"combo box", rbComboBox, true, -1, text + 12},
      {"check box ignores the icon", rbCheckbox, true, 0, text + 20},
      {"label", rbLabel, true, -1, text},
      {"separator", rbSeparator, true, 0, 5},
  };
  for (const auto& c : cases) {
    TTVCBRibbonButton* b = AddButton(g, "Abc", c.Kind);
    b->SetShowText(c.ShowText);
    b->SetImageIndex(c.Image);
    EXPECT_EQ(b->GetWidth(*Ribbon), c.Expected) << c.Name;
  }
  // Off any ribbon a button measures nothing.
  TTVCBRibbonTabs loose(nullptr);
  TTVCBRibbonButton* orphan = loose.Add()->Groups.Add()->Buttons.Add();
  EXPECT_EQ(orphan->GetWidth(*Ribbon), 0);
}

TEST_F(RibbonLayoutTest, CollectionsReportVisibilityAndRejectBadIndexes)
{
  EXPECT_EQ(Ribbon->Tabs().FirstVisibleIndex(), -1);
  AddTab("a")->SetVisible(false);
  AddTab("b")->SetVisible(false);
  EXPECT_EQ(Ribbon->Tabs().FirstVisibleIndex(), -1);
  EXPECT_EQ(Ribbon->Tabs().VisibleCount(), 0);
  Ribbon->Tabs().GetItem(1)->SetVisible(true);
  EXPECT_EQ(Ribbon->Tabs().FirstVisibleIndex(), 1);
  // Index 2 equals the count of two tabs and is out of range, as is -1; GetItem throws rather than
  // returning null.
  EXPECT_THROW(Ribbon->Tabs().GetItem(2), std::out_of_range);
  EXPECT_THROW(Ribbon->Tabs().GetItem(-1), std::out_of_range);
  EXPECT_THROW(Ribbon->Tabs().GetItem(0)->Groups.GetItem(0), std::out_of_range);
}

TEST_F(RibbonLayoutTest, ArrowsScrollARowThatDoesNotFit)
{
  TTVCBRibbonTab* tab = AddTab("Długa");
  for (int g = 0; g < 6; ++g) {
    TTVCBRibbonGroup* group = tab->Groups.Add();
    for (int i = 0; i < 4; ++i) {
      AddButton(group, QStringLiteral("Polecenie %1").arg(i));
    }
  }
  Ribbon->SetActiveTab(0);
  Settle();
  ASSERT_GT(tab->ContentWidth(), Ribbon->ButtonsAreaRect().Width());
  EXPECT_FALSE(Ribbon->LeftArrowShown());
  EXPECT_TRUE(Ribbon->RightArrowShown());

  // One click on the right arrow scrolls by 30 pixels. Scrolled rectangles shift left by that
  // amount, while the unscrolled ones stay put.
  ClickAt(Centre(Ribbon->RightArrowRect()));
  EXPECT_EQ(tab->ScrollPos(), 30);
  EXPECT_TRUE(Ribbon->LeftArrowShown());
  EXPECT_EQ(tab->Groups.GetItem(0)->ScrolledRect().Left, tab->Groups.GetItem(0)->Rect().Left - 30);
  ClickAt(Centre(Ribbon->LeftArrowRect()));
  EXPECT_EQ(tab->ScrollPos(), 0);
  ClickAt(Centre(Ribbon->LeftArrowRect()));
  EXPECT_EQ(tab->ScrollPos(), 0) << "nothing to scroll back";

  // Scrolled to the end, the right arrow goes and further clicks do nothing.
  for (int i = 0; i < 200 && !tab->AtEnd(); ++i) {
    ClickAt(Centre(Ribbon->RightArrowRect()));
  }
  ASSERT_TRUE(tab->AtEnd());
  const double end = tab->ScrollPos();
  EXPECT_FALSE(Ribbon->RightArrowShown());
  ClickAt(Centre(Ribbon->RightArrowRect()));
  EXPECT_EQ(tab->ScrollPos(), end);

  // A resize starts every tab at its beginning again.
  Ribbon->resize(700, TTVCBRibbon::RibbonHeight);
  EXPECT_EQ(tab->ScrollPos(), 0);
}

}  // namespace

TEST_F(RibbonLayoutTest, IconsSetAfterTheButtonsWidenThemAtOnce)
{
  // As a window builds its ribbon first and hands it the icons when it is shown.
  TTVCBRibbonGroup* g = AddTab("Tab")->Groups.Add();
  TTVCBRibbonButton* first = AddButton(g, "New User", rbButton);
  TTVCBRibbonButton* second = AddButton(g, "Delete", rbButton);
  first->SetImageIndex(0);
  second->SetImageIndex(0);
  const int before = first->Rect().Width();
  TImageStrip strip;
  QImage icon(24, 24, QImage::Format_ARGB32);
  icon.fill(Qt::blue);
  strip.Add(icon);
  // Attaching the strip lays the row out again at once: the icon index set earlier now counts, so
  // the first button grows by exactly 24 pixels and the second still follows it one pixel later.
  Ribbon->SetImagesD2(&strip);
  EXPECT_EQ(first->Rect().Width(), before + 24) << "laid out again with the icon's room";
  EXPECT_GE(first->Rect().Width(), first->GetWidth(*Ribbon)) << "the caption and icon fit";
  EXPECT_EQ(second->Rect().Left, first->Rect().Right + 1);
}

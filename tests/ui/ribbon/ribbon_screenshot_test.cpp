// Renders a main-window-like bar: a ribbon with every button kind above a console that
// paints with the ribbon's scheme, in the light and the dark scheme, and a narrow ribbon on a
// coloured tab with its scroll arrows. The PNGs go to the temporary folder for a look.
#include "tests/support/Screenshots.h"
#include "ui/console/ConsoleControl.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/theme/Dpi.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Simple coloured shapes stand in for the program's icons.
TImageStrip MakeIcons()
{
  // Builds five 24×24 images on a transparent, premultiplied background, circles at even indexes
  // and rounded squares at odd ones, so neighbouring icons differ in shape as well as colour.
  TImageStrip strip;
  const QColor colours[] = {QColor(46, 160, 67), QColor(0, 120, 215), QColor(200, 60, 60), QColor(230, 160, 0),
                            QColor(130, 80, 200)};
  for (int i = 0; i < 5; ++i) {
    QImage img(24, 24, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colours[i]);
    p.setPen(Qt::NoPen);
    if (i % 2 == 0) {
      p.drawEllipse(QRectF(3, 3, 18, 18));
    } else {
      p.drawRoundedRect(QRectF(3, 3, 18, 18), 4, 4);
    }
    // Painting is ended before the image is handed to the strip.
    p.end();
    strip.Add(img);
  }
  return strip;
}

// The default index of -1 leaves a button without an icon; the builder below relies on it for
// labels, combo boxes and check boxes.
TTVCBRibbonButton* Add(TTVCBRibbonGroup* g, const QString& text, TTVCBRibbonButtonKind kind, int image = -1)
{
  TTVCBRibbonButton* b = g->Buttons.Add();
  b->SetText(text);
  b->SetKind(kind);
  b->SetImageIndex(image);
  return b;
}

// Builds four tabs, the fourth with a custom colour. The first holds every button kind, including
// a disabled button, a checked check box and a checked icon-only button; the fourth gets four
// groups of three buttons.
void BuildRibbon(TTVCBRibbon& r)
{
  r.SetMenuCaption("Plik");
  TTVCBRibbonTab* alg = r.Tabs().Add();
  alg->SetCaption("Algorytm");
  r.Tabs().Add()->SetCaption("Wstaw");
  r.Tabs().Add()->SetCaption("Format");
  TTVCBRibbonTab* classroom = r.Tabs().Add();
  classroom->SetCaption("Klasa");
  classroom->SetCustomColor(0x47880C);

  TTVCBRibbonGroup* run = alg->Groups.Add();
  run->SetCaption("Uruchamianie");
  Add(run, "Uruchom", rbButton, 0);
  Add(run, "Krok", rbButtonDropdown, 1);
  Add(run, "", rbSeparator);
  Add(run, "Stop", rbButton, 2)->SetEnabled(false);

  TTVCBRibbonGroup* font = alg->Groups.Add();
  font->SetCaption("Czcionka");
  Add(font, "Rozmiar:", rbLabel);
  Add(font, "Segoe UI", rbComboBox);
  Add(font, "11", rbComboBox);

  TTVCBRibbonGroup* view = alg->Groups.Add();
  view->SetCaption("Widok");
  Add(view, "Siatka", rbCheckbox)->SetChecked(true);
  Add(view, "Linijka", rbCheckbox);
  Add(view, "Motyw", rbDropdown, 3);
  TTVCBRibbonButton* bold = Add(view, "Pogrubienie", rbButton, 4);
  bold->SetShowText(false);
  bold->SetChecked(true);

  for (int g = 0; g < 4; ++g) {
    TTVCBRibbonGroup* group = classroom->Groups.Add();
    group->SetCaption(QStringLiteral("Grupa %1").arg(g + 1));
    // Image indexes are taken modulo 5, so they stay within MakeIcons' five images.
    Add(group, "Test", rbButton, g % 5);
    Add(group, "Uczniowie", rbDropdown, (g + 1) % 5);
    Add(group, "Blokuj", rbCheckbox)->SetChecked(g % 2 == 0);
  }
}

// Runs the animation one tick at a time until its timer stops, so the picture shows the finished
// state without waiting on the event loop.
void Settle(TTVCBRibbon& r)
{
  while (r.AnimationTimer().isActive()) {
    r.AnimationTick();
  }
}

// Sends a move with no button held; sendEvent delivers it synchronously, so the ribbon's hover
// state is set before the grab.
void Hover(TTVCBRibbon& r, QPoint p)
{
  QMouseEvent move(QEvent::MouseMove, QPointF(p), r.mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(&r, &move);
}

TEST(RibbonScreenshotTest, RibbonWithEveryKindAboveAConsole)
{
  // A fixed 96 keeps the pictures' geometry independent of the screen; SetPixelsPerInch(0) at the
  // end returns to the screen's density.
  SetPixelsPerInch(96);
  // The strip is declared outside the loop, so it outlives every window that is given its address.
  const TImageStrip icons = MakeIcons();
  for (bool dark : {false, true}) {
    QWidget window;
    // The layout, ribbon and console are owned by the window and are destroyed with it at the end
    // of each pass.
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* ribbon = new TTVCBRibbon(&window);
    auto* console = new TTVCBConsoleControl(&window);
    layout->addWidget(ribbon);
    layout->addWidget(console);
    ribbon->SetImagesD2(&icons);
    BuildRibbon(*ribbon);
    TTVCBPalette pal = dark ? DarkPalette() : LightPalette();
    ribbon->SetPalette(pal);
    console->SetPaletteSource(ribbon);
    console->Write("Podaj n: ", false);
    console->WriteLn("5", true);
    console->WriteLn("5! = 120", false);
    window.resize(900, 330);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ribbon->SetActiveTab(0);
    Settle(*ribbon);
    // Hover the split button's arrow part to show both its hover face and the arrow shade.
    const TTVCBRibbonButton* split = ribbon->Tabs().GetItem(0)->Groups.GetItem(0)->Buttons.GetItem(1);
    Hover(*ribbon, QPoint(split->ScrolledRect().Right - 5, split->ScrolledRect().Top + 10));
    console->grab();
    const QImage img = window.grab().toImage();
    ASSERT_TRUE(NodrelTest::SaveScreenshot(img, dark ? "nodrel_ribbon_dark.png" : "nodrel_ribbon_light.png"));
    // The console paints with the ribbon's scheme.
    EXPECT_EQ(img.pixelColor(5, TTVCBRibbon::RibbonHeight + 5), ColorToQColor(pal.WindowColor));
  }
  SetPixelsPerInch(0);
}

TEST(RibbonScreenshotTest, NarrowRibbonOnAColouredTab)
{
  SetPixelsPerInch(96);
  const TImageStrip icons = MakeIcons();
  for (bool dark : {false, true}) {
    QWidget window;
    auto* ribbon = new TTVCBRibbon(&window);
    ribbon->SetImagesD2(&icons);
    BuildRibbon(*ribbon);
    ribbon->SetPalette(dark ? DarkPalette() : LightPalette());
    if (dark) {
      ribbon->Tabs().GetItem(3)->SetCustomColor(0x82BD60);
    }
    ribbon->setGeometry(0, 0, 520, TTVCBRibbon::RibbonHeight);
    window.resize(520, TTVCBRibbon::RibbonHeight);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ribbon->SetActiveTab(3);
    Settle(*ribbon);
    // Setting the scroll position to 60 directly leaves content on both sides, so both arrows
    // appear in the picture.
    ribbon->Tabs().GetItem(3)->SetScrollPos(60);
    EXPECT_TRUE(ribbon->LeftArrowShown());
    EXPECT_TRUE(ribbon->RightArrowShown());
    const QImage shot = ribbon->grab().toImage();
    // The underline of the coloured tab is drawn in its colour.
    const TTVCBRect underline = ribbon->Underline();
    // Samples the middle of the underline's top row.
    EXPECT_EQ(shot.pixelColor((underline.Left + underline.Right) / 2, underline.Top),
              ColorToQColor(ribbon->Tabs().GetItem(3)->CustomColor()));
    ASSERT_TRUE(NodrelTest::SaveScreenshot(shot, dark ? "nodrel_ribbon_scrolled_dark.png"
                                                      : "nodrel_ribbon_scrolled_light.png"));
  }
  SetPixelsPerInch(0);
}

}  // namespace

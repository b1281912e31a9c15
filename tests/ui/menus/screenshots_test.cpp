// Renders menus the way a person sees them (window over its shadow on a window-coloured
// background) and saves them as pictures for a visual check (see tests/support/Screenshots.h).
#include "tests/support/Screenshots.h"
#include "ui/menus/Gallery.h"
#include "ui/menus/ImageList.h"
#include "ui/menus/MenuItemControl.h"
#include "ui/menus/PopupMenu.h"
#include "ui/menus/PopupWnd.h"
#include "ui/menus/Shadow.h"

#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Draws a swatch for the image lists: a circle or a rounded square inset by 1.5, so the
// anti-aliased outline, a darker shade of the fill, stays inside the image and the corners stay
// transparent.
QImage Swatch(QColor c, int size, bool circle)
{
  QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(c);
  p.setPen(c.darker(150));
  if (circle) {
    p.drawEllipse(QRectF(1.5, 1.5, size - 3, size - 3));
  } else {
    p.drawRoundedRect(QRectF(1.5, 1.5, size - 3, size - 3), 3, 3);
  }
  return img;
}

// The open window composed over its shadow and a background of the program's window colour.
QImage Compose(TtvPopupWnd* wnd, QColor background)
{
  // Both geometries are global screen rectangles; the output covers their union plus 20 pixels on
  // each side, and each part is drawn at its offset from that union's corner.
  TShadowFrm* shadow = wnd->Shadow();
  const QRect sg = shadow->geometry();
  const QRect wg = wnd->geometry();
  const QRect all = sg.united(wg).adjusted(-20, -20, 20, 20);
  QImage out(all.size(), QImage::Format_ARGB32_Premultiplied);
  out.fill(background);
  QPainter p(&out);
  // The shadow is drawn first, so the grab of the window lies over it as on screen.
  p.drawImage(sg.topLeft() - all.topLeft(), shadow->ShadowImage());
  p.drawPixmap(wg.topLeft() - all.topLeft(), wnd->grab());
  return out;
}

// Pairs a theme with the background colour its shadow is composed on.
struct Scheme {
  const char* name;
  TtvMenuSkinTheme theme;
  QColor background;
};
const Scheme kSchemes[] = {{"light", mstOffice21Light, QColor(0xF0, 0xF0, 0xF0)},
                           {"dark", mstOffice21Dark, QColor(0x1A, 0x1A, 0x1A)}};

// The image lists and the disabled action live in the fixture, so they outlive every menu and
// window a test builds and points at them.
struct MenuScreenshots : ::testing::Test {
  TtvImageList Icons{16, 16};
  TtvImageList Cells{32, 32};
  QAction Disabled{"Disabled action"};

  MenuScreenshots()
  {
    const QColor colours[] = {Qt::red,  QColor(0, 131, 255), Qt::darkGreen, QColor(255, 160, 0), Qt::magenta,
                              Qt::cyan, Qt::darkYellow,      Qt::gray};
    // Icons put circles at odd indices and Cells at even ones, so the same index has a different
    // shape in the two lists.
    for (int i = 0; i < 8; ++i) {
      Icons.Add(Swatch(colours[i], 16, i % 2 == 1));
      Cells.Add(Swatch(colours[i], 32, i % 2 == 0));
    }
    Disabled.setEnabled(false);
  }

  // Closed windows are freed later; sending the queued DeferredDelete events frees them before the
  // fixture's image lists and action go away.
  void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  // Order matters: the hover step reads control 2, the "Hovered row", which comes after the
  // caption band and the default row.
  void FillEveryKind(TtvPopupMenu& menu)
  {
    auto add = [&](const QString& caption, TtvMenuItemType kind) {
      TtvBaseMenuItem* i = menu.Items().Add();
      i->SetCaption(caption);
      i->SetBaseType(kind);
      return i;
    };
    add("Edit", mitSeparator);
    TtvBaseMenuItem* bold = add("Default row with an image", mitButton);
    bold->SetDefault(true);
    bold->SetImages(&Icons);
    bold->SetImageIndex(1);
    TtvBaseMenuItem* hovered = add("Hovered row", mitButton);
    hovered->SetImages(&Icons);
    hovered->SetImageIndex(0);
    // Its own caption x is not shown: the disabled action's text replaces it and the row is drawn
    // disabled.
    TtvBaseMenuItem* off = add("x", mitButton);
    off->SetAction(&Disabled);
    off->SetImages(&Icons);
    off->SetImageIndex(2);
    add("Drop-down row", mitDropDown);
    add("Button with drop-down", mitButtonDropDown);
    // The first caption is replaced at once, so only the second text is shown.
    add("A very long caption that does not fit in the menu and is cut", mitButton)
        ->SetCaption("Caption cut with an ellipsis when the window is narrower than it");
    add("-", mitSeparator);
    TtvBaseMenuItem* gallery = add("gallery", mitGallery);
    gallery->GalleryOpts().SetItemsWidth(64);
    gallery->GalleryOpts().SetItemsHeight(56);
    gallery->GalleryOpts().SetRowsVisible(2);
    gallery->GalleryOpts().SetShowText(true);
    gallery->GalleryOpts().SetItemsImages(&Cells);
    for (int i = 0; i < 8; ++i) {
      TtvBaseMenuItem* b = gallery->Items().Add();
      b->SetBaseType(mitGalleryBtn);
      b->SetCaption(QStringLiteral("Cell %1").arg(i + 1));
      b->SetImageIndex(i);
      // Only the second cell is drawn in its down state.
      b->SetDown(i == 1);
    }
    add("Row under the gallery", mitButton);
  }
};

TEST_F(MenuScreenshots, MenuWithEveryItemKindInBothSchemes)
{
  for (const Scheme& s : kSchemes) {
    TtvPopupMenu menu;
    menu.SetTheme(s.theme);
    menu.SetWidth(260);
    menu.SetSizeGrip(true);
    menu.SetSizeGripOnlyToDown(false);
    FillEveryKind(menu);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    menu.Popup(screen.x() + 40, screen.y() + 20);
    TtvPopupWnd* wnd = menu.PopupWindow();
    ASSERT_NE(wnd, nullptr);
    // Control 2 is the "Hovered row" added by FillEveryKind.
    auto* hovered = qobject_cast<TtvMenuItemControl*>(wnd->Controls().at(2));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(hovered, &enter);
    const QImage shot = Compose(wnd, s.background);
    ASSERT_TRUE(NodrelTest::SaveScreenshot(shot, QStringLiteral("nodrel_menu_every_kind_%1.png").arg(s.name)));

    const QImage own = wnd->grab().toImage();
    // The rounded corner leaves this pixel fully transparent.
    EXPECT_EQ(qAlpha(own.pixel(0, 0)), 0) << "rounded corner shows what lies behind";
    // A point in the middle, 15 pixels above the bottom, must show the theme's plain Window
    // colour.
    EXPECT_EQ(QColorToColor(own.pixelColor(own.width() / 2, own.height() - 15)), MenuSkinColor(s.theme).Window);
    wnd->CloseMenu();
  }
}

TEST_F(MenuScreenshots, GalleryMenusInBothSchemes)
{
  for (const Scheme& s : kSchemes) {
    TtvPopupMenu menu;
    menu.SetTheme(s.theme);
    menu.SetWidth(240);
    menu.SetSizeGrip(true);
    TtvBaseMenuItem* list = menu.Items().Add();
    list->SetBaseType(mitGallery);
    list->GalleryOpts().SetFitItemsToRow(true);
    list->GalleryOpts().SetItemsHeight(28);
    list->GalleryOpts().SetRowsVisible(6);
    list->GalleryOpts().SetShowText(true);
    list->GalleryOpts().SetGlyphPos(tgpLeft);
    list->GalleryOpts().SetItemsImages(&Icons);
    list->GalleryOpts().SetSizeGripFollow(true);
    // Ten cells over eight icons: i % 8 makes the last two cells reuse the first two icons.
    const int sizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 24};
    for (int i = 0; i < 10; ++i) {
      TtvBaseMenuItem* b = list->Items().Add();
      b->SetBaseType(mitGalleryBtn);
      b->SetCaption(QStringLiteral("Size %1").arg(sizes[i]));
      b->SetImageIndex(i % 8);
      b->SetDown(i == 3);
    }
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    menu.Popup(screen.x() + 40, screen.y() + 20);
    TtvPopupWnd* wnd = menu.PopupWindow();
    ASSERT_TRUE(NodrelTest::SaveScreenshot(Compose(wnd, s.background),
                                           QStringLiteral("nodrel_menu_gallery_%1.png").arg(s.name)));
    wnd->CloseMenu();
  }
}

TEST_F(MenuScreenshots, EveryThemeSideBySide)
{
  const TtvMenuSkinTheme themes[] = {mstWin7,         mstWin10,         mstOffice16,     mstOffice19Light,
                                     mstOffice19Dark, mstOffice21Light, mstOffice21Dark, mstCustom};
  // One 260-pixel column per theme, eight in all, on a mid-grey sheet.
  QImage sheet(8 * 260, 330, QImage::Format_ARGB32_Premultiplied);
  sheet.fill(QColor(0x80, 0x80, 0x80));
  QPainter p(&sheet);
  int x = 0;
  for (TtvMenuSkinTheme t : themes) {
    TtvPopupMenu menu;
    menu.SetTheme(t);
    menu.SetSizeGrip(true);
    auto add = [&](const QString& caption, TtvMenuItemType kind) {
      TtvBaseMenuItem* i = menu.Items().Add();
      i->SetCaption(caption);
      i->SetBaseType(kind);
      return i;
    };
    // The band caption shows the theme's number so each column can be told apart.
    add(QStringLiteral("Theme %1").arg(static_cast<int>(t)), mitSeparator);
    add("Row", mitButton)->SetImages(&Icons);
    add("Hovered drop-down", mitButtonDropDown);
    add("Drop-down", mitDropDown);
    add("-", mitSeparator);
    add("Disabled", mitButton)->SetAction(&Disabled);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    menu.Popup(screen.x() + 40, screen.y() + 20);
    TtvPopupWnd* wnd = menu.PopupWindow();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // Control 2 is the "Hovered drop-down" row.
    QApplication::sendEvent(wnd->Controls().at(2), &enter);
    p.drawImage(x, 0, Compose(wnd, QColor(0xF0, 0xF0, 0xF0)));
    x += 260;
    wnd->CloseMenu();
  }
  // The painter must end before the sheet is saved, so all drawing is finished.
  p.end();
  ASSERT_TRUE(NodrelTest::SaveScreenshot(sheet, "nodrel_menu_all_themes.png"));
}

}  // namespace

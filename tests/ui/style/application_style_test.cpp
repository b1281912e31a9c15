// The program's style draws every scroll bar's thumb apart from its groove, whatever colours the
// window gives the bar: the scheme's own, or a list's that brings its own button and mid colours.
#include "ui/style/ApplicationStyle.h"

#include "tests/support/Screenshots.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include <memory>

namespace {

struct TBarColors {
  const char* Name;
  QColor Button, Mid;
  bool Dark;
};

// The grey a few pixels inside the near and far ends of the bar's track, along its middle line.
struct TTrackEnds {
  int Near, Far;
};

TTrackEnds GreyAtTrackEnds(QScrollBar& bar)
{
  const QImage shot = bar.grab().toImage();
  const bool horizontal = bar.orientation() == Qt::Horizontal;
  const int length = horizontal ? shot.width() : shot.height();
  const int across = (horizontal ? shot.height() : shot.width()) / 2;
  const int button = horizontal ? shot.height() : shot.width();
  const auto grey = [&](int along) {
    return qGray(horizontal ? shot.pixel(along, across) : shot.pixel(across, along));
  };
  return {grey(button + 5), grey(length - button - 6)};
}

TEST(ApplicationStyle, TheThumbIsDarkerThanItsGrooveOnLightBarsAndLighterOnDarkOnes)
{
  auto style = std::make_unique<TTVCBApplicationStyle>();
  const TBarColors cases[] = {
      {"light scheme", QColor(0xFF, 0xFF, 0xFF), QColor(0xCE, 0xCE, 0xCE), false},
      {"dark scheme", QColor(0x23, 0x23, 0x23), QColor(0x66, 0x66, 0x66), true},
      // Lists that colour their own bars, with a mid colour on the wrong side of the button's
      // or too close to it: the thumb takes a shade of the groove instead.
      {"dark list, darker mid", QColor(0x3A, 0x3A, 0x3A), QColor(0x2A, 0x2A, 0x2A), true},
      {"light list, lighter mid", QColor(0xE6, 0xE6, 0xE6), QColor(0xF5, 0xF5, 0xF5), false},
      {"light list, mid as the button", QColor(0xF0, 0xF0, 0xF0), QColor(0xF0, 0xF0, 0xF0), false},
      {"black bar", QColor(0, 0, 0), QColor(0, 0, 0), true},
  };
  for (const TBarColors& c : cases) {
    for (const Qt::Orientation o : {Qt::Vertical, Qt::Horizontal}) {
      SCOPED_TRACE(testing::Message() << c.Name << (o == Qt::Vertical ? ", vertical" : ", horizontal"));
      QScrollBar bar(o);
      bar.setStyle(style.get());
      QPalette palette = bar.palette();
      palette.setColor(QPalette::Button, c.Button);
      palette.setColor(QPalette::Mid, c.Mid);
      palette.setColor(QPalette::Window, c.Button);
      bar.setPalette(palette);
      bar.resize(o == Qt::Vertical ? QSize(14, 300) : QSize(300, 14));
      bar.setRange(0, 1000);
      bar.setPageStep(200);
      for (const bool atEnd : {false, true}) {
        bar.setValue(atEnd ? bar.maximum() : bar.minimum());
        const TTrackEnds ends = GreyAtTrackEnds(bar);
        NodrelTest::SaveScreenshot(bar.grab(), QStringLiteral("application-style/%1-%2-%3.png")
                                                   .arg(QString::fromLatin1(c.Name))
                                                   .arg(o == Qt::Vertical ? "v" : "h")
                                                   .arg(atEnd ? "end" : "start"));
        const int thumb = atEnd ? ends.Far : ends.Near;
        const int groove = atEnd ? ends.Near : ends.Far;
        if (c.Dark)
          EXPECT_GT(thumb, groove + 20) << (atEnd ? "at the end" : "at the start") << ": thumb " << thumb;
        else
          EXPECT_LT(thumb, groove - 20) << (atEnd ? "at the end" : "at the start") << ": thumb " << thumb;
      }
    }
  }
}

// Held or under the pointer, the thumb goes further from the groove than at rest.
TEST(ApplicationStyle, AHotThumbStandsFurtherOut)
{
  for (const auto& [button, mid] : {std::pair{QColor(0xFF, 0xFF, 0xFF), QColor(0xCE, 0xCE, 0xCE)},
                                    std::pair{QColor(0x23, 0x23, 0x23), QColor(0x66, 0x66, 0x66)}}) {
    QPalette palette;
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::Mid, mid);
    const int groove = qGray(button.rgb());
    const int rest = qGray(ScrollBarThumbColor(palette, false).rgb());
    const int hot = qGray(ScrollBarThumbColor(palette, true).rgb());
    EXPECT_GT(std::abs(hot - groove), std::abs(rest - groove)) << button.name().toStdString();
  }
}

}  // namespace

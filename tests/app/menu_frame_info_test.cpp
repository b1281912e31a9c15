// The Info page: the project's properties, with the dates written whole.

#include "tests/app/MenuFrameFixture.h"

#include "tests/support/Screenshots.h"

#include <QFontMetrics>

namespace {

// The dates on the Info page are shown whole at the size the program opens with, in every
// language and for the longest weekdays and months; on a wide window the columns stay where
// they always were, the values ending in the middle.
TEST_F(MenuFrameTest, InfoPageShowsTheLongDatesWhole)
{
  const QTime time(22, 28, 38);
  const QDate dates[] = {QDate(2026, 10, 26), QDate(2026, 9, 30), QDate(2026, 9, 24)};
  Editor.Project()->Author = "Ala";
  Editor.Project()->Description = "Sums and averages of the numbers a user types, with a table of the results.";
  for (const char* language : {"Polski", "English", "Deutsch"}) {
    Settings.SetLanguage(QString::fromLatin1(language));
    for (const QDate& date : dates) {
      Editor.Project()->DateCreated = QDateTime(date, time);
      Editor.Project()->DateModified = QDateTime(date.addDays(1), time);
      for (const QSize size : {QSize(800, 500), QSize(1400, 700)}) {
        Window.resize(size);
        TMenuFrame* frame = Open();
        ASSERT_NE(frame, nullptr);
        QCoreApplication::processEvents();
        const TMenuFrame::TInfoList list = frame->InfoList();
        const QFontMetrics metrics(list.Regular);
        for (std::size_t i = 0; i < list.Values.size(); ++i) {
          // Every line whole within its box, and nothing of the value left out.
          const QStringList lines = list.Shown[i].split(QLatin1Char('\n'));
          for (const QString& line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), list.ValueBoxes[i].width())
                << language << " " << size.width() << ": " << line.toStdString();
          EXPECT_LE(lines.size() * metrics.lineSpacing(), list.ValueBoxes[i].height()) << language;
          EXPECT_EQ(lines.join(QLatin1Char(' ')), list.Values[i]) << language;
        }
        const QWidget* panel = frame->findChild<QWidget*>(QStringLiteral("pnlInfoList"));
        ASSERT_NE(panel, nullptr);
        EXPECT_GE(list.DescriptionBox.width(), panel->width() / 3) << language;
        EXPECT_GE(list.DescriptionLabelBox.width(), QFontMetrics(list.Bold).horizontalAdvance(list.DescriptionLabel))
            << language;
        if (size.width() > 1000) {
          EXPECT_FALSE(list.Wrapped) << language;
          EXPECT_NEAR(list.ValueBoxes[1].right() + 1, panel->width() / 2.0, 0.5) << language;
          EXPECT_EQ(panel->height(), 90) << language;
        }
        if (date == dates[0])
          EXPECT_TRUE(NodrelTest::SaveScreenshot(
              frame->grab(), QStringLiteral("filemenu/info_%1_%2.png").arg(language).arg(size.width())));
        CloseMenuFrame(Current);
        FinishClosing(frame);
      }
    }
  }
}

}  // namespace

// The Info page writes dates with the long time of each pack's locale, without the zone name
// that would crowd them out of their column; quoted text in a format stays.
TEST(InfoDates, LongTimeKeepsHoursMinutesSecondsWithoutTheZone)
{
  const QTime time(10, 29, 37);
  for (const char* name : {"pl_PL", "en_US", "de_DE"}) {
    const QLocale locale{QString::fromLatin1(name)};
    const QString text = locale.toString(time, LongTimeWithoutZone(locale));
    EXPECT_TRUE(text.contains(QStringLiteral("29:37"))) << name << " " << text.toStdString();
    EXPECT_FALSE(text.contains(locale.toString(QDateTime(QDate(2026, 12, 14), time), QStringLiteral("t"))))
        << name << " " << text.toStdString();
    EXPECT_EQ(text, text.trimmed()) << name;
  }
  QLocale c = QLocale::c();
  EXPECT_FALSE(LongTimeWithoutZone(c).contains(QLatin1Char('t')));
}

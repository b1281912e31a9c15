// The one-line questions of the program open wide enough for the window manager to show their
// whole title, with the program's name after it, in every language.

#include "app/LanguagePack.h"
#include "windows/InputQuery.h"

#include <QApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(InputQuery, TitleFitsInEveryLanguage)
{
  const QString savedName = QGuiApplication::applicationDisplayName();
  QGuiApplication::setApplicationDisplayName(QStringLiteral("Nodrel"));
  QFont bold = QApplication::font();
  bold.setBold(true);
  const QFontMetrics fm(bold);
  // Add Function, Add Data, Expression Value Check, Edit Element, Edit Return Value.
  const int titles[] = {306, 308, 310, 314, 315};
  TNDLanguagePacks packs;
  for (std::size_t p = 0; p < packs.Count(); ++p) {
    const TNDLanguagePack& pack = packs.Item(p);
    for (const int id : titles) {
      const QString caption = pack.GetText(static_cast<std::uint64_t>(id));
      int shownWidth = 0;
      QString shownTitle;
      // Looks at the open question, then cancels it.
      QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
          shownWidth = dialog->width();
          shownTitle = dialog->windowTitle();
          dialog->reject();
        }
      });
      const std::optional<QString> answer = InputQuery(nullptr, caption, QStringLiteral("?"), QString());
      EXPECT_FALSE(answer.has_value());
      EXPECT_EQ(shownTitle, caption);
      // The title with the program's name, beside the frame's icon and three buttons.
      const int needed = fm.horizontalAdvance(caption + QStringLiteral(" \u2014 Nodrel")) + 4 * 24;
      EXPECT_GE(shownWidth, needed) << pack.Name.toStdString() << ": " << caption.toStdString();
    }
  }
  QGuiApplication::setApplicationDisplayName(savedName);
}

}  // namespace

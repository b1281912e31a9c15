#pragma once

#include "app/menuframe/MenuPage.h"
#include "ui/menus/ImageList.h"

#include <QStringList>

#include <functional>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class TTemplateCards;

// The New Project page: a rounded search box over the template cards. Clicking a card replaces
// the project, after the save question, with a new one built from that template.
class TMenuNewProjectPage : public TMenuPage {
public:
  TMenuNewProjectPage(const TNDMenuFrameHost& host, QWidget* parent);

  // Clears the search.
  void Refresh() override;
  // Also refills the list with the current language's template names.
  void ApplyLanguage(const TNDLanguagePack& texts) override;
  void ApplyColors(const TTVCBPalette& scheme) override;

  QLineEdit* FilterEdit() const { return TemplateFilter; }
  QListWidget* TemplateList() const { return ListView1; }
  QWidget* SearchPanel() const { return pnlNewSearch; }
  const TtvImageList& Thumbnails() const { return ImageListFakeNew; }

  // Creates the project of the selected card; nothing without a selection.
  void ListView1Click();
  // The template a caption stands for.
  static int TemplateIndexOf(const QString& caption);

  // A template replaced the project: the frame closes the menu.
  std::function<void()> OnProjectCreated;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void FillTemplateList();
  void TemplateFilterChange(const QString& text);
  void pnlNewSearchPaint(QWidget* panel);
  void pgNewResize();
  bool MayReplaceProject();
  void BuildSelectedTemplate(int index);

  QWidget* pnlNewSearch = nullptr;
  QLineEdit* TemplateFilter = nullptr;
  QListWidget* ListView1 = nullptr;
  TTemplateCards* FCards = nullptr;
  TtvImageList ImageListFakeNew;
  // The complete set the filter chooses from, taken when the list was filled.
  QStringList FFilterItems;
};

#pragma once

#include "app/menuframe/MenuPage.h"

class QLineEdit;
class QListWidget;

// The New Project page: a search field over the list of templates.
class TMenuNewProjectPage : public TMenuPage {
public:
  TMenuNewProjectPage(const TNDMenuFrameHost& host, QWidget* parent);

  // Clears the search.
  void Refresh() override;
  void ApplyLanguage(const TNDLanguagePack& texts) override;
  void ApplyColors(const TTVCBPalette& scheme) override;

  QLineEdit* FilterEdit() const { return TemplateFilter; }
  QListWidget* TemplateList() const { return ListView1; }

private:
  QLineEdit* TemplateFilter = nullptr;
  QListWidget* ListView1 = nullptr;
};

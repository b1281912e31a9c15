#pragma once

#include "app/menuframe/MenuPage.h"

#include <functional>

class QLabel;
class QListWidget;

// The Home page: a row to start a new project, and the recent projects to open one.
class TMenuHomePage : public TMenuPage {
public:
  TMenuHomePage(const TNDMenuFrameHost& host, QWidget* parent);

  // Fills the recent list from the settings, nothing selected.
  void Refresh() override;
  void ApplyLanguage(const TNDLanguagePack& texts) override;
  void ApplyColors(const TTVCBPalette& scheme) override;

  QListWidget* RecentList() const { return lstRecent; }
  TTVCBButton* NewBlankButton() const { return FNewBlankButton; }
  TTVCBButton* MoreTemplatesButton() const { return FMoreTemplatesButton; }

  // The More Templates button asks the frame for the New Project page.
  std::function<void()> OnMoreTemplates;
  // A recent project was opened: the frame closes.
  std::function<void()> OnProjectOpened;

private:
  void BuildNewProjectRow();
  void RecentClicked();

  QWidget* pnlHomeNew = nullptr;
  QLabel* lbTitleRecent = nullptr;
  QListWidget* lstRecent = nullptr;
  TTVCBButton* FNewBlankButton = nullptr;
  TTVCBButton* FMoreTemplatesButton = nullptr;
};

#include "app/menuframe/NewProjectPage.h"

#include "app/LanguagePack.h"
#include "app/WindowAppearance.h"
#include "ui/theme/Shading.h"

#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

TMenuNewProjectPage::TMenuNewProjectPage(const TNDMenuFrameHost& host, QWidget* parent)
    : TMenuPage("pgNew", host, parent)
{
  auto* newLayout = new QVBoxLayout(this);
  newLayout->setContentsMargins(20, 10, 20, 10);
  TemplateFilter = new QLineEdit(this);
  TemplateFilter->setObjectName(QStringLiteral("TemplateFilter"));
  TemplateFilter->setClearButtonEnabled(true);
  newLayout->addWidget(TemplateFilter);
  ListView1 = new QListWidget(this);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setFrameShape(QFrame::NoFrame);
  ListView1->setViewMode(QListView::IconMode);
  newLayout->addWidget(ListView1, 1);
}

void TMenuNewProjectPage::Refresh() { TemplateFilter->clear(); }

void TMenuNewProjectPage::ApplyLanguage(const TNDLanguagePack& texts)
{
  TemplateFilter->setPlaceholderText(texts.GetText(2033));
}

void TMenuNewProjectPage::ApplyColors(const TTVCBPalette& scheme)
{
  const bool dark = IsDarkPalette(scheme);
  SetMenuFontColor(ListView1, scheme.TextColor);
  SetMenuBackground(ListView1, scheme.DialogColor);
  SetMenuFontColor(TemplateFilter, scheme.TextColor);
  QPalette filterPalette = TemplateFilter->palette();
  filterPalette.setColor(QPalette::PlaceholderText, QColor(0x99, 0x99, 0x99));
  TemplateFilter->setPalette(filterPalette);
  SetMenuBackground(TemplateFilter, dark ? Lighten(scheme.DialogColor, 0.1) : 0xFFFFFFu);
  SetControlDarkMode(ListView1, dark);
}

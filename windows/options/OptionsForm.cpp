#include "windows/options/OptionsForm.h"
#include "windows/options/OptionsMetrics.h"

#include "ui/buttons/ApplyTheme.h"
#include "ui/buttons/Button.h"
#include "ui/dialogs/DialogService.h"
#include "ui/dialogs/WindowPlacement.h"
#include "ui/menus/PopupMenu.h"
#include "ui/theme/ButtonStyle.h"
#include "ui/theme/Dpi.h"
#include "ui/toggle/Switch.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Lengths of the window at 96 DPI, rounded to the screen as rint does (halves to even).
using OptionsMetrics::S;

// The room left and right of the scroll box, and above and below it.
constexpr int ScrollBoxSpacing = 10;
constexpr int ScrollBoxSpacingV = 5;

QWidget* NewPanel(const char* name, QWidget* parent)
{
  auto* w = new QWidget(parent);
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

// The language and export-colour buttons: a glyph, the action's caption and a drop-down arrow.
TTVCBButton* NewDropDownButton(const char* name, QWidget* parent, QAction* action)
{
  auto* button = new TTVCBButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->GlyphSize = QPoint(24, 24);
  button->SetDropDownArrow(true);
  button->SetAction(action);
  return button;
}

QLabel* NewLabel(const char* name, QWidget* parent, bool heading = false)
{
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  if (heading) {
    QFont f = label->font();
    f.setPixelSize(16);
    f.setBold(true);
    label->setFont(f);
  }
  return label;
}

// The language of each pop-up entry: settings name and fixed caption, the same in every language.
struct TLanguageEntry {
  const char* Name;
  const char* Caption;
};
constexpr TLanguageEntry Languages[] = {
    {"Polski", "Polski (Polska)"}, {"English", "English (US)"}, {"Deutsch", "Deutsch (Deutschland)"}};

// A switch with 5 px around it and 10 px above.
void AddSwitch(QVBoxLayout* column, QWidget* sw)
{
  column->addSpacing(10);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(5, 0, 5, 5);
  // Never squeezed below its caption: the page is as wide as the switch and its longer text.
  sw->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  row->addWidget(sw);
  row->addStretch(1);
  column->addLayout(row);
}

}  // namespace

TfrmOptions::TfrmOptions(TOptionsHost host, QWidget* parent) : QDialog(parent), FHost(std::move(host))
{
  setObjectName(QStringLiteral("frmOptions"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  setMinimumSize(700, 450);
  resize(800, 500);
  setAutoFillBackground(true);
  CreateActions();
  CreatePages();
  CreateCategoryButtons();
  ApplyLanguage();
}

TfrmOptions::~TfrmOptions() = default;

QString TfrmOptions::Text(std::uint64_t id) const { return FHost.Text ? FHost.Text(id) : QString::number(id); }

TTVCBPalette TfrmOptions::Scheme() const { return FHost.ColorScheme ? FHost.ColorScheme() : LightPalette(); }

TColor TfrmOptions::Accent() const { return FHost.AccentColor ? FHost.AccentColor() : TColor{0x0083FFu}; }

// ---- construction -------------------------------------------------------------------------------

void TfrmOptions::CreateActions()
{
  const auto make = [this](const char* name, std::function<void()> run) {
    auto* a = new QAction(this);
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
    return a;
  };
  acExportColor = make("acExportColor", [this] { acExportColorExecute(); });
  acMenuAnimation = make("acMenuAnimation", [this] {
    if (FHost.SetMenuAnimation) FHost.SetMenuAnimation(tvxUWPSwitch2->Checked());
  });
  acMenuAnimation->setCheckable(true);
  acMenuAnimation->setChecked(true);
  acLang = make("acLang", [this] { acLangExecute(); });
  QAction** langActions[] = {&acLangPL, &acLangEN, &acLangDE};
  const char* langNames[] = {"acLangPL", "acLangEN", "acLangDE"};
  for (int i = 0; i < 3; ++i) {
    const QString language = QString::fromLatin1(Languages[i].Name);
    *langActions[i] = make(langNames[i], [this, language] {
      // The settings ignore the language already in use.
      if (FHost.SetLanguage) FHost.SetLanguage(language);
      UpdateLanguageActions();
    });
    (*langActions[i])->setText(QString::fromUtf8(Languages[i].Caption));
    (*langActions[i])->setCheckable(true);
  }
}

void TfrmOptions::CreatePages()
{
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  pnlTop = NewPanel("pnlTop", this);
  pnlTop->setFixedHeight(66);
  QFont topFont = pnlTop->font();
  topFont.setPixelSize(24);
  pnlTop->setFont(topFont);
  pnlTop->installEventFilter(this);
  root->addWidget(pnlTop);

  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(0);
  root->addLayout(body, 1);
  pnlLeft = NewPanel("pnlLeft", this);
  pnlLeft->setFixedWidth(250);
  auto* left = new QVBoxLayout(pnlLeft);
  left->setContentsMargins(5, 5, 5, 5);
  left->setSpacing(1);
  left->addStretch(1);
  body->addWidget(pnlLeft);

  auto* scrollColumn = new QVBoxLayout;
  scrollColumn->setContentsMargins(ScrollBoxSpacing, ScrollBoxSpacingV, ScrollBoxSpacing, ScrollBoxSpacingV);
  body->addLayout(scrollColumn, 1);
  sbMain = new QScrollArea(this);
  sbMain->setObjectName(QStringLiteral("sbMain"));
  sbMain->setFrameShape(QFrame::NoFrame);
  sbMain->setWidgetResizable(true);
  sbMain->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QFont pageFont = sbMain->font();
  pageFont.setPixelSize(13);
  sbMain->setFont(pageFont);
  scrollColumn->addWidget(sbMain);

  FPagesCanvas = NewPanel("sbMainCanvas", sbMain);
  FPagesCanvas->installEventFilter(this);
  auto* canvas = new QVBoxLayout(FPagesCanvas);
  canvas->setContentsMargins(10, 10, 10, 10);
  ntOptPages = new QStackedWidget(FPagesCanvas);
  ntOptPages->setObjectName(QStringLiteral("ntOptPages"));
  ntOptPages->setAutoFillBackground(true);
  canvas->addWidget(ntOptPages);
  canvas->addStretch(1);
  sbMain->setWidget(FPagesCanvas);

  ntOptPages->addWidget(CreateGeneralPage());
  ntOptPages->addWidget(CreateEditorPage());
  ntOptPages->addWidget(NewPanel("pgDebug", ntOptPages));
  ntOptPages->addWidget(NewPanel("pgOther", ntOptPages));
  ntOptPages->addWidget(CreateAboutPage());
}

QWidget* TfrmOptions::CreateGeneralPage()
{
  QWidget* page = NewPanel("pgGeneral", nullptr);
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(10, 10, 10, 10);
  Label11 = NewLabel("Label11", page, true);
  v->addWidget(Label11);
  tvxUWPSwitch1 = new TtvxUWPSwitch(page);
  tvxUWPSwitch1->setObjectName(QStringLiteral("tvxUWPSwitch1"));
  tvxUWPSwitch1->SetShowCaption(true);
  tvxUWPSwitch1->OnClick = [this](TtvCustomSwitch&) { tvxUWPSwitch1Click(); };
  AddSwitch(v, tvxUWPSwitch1);
  Label15 = NewLabel("Label15", page, true);
  v->addWidget(Label15);
  pnlLang = NewPanel("pnlLang", page);
  auto* lang = new QHBoxLayout(pnlLang);
  lang->setContentsMargins(0, 5, 0, 5);
  FLangButton = NewDropDownButton("FLangButton", pnlLang, acLang);
  lang->addWidget(FLangButton);
  lang->addStretch(1);
  v->addWidget(pnlLang);
  v->addStretch(1);

  FLangMenu = new TtvPopupMenu(this);
  FLangMenu->setObjectName(QStringLiteral("FLangMenu"));
  FLangMenu->SetTheme(mstOffice21Light);
  for (QAction* a : {acLangPL, acLangEN, acLangDE}) {
    TtvBaseMenuItem* item = FLangMenu->Items().Add();
    item->SetBaseType(mitButton);
    item->SetAction(a);
    item->SetCaption(a->text());
    item->SetHeight(32);
  }
  return page;
}

QWidget* TfrmOptions::CreateEditorPage()
{
  QWidget* page = NewPanel("pgEditor", nullptr);
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(10, 10, 10, 10);
  Label12 = NewLabel("Label12", page, true);
  v->addWidget(Label12);
  Label13 = NewLabel("Label13", page);
  Label13->setWordWrap(true);
  v->addWidget(Label13);
  pnlExportColor = NewPanel("pnlExportColor", page);
  auto* row = new QHBoxLayout(pnlExportColor);
  row->setContentsMargins(0, 5, 0, 5);
  FExportColorButton = NewDropDownButton("FExportColorButton", pnlExportColor, acExportColor);
  FExportColorButton->OnDrawGlyph = [this](TTVCBButton& b, QPainter& p, const QRect& r) {
    DrawExportColorSwatch(b, p, r);
  };
  row->addWidget(FExportColorButton);
  row->addStretch(1);
  v->addWidget(pnlExportColor);
  Label14 = NewLabel("Label14", page, true);
  v->addWidget(Label14);
  tvxUWPSwitch2 = new TtvxUWPSwitch(page);
  tvxUWPSwitch2->setObjectName(QStringLiteral("tvxUWPSwitch2"));
  tvxUWPSwitch2->SetShowCaption(true);
  tvxUWPSwitch2->SetAction(acMenuAnimation);
  AddSwitch(v, tvxUWPSwitch2);
  v->addStretch(1);
  return page;
}

void TfrmOptions::CreateCategoryButtons()
{
  for (int i = 0; i < 5; ++i)
    AddCategoryButton(i);
  // The interpreter and "other" pages are empty: their buttons stay hidden.
  FCategoryButtons[2]->setVisible(false);
  FCategoryButtons[3]->setVisible(false);
  FSelectedCategory = FCategoryButtons[0];
}

void TfrmOptions::AddCategoryButton(int index)
{
  auto* b = new TTVCBButton(pnlLeft);
  b->setObjectName(QStringLiteral("CategoryButton%1").arg(index));
  b->setProperty("Tag", index);
  b->SetStyle(ButtonStyleFromColor(Scheme().DialogColor));
  QFont f = b->font();
  f.setPixelSize(14);
  b->setFont(f);
  b->SetTextDirection(TTVCBButton::tdLeft);
  // The buttons fill the column's width, so a marked button's chevron never cuts its caption.
  b->SetAutoSize(false);
  b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  b->SetPadding(MakePadding(10, 15, 10, 15));
  b->SetArrowRight(true);
  b->GlyphSize = QPoint(0, 15);
  b->OnDrawGlyph = [this](TTVCBButton& button, QPainter& p, const QRect& r) { DrawCategoryMarker(button, p, r); };
  b->OnClick = [this](TTVCBButton& button) { CategoryButtonClick(&button); };
  auto* column = static_cast<QVBoxLayout*>(pnlLeft->layout());
  column->insertWidget(index, b);
  FCategoryButtons[static_cast<std::size_t>(index)] = b;
}

// ---- categories and pages -----------------------------------------------------------------------

int TfrmOptions::CurrentPage() const { return ntOptPages->currentIndex(); }

void TfrmOptions::CategoryButtonClick(TTVCBButton* button)
{
  if (button == nullptr) return;
  const int page = button->property("Tag").toInt();
  ntOptPages->setCurrentIndex(page);
  FSelectedCategory = button;
  FitPagesToCurrent();
  pnlTop->update();
  for (TTVCBButton* b : FCategoryButtons) {
    const bool marked = b->property("Tag").toInt() == page;
    b->SetDimmed(marked);
    b->SetDropDownArrow(marked);
  }
  switch (page) {
    case pgGeneral: pgGeneralBeforeShow(); break;
    case pgEditor: pgEditorBeforeShow(); break;
    case pgAbout: pgAboutBeforeShow(); break;
    default: break;
  }
}

void TfrmOptions::FitPagesToCurrent()
{
  // The notebook takes the height of the page it shows, not of its tallest page.
  for (int i = 0; i < ntOptPages->count(); ++i) {
    const bool current = i == ntOptPages->currentIndex();
    ntOptPages->widget(i)->setSizePolicy(current ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                                         current ? QSizePolicy::Preferred : QSizePolicy::Ignored);
  }
  ntOptPages->updateGeometry();
  // Laid out at once, so the page never shows for a moment at the previous page's size.
  FPagesCanvas->layout()->invalidate();
  FPagesCanvas->layout()->activate();
  FPagesCanvas->update();
}

void TfrmOptions::pgGeneralBeforeShow()
{
  // Turning the switch on for a dark scheme applies the dark scheme once more: nothing changes.
  tvxUWPSwitch1->SetChecked(IsDarkPalette(Scheme()));
}

void TfrmOptions::pgEditorBeforeShow()
{
  // Through the action: the switch follows it without running it.
  acMenuAnimation->setChecked(FHost.MenuAnimation ? FHost.MenuAnimation() : true);
  FExportColorButton->update();
}

void TfrmOptions::tvxUWPSwitch1Click()
{
  if (FHost.ApplyColorMode) FHost.ApplyColorMode(!tvxUWPSwitch1->Checked());
}

void TfrmOptions::acExportColorExecute()
{
  const TColor current = FHost.ExportColor ? FHost.ExportColor() : TColor{0xFFFFFFu};
  TNDDialogService& dialogs = FHost.Dialogs ? FHost.Dialogs() : DialogService();
  const std::optional<QColor> chosen = dialogs.ColorQuery(this, ColorToQColor(current), {});
  // Cancel is no colour: an invalid answer must never be stored as black.
  if (!chosen || !chosen->isValid()) return;
  if (FHost.SetExportColor) FHost.SetExportColor(QColorToColor(*chosen));
  FExportColorButton->update();
}

void TfrmOptions::DrawExportColorSwatch(TTVCBButton& button, QPainter& p, const QRect& r)
{
  const TColor color = FHost.ExportColor ? FHost.ExportColor() : TColor{0xFFFFFFu};
  p.fillRect(r, ColorToQColor(color));
  p.setPen(QPen(ColorToQColor(button.Style().Normal.Border), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));
}

void TfrmOptions::UpdateLanguageActions()
{
  const QString current = FHost.Language ? FHost.Language() : QString();
  QAction* actions[] = {acLangPL, acLangEN, acLangDE};
  for (int i = 0; i < 3; ++i)
    actions[i]->setChecked(current == QLatin1String(Languages[i].Name));
}

int TfrmOptions::LangMenuIndex(const QAction* action) const
{
  for (int i = 0; i < FLangMenu->Items().Count(); ++i)
    if (FLangMenu->Items().GetItem(i)->Action() == action) return i;
  return -1;
}

void TfrmOptions::acLangExecute()
{
  UpdateLanguageActions();
  for (QAction* a : {acLangPL, acLangEN, acLangDE})
    FLangMenu->Items().GetItem(LangMenuIndex(a))->SetDefault(a->isChecked());
  const QPoint at = FLangButton->mapToGlobal(QPoint(0, FLangButton->height()));
  FLangMenu->Popup(at.x(), at.y());
}

void TfrmOptions::DrawCategoryMarker(TTVCBButton& button, QPainter& p, const QRect& r)
{
  if (!button.Dimmed()) return;
  const double s = ScaleF(1.0);
  const QRectF bar(r.left() - button.Padding().Left * s, r.top() - 3 * s, 4 * s, r.height() + 6 * s);
  QPainterPath path;
  path.addRoundedRect(bar, 5 * s / 2, 5 * s / 2);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillPath(path, ColorToQColor(Accent()));
}

// ---- showing, sizes, painting -------------------------------------------------------------------

void TfrmOptions::showEvent(QShowEvent* event)
{
  // Restored from the task bar the window comes back as it was left: that is no new opening.
  if (event->spontaneous()) {
    QDialog::showEvent(event);
    return;
  }
  CentreOnOwner(*this);
  // Every opening starts afresh, the focus too: a page's button focused when the window closed
  // would keep its outline on a page no longer shown.
  if (QWidget* focused = focusWidget()) focused->clearFocus();
  ApplyColorMode();
  ApplyLanguage();
  // Every opening starts on General, whatever page was shown before.
  CategoryButtonClick(FCategoryButtons[0]);
  pgGeneralBeforeShow();
  QDialog::showEvent(event);
}

void TfrmOptions::resizeEvent(QResizeEvent* event)
{
  QDialog::resizeEvent(event);
  LimitPageWidth();
}

void TfrmOptions::changeEvent(QEvent* event)
{
  QDialog::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) LimitPageWidth();
}

void TfrmOptions::FitCategoryColumn()
{
  // The column widens to the longest page name of the language, marked (chevron shown), so no
  // name is ever cut; the font stays as it is.
  int widest = 0;
  for (TTVCBButton* b : FCategoryButtons)
    if (!b->isHidden()) widest = std::max(widest, b->PreferredSize(true).width());
  const QMargins m = pnlLeft->layout()->contentsMargins();
  const int column = std::max(250, widest + m.left() + m.right());
  const int grown = column - pnlLeft->minimumWidth();
  if (grown != 0) pnlLeft->setFixedWidth(column);
  // The window grows with its column, so the pages and the header keep the room they have in
  // every language; and it is never so narrow that the header or a page's text is cut.
  const int least = std::max({700 + column - 250, HeaderWidth(column), PagesWidth(column)});
  const int target = std::max(width() + grown, least);
  setMinimumWidth(least);
  if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) && target != width()) resize(target, height());
}

TfrmOptions::THeaderPlaces TfrmOptions::HeaderPlaces(int column, const QString& caption) const
{
  // "Settings", a chevron, the page's name: each in a box of its own, the first one a little
  // wider than its text.
  const QFontMetrics fm(pnlTop->font());
  const int h = pnlTop->height();
  THeaderPlaces places;
  places.Settings = QRect(column + S(10), 0, fm.horizontalAdvance(Text(100)) + S(20), h);
  places.Chevron = QRect(places.Settings.right() + 1, 0, S(20), h);
  places.Caption = QRect(places.Chevron.right() + 1, 0, fm.horizontalAdvance(caption), h);
  return places;
}

int TfrmOptions::HeaderWidth(int column) const
{
  // The longest page name ends as far from the right edge as "Settings" starts from the column.
  int right = 0;
  for (TTVCBButton* b : FCategoryButtons)
    if (!b->isHidden()) right = std::max(right, HeaderPlaces(column, b->Caption()).Caption.right() + 1);
  return right + S(10);
}

int TfrmOptions::PagesWidth(int column) const
{
  // Every page is as wide as its widest line of text that does not wrap: a heading, a switch
  // with its longer caption, a button. A page taller than the scroll box of the lowest window
  // also gives room to the scroll bar.
  const QMargins canvas = FPagesCanvas->layout()->contentsMargins();
  const int frames = 2 * sbMain->frameWidth();
  const int room = minimumHeight() - pnlTop->height() - 2 * ScrollBoxSpacingV - frames - canvas.top() - canvas.bottom();
  const int bar = sbMain->verticalScrollBar()->sizeHint().width();
  int widest = 0;
  for (TTVCBButton* b : FCategoryButtons) {
    if (b->isHidden()) continue;
    QWidget* page = ntOptPages->widget(b->property("Tag").toInt());
    // A new language's texts leave the rows' own layouts with the old sizes until they are laid
    // out again; a hidden page is not, so it is done here.
    page->layout()->invalidate();
    page->layout()->activate();
    const int w = page->minimumSizeHint().width();
    const int h = std::max({page->hasHeightForWidth() ? page->heightForWidth(w) : 0, page->sizeHint().height(),
                            page->minimumSizeHint().height()});
    widest = std::max(widest, w + (h > room ? bar : 0));
  }
  return column + 2 * ScrollBoxSpacing + frames + canvas.left() + canvas.right() + widest;
}

void TfrmOptions::LimitPageWidth()
{
  // The long explanation wraps at the scroll box's width.
  ntOptPages->widget(pgEditor)->setMaximumWidth(std::max(0, sbMain->width() - S(15)));
  sbMain->update();
}

bool TfrmOptions::eventFilter(QObject* watched, QEvent* event)
{
  const bool painted = watched == pnlTop || watched == FPagesCanvas || watched == Panel1 || watched == Panel2;
  if (event->type() == QEvent::Paint && painted) {
    auto* w = static_cast<QWidget*>(watched);
    QPainter p(w);
    p.setRenderHint(QPainter::Antialiasing);
    if (w == pnlTop)
      pnlTopPaint(p);
    else if (w == FPagesCanvas)
      sbMainPaint(p);
    else if (w == Panel1)
      Panel1Paint(p);
    else if (w == Panel2)
      Panel2Paint(p);
    return true;
  }
  if (event->type() == QEvent::MouseButtonRelease && watched == lbMadeIn) {
    if (FHost.OpenUrl) FHost.OpenUrl(QUrl(ToolkitAddress()));
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmOptions::pnlTopPaint(QPainter& p)
{
  const QColor font = ColorToQColor(FCategoryButtons[0]->FontColor());
  p.setFont(pnlTop->font());
  const int h = pnlTop->height();
  const QString caption = FSelectedCategory != nullptr ? FSelectedCategory->Caption() : QString();
  const THeaderPlaces places = HeaderPlaces(pnlLeft->width(), caption);

  QColor faint = font;
  faint.setAlphaF(0.6);
  p.setPen(faint);
  p.drawText(places.Settings, Qt::AlignLeft | Qt::AlignVCenter, Text(100));

  const double r = S(5);
  const double cx = places.Chevron.left() + places.Chevron.width() / 2.0;
  const double cy = h / 2.0;
  QPolygonF chevron;
  chevron << QPointF(cx - r / 3, cy - r) << QPointF(cx + r - r / 3, cy) << QPointF(cx - r / 3, cy + r);
  p.setPen(QPen(ColorToQColor(Accent()), 2.4 * ScaleF(1.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(chevron);

  p.setPen(font);
  p.drawText(QRect(places.Caption.left(), 0, std::max(0, pnlTop->width() - places.Caption.left()), h),
             Qt::AlignLeft | Qt::AlignVCenter, caption);
}

void TfrmOptions::sbMainPaint(QPainter& p)
{
  const QRect pages = ntOptPages->geometry().adjusted(-S(10), -S(10), S(10), S(10));
  QPainterPath path;
  path.addRoundedRect(QRectF(pages), ScaleF(10), ScaleF(10));
  p.fillPath(path, ColorToQColor(Scheme().PaneColor));
}

// ---- colours and texts --------------------------------------------------------------------------

void TfrmOptions::ApplyColorMode()
{
  const TTVCBPalette s = Scheme();
  const bool dark = IsDarkPalette(s);
  const TColor accent = Accent();

  QPalette window = palette();
  window.setColor(QPalette::Window, ColorToQColor(s.DialogColor));
  window.setColor(QPalette::WindowText, ColorToQColor(s.TextColor));
  window.setColor(QPalette::Text, ColorToQColor(s.TextColor));
  window.setColor(QPalette::Base, ColorToQColor(s.DialogColor));
  setPalette(window);
  QPalette pages = ntOptPages->palette();
  pages.setColor(QPalette::Window, ColorToQColor(s.PaneColor));
  ntOptPages->setPalette(pages);
  QPalette scroll = sbMain->palette();
  scroll.setColor(QPalette::Window, ColorToQColor(s.DialogColor));
  sbMain->setPalette(scroll);
  sbMain->viewport()->setAutoFillBackground(false);

  TTVCBButtonStyle category = ButtonStyleFromColor(s.DialogColor);
  category.Radius = 10;
  FCategoryButtons[0]->SetStyle(category);
  FCategoryButtons[0]->SetFontColor(s.TextColor);
  FCategoryButtons[0]->ApplyStyleToSiblings();

  ApplyThemeToControls(s, ntOptPages);
  for (TtvxUWPSwitch* sw : {tvxUWPSwitch1, tvxUWPSwitch2}) {
    sw->SetMainColor(accent);
    sw->SetFrameColor(s.TextColor);
    sw->SetThumbColor(s.TextColor);
    QPalette text = sw->palette();
    text.setColor(QPalette::WindowText, ColorToQColor(s.TextColor));
    sw->setPalette(text);
  }
  for (TTVCBButton* b : {FExportColorButton, FLangButton}) {
    b->SetStyle(dark ? DarkButtonStyle() : LightButtonStyle());
    b->SetFontColor(s.TextColor);
  }
  FLangMenu->SetTheme(dark ? mstOffice21Dark : mstOffice21Light);
  if (FHost.SetControlDarkMode) FHost.SetControlDarkMode(sbMain, dark);
  // The credits lead to a web page: they read as a link.
  QPalette link = lbMadeIn->palette();
  link.setColor(QPalette::WindowText, ColorToQColor(s.TextColor));
  lbMadeIn->setPalette(link);
  update();
}

void TfrmOptions::ApplyLanguage()
{
  setWindowTitle(Text(100));
  for (int i = 0; i < 5; ++i)
    FCategoryButtons[static_cast<std::size_t>(i)]->SetCaption(Text(2046 + static_cast<std::uint64_t>(i)));
  Label11->setText(Text(2051));
  tvxUWPSwitch1->SetTextOn(Text(2052));
  tvxUWPSwitch1->SetTextOff(Text(2053));
  Label15->setText(Text(2054));
  acLang->setText(Text(2055));
  Label12->setText(Text(2056));
  Label13->setText(Text(2057));
  acExportColor->setText(Text(2058));
  Label14->setText(Text(2059));
  tvxUWPSwitch2->SetTextOn(Text(2060));
  tvxUWPSwitch2->SetTextOff(Text(2060));
  Label1->setText(Text(2061));
  Label2->setText(Text(2062));
  Label4->setText(Text(2063));
  Label5->setText(Text(2064));
  Label9->setText(Text(2065));
  Label3->setText(Text(2066));
  lbMadeIn->setText(CreditsText(Text(2067)));
  UpdateLanguageActions();
  FitCategoryColumn();
  if (isVisible()) {
    FitPagesToCurrent();
    update();
    pnlTop->update();
  }
}

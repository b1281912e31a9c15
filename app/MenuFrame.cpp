/*
 * The menu that covers the main window is built here: a left bar filled with the accent colour and
 * holding page and command buttons, a banner, and a stack of four pages. ShowMenu stops the
 * interpreter, grabs a picture of the window, saves the editor's scroll position and the project
 * generation, and hides the ribbon and editor. CloseMenu shows them again and starts the
 * slide-out, whose tick hides the frame, tells the host through Released, and deletes it. Page
 * buttons, stack indices and TPage values line up, and SelectPage marks the current page by
 * dimming its button, which the page marker and banner title read. ShowMenuFrame and
 * CloseMenuFrame keep at most one frame in the caller's QPointer.
 */
#include "app/MenuFrame.h"

#include "app/LanguagePack.h"
#include "app/Settings.h"
#include "app/menuframe/HomePage.h"
#include "app/menuframe/MenuPaintPanel.h"
#include "app/menuframe/NewProjectPage.h"
#include "app/menuframe/PrintPage.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/EditorLink.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/PaintHelpers.h"
#include "ui/theme/ButtonStyle.h"
#include "ui/theme/Dpi.h"
#include "ui/theme/Easing.h"
#include "ui/theme/Shading.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// White bar with rounded ends at the left edge of the current page's button.
void PaintPageMarker(TTVCBButton& button, QPainter& p, const QRect& glyph)
{
  // SelectPage dims only the current page's button, so the marker is drawn on that button alone.
  if (!button.Dimmed()) return;
  const double b = 2.0 * ScaleF(1.0);
  // The bar sits left of the glyph by the button's left padding and is centred on that edge. At
  // scale 1, b is 2, so the bar is 4 wide and reaches 4 px above and below the glyph.
  const QRectF bar(glyph.left() - button.Padding().Left * ScaleF(1.0) - b, glyph.top() - 2 * b, 2 * b,
                   glyph.height() + 4 * b);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRoundedRect(bar, b, b);
  p.restore();
}

// A left arrow in a circle.
void PaintBackGlyph(TTVCBButton&, QPainter& p, const QRect& glyph)
{
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QPen pen(Qt::white, ScaleF(1.0));
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  const QRectF r(glyph);
  // The half-pixel inset keeps the antialiased 1-pixel outline inside the glyph rectangle.
  p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
  pen.setWidthF(1.5 * ScaleF(1.0));
  p.setPen(pen);
  const QPointF c = r.center();
  // v is a fifth of the glyph width. For the back button's 24-px glyph it is 4.8, so the shaft
  // spans 9.6 px and the arrowhead's ends lie 4.8 px above and below the centre.
  const double v = 0.2 * r.width();
  p.drawLine(QPointF(c.x() - v, c.y()), QPointF(c.x() + v, c.y()));
  QPainterPath arrow;
  arrow.moveTo(c.x(), c.y() - v);
  arrow.lineTo(c.x() - v, c.y());
  arrow.lineTo(c.x(), c.y() + v);
  p.drawPath(arrow);
  p.restore();
}

}  // namespace

TMenuFrame::TMenuFrame(const TNDMenuFrameHost& host) : QWidget(host.Window), FHost(host)
{
  // The frame stays hidden until ShowMenu and is raised above its sibling widgets.
  hide();
  raise();
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  setAutoFillBackground(true);
  // The frame covers the parent at once, and the event filter keeps it covering the parent through
  // later resizes.
  if (parentWidget() != nullptr) {
    setGeometry(0, 0, parentWidget()->width(), parentWidget()->height());
    parentWidget()->installEventFilter(this);
  }
  // Both progress values count from 0 to 1000.
  FSlideInProgress = 0.0;
  FSlideOutProgress = 0.0;

  // FTimer1 drives the slide-in and FTimer2 the slide-out. eventFilter and ApplyMenuTexts check
  // FTimer2 so they leave the geometry and bar width alone while the frame closes.
  FTimer1 = new QTimer(this);
  FTimer1->setInterval(SlideInterval);
  connect(FTimer1, &QTimer::timeout, this, &TMenuFrame::SlideInTick);
  FTimer2 = new QTimer(this);
  FTimer2->setInterval(SlideInterval);
  connect(FTimer2, &QTimer::timeout, this, &TMenuFrame::SlideOutTick);

  // BuildFrame creates pnlLeft, pnlTop and Notebook1, which the next two steps use. The page
  // buttons must exist before SelectPage and ApplyMenuTexts touch them.
  BuildFrame();
  BuildPages();
  BuildMenuButtons();
  // Tab reaches the new-project row after the bar's last command, as it always has.
  setTabOrder(FExitButton, FHomePage->NewBlankButton());
  setTabOrder(FHomePage->NewBlankButton(), FHomePage->MoreTemplatesButton());
  // Selecting Home first runs its Refresh once during construction, before the switch to Info
  // below.
  SelectPage(pgHome);
  ApplyMenuTexts();
  // The menu opens on the Info page.
  SelectPage(pgInfo);
}

TMenuFrame::~TMenuFrame() = default;

void TMenuFrame::BuildFrame()
{
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  // The bar fills its whole rectangle with the accent colour, so it is marked opaque.
  pnlLeft = new TMenuPaintPanel("pnlLeft", this, [this](QWidget* w) {
    QPainter p(w);
    p.fillRect(w->rect(), ColorToQColor(Accent()));
  });
  pnlLeft->setAttribute(Qt::WA_OpaquePaintEvent);
  pnlLeft->setFixedWidth(Scale(200));
  outer->addWidget(pnlLeft);

  pnlContainer = new QWidget(this);
  pnlContainer->setObjectName(QStringLiteral("pnlContainer"));
  outer->addWidget(pnlContainer, 1);
  auto* right = new QVBoxLayout(pnlContainer);
  right->setContentsMargins(0, 0, 0, 0);
  right->setSpacing(0);

  pnlTop = new TMenuPaintPanel("pnlTop", pnlContainer, [this](QWidget* w) { PaintBanner(w); });
  pnlTop->setFixedHeight(75);
  QFont bannerFont = pnlTop->font();
  bannerFont.setPixelSize(26);
  bannerFont.setBold(true);
  pnlTop->setFont(bannerFont);
  right->addWidget(pnlTop);

  Notebook1 = new QStackedWidget(pnlContainer);
  Notebook1->setObjectName(QStringLiteral("Notebook1"));
  Notebook1->setAutoFillBackground(true);
  right->addWidget(Notebook1, 1);
}

// The pages in the order of TPage, so each page's index names it.
void TMenuFrame::BuildPages()
{
  // A project opened from Home or created on the New page closes the menu, but only while the menu
  // is open and not already closing.
  FHomePage = new TMenuHomePage(FHost, Notebook1);
  FHomePage->OnMoreTemplates = [this] { SelectPage(pgNew); };
  FHomePage->OnProjectOpened = [this] {
    if (IsOpenAndVisible()) CloseMenu();
  };
  TMenuInfoPage::TFrameParts parts;
  // The Info page reads the frame's state through callbacks: the picture taken in ShowMenu, the
  // current bar width and two fonts.
  parts.Snapshot = [this]() -> const QImage& { return FSnapshot; };
  parts.BarWidth = [this] { return BarWidth(); };
  parts.BannerFont = [this] { return pnlTop->font(); };
  parts.BarFont = [this] { return FInfoButton->font(); };
  FInfoPage = new TMenuInfoPage(FHost, std::move(parts), Notebook1);
  FNewProjectPage = new TMenuNewProjectPage(FHost, Notebook1);
  FNewProjectPage->OnProjectCreated = [this] {
    if (IsOpenAndVisible()) CloseMenu();
  };
  FPrintPage = new TMenuPrintPage(FHost, Notebook1);
  // Pages are added in Pages() order, so a stack index equals its TPage value. SelectPage,
  // CurrentPage and PageButton rely on this.
  for (TMenuPage* page : Pages())
    Notebook1->addWidget(page);
}

std::array<TMenuPage*, 4> TMenuFrame::Pages() const { return {FHomePage, FInfoPage, FNewProjectPage, FPrintPage}; }

QWidget* TMenuFrame::AddSpacer(int height, bool line)
{
  // A spacer with line set draws a divider in a lighter accent, inset 25 scaled px from each side
  // of the bar.
  auto* spacer = new TMenuPaintPanel("spacer", pnlLeft, [this, line](QWidget* w) {
    if (!line) return;
    QPainter p(w);
    p.setPen(QPen(ColorToQColor(Lighten(Accent(), 0.5)), 1.0));
    // Adding 0.5 to the integer half-height puts the 1-pixel line on a pixel centre, so it stays
    // sharp.
    const double y = w->height() / 2 + 0.5;
    p.drawLine(QPointF(Scale(25), y), QPointF(w->width() - Scale(25), y));
  });
  spacer->setFixedHeight(height);
  pnlLeft->layout()->addWidget(spacer);
  return spacer;
}

TTVCBButtonStyle TMenuFrame::BarButtonStyle() const
{
  TTVCBButtonStyle style = ButtonStyleFromColor(Accent());
  // Bar buttons get square corners, so neighbouring buttons meet edge to edge.
  style.Radius = 0;
  // The scheme's focus colour is its accent, which the bar is filled with: its light tint, as
  // the page marker has, keeps the focused button's outline in the scheme and visible.
  style.FocusColor = Lighten(Accent(), 0.5);
  return style;
}

TTVCBButton* TMenuFrame::AddBarButton(bool pageButton, int tag)
{
  // The tag is both stored on the button and captured by its click handler, so a page button
  // selects the page with its own index.
  auto* b = new TTVCBButton(pnlLeft);
  b->setProperty("Tag", tag);
  const TTVCBButtonStyle style = BarButtonStyle();
  b->SetStyle(style);
  b->SetFontColor(0xFFFFFFu);
  b->SetTextDirection(TTVCBButton::tdLeft);
  if (pageButton) {
    // Page buttons get a zero-width, 15-px-high glyph that only carries the page marker. Command
    // buttons have no glyph.
    b->SetPadding(MakePadding(23, 12, 10, 12));
    b->GlyphSize = QPoint(0, 15);
    b->OnDrawGlyph = PaintPageMarker;
    b->OnClick = [this, tag](TTVCBButton&) { SelectPage(tag); };
  } else {
    b->SetPadding(MakePadding(45, 8, 5, 8));
    b->GlyphSize = QPoint(0, 0);
  }
  // Every bar button spans the bar, so the current page's shade reaches the edge.
  b->SetAutoSize(false);
  b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The height is fixed to the preferred height, so the Expanding policy only widens the button.
  b->setFixedHeight(b->PreferredSize().height());
  return b;
}

void TMenuFrame::BuildMenuButtons()
{
  auto* bar = new QVBoxLayout(pnlLeft);
  bar->setContentsMargins(0, 0, 0, 0);
  bar->setSpacing(1);
  // AddSpacer adds to pnlLeft's layout, which only exists once the layout above is created.
  FTopSpacer = AddSpacer(Scale(15), false);

  FBackButton = new TTVCBButton(pnlLeft);
  FBackButton->setObjectName(QStringLiteral("FBackButton"));
  FBackButton->SetCaption(QString());
  FBackButton->GlyphSize = QPoint(24, 24);
  FBackButton->OnDrawGlyph = PaintBackGlyph;
  FBackButton->SetPadding(MakePadding(10, 10, 10, 10));
  const TTVCBButtonStyle style = BarButtonStyle();
  FBackButton->SetStyle(style);
  FBackButton->OnClick = [this](TTVCBButton&) { CloseMenu(); };
  // The back button sits in its own row with a trailing stretch, so it keeps its own size instead
  // of spanning the bar.
  auto* backRow = new QHBoxLayout;
  backRow->setContentsMargins(Scale(10), 0, 0, 0);
  backRow->addWidget(FBackButton);
  backRow->addStretch(1);
  bar->addLayout(backRow);

  FPageSpacer = AddSpacer(Scale(15), false);
  FHomeButton = AddBarButton(true, pgHome);
  FInfoButton = AddBarButton(true, pgInfo);
  FNewButton = AddBarButton(true, pgNew);
  FPrintPageButton = AddBarButton(true, pgPrint);
  for (TTVCBButton* b : {FHomeButton, FInfoButton, FNewButton, FPrintPageButton})
    bar->addWidget(b);
  FCommandSpacer = AddSpacer(Scale(10), true);

  // Command buttons forward their action name to the host's Execute. A click does nothing when the
  // host sets no Execute.
  auto command = [this](const char* action) {
    TTVCBButton* b = AddBarButton(false, 0);
    b->OnClick = [this, action](TTVCBButton&) {
      if (FHost.Execute) FHost.Execute(action);
    };
    return b;
  };
  FOpenButton = command("acProjectOpen");
  FSaveButton = command("acProjectSave");
  FSaveAsButton = command("acProjectSaveAs");
  for (TTVCBButton* b : {FOpenButton, FSaveButton, FSaveAsButton})
    bar->addWidget(b);
  // The stretch pushes Options, Welcome and Exit to the bottom of the bar.
  bar->addStretch(1);
  FOptionsButton = command("acOptions");
  FWelcomeButton = AddBarButton(false, 0);
  // With a host action, the welcome button takes its caption from that action. ApplyMenuTexts sets
  // the caption itself only when no such action exists.
  if (FHost.WelcomeReturnAction != nullptr) FWelcomeButton->SetAction(FHost.WelcomeReturnAction);
  FExitButton = command("acExit");
  for (TTVCBButton* b : {FOptionsButton, FWelcomeButton, FExitButton})
    bar->addWidget(b);
}

bool TMenuFrame::eventFilter(QObject* watched, QEvent* event)
{
  // The frame covers the whole client area and follows its size.
  if (watched == parentWidget() && event->type() == QEvent::Resize && !FTimer2->isActive() && !FClosing)
    setGeometry(0, 0, parentWidget()->width(), parentWidget()->height());
  return QWidget::eventFilter(watched, event);
}

int TMenuFrame::BarWidth() const { return pnlLeft->width(); }

int TMenuFrame::FullBarWidth() const
{
  // The bar is never narrower than its widest caption: German and Polish captions of the
  // page and command buttons need more than the usual width.
  int width = Scale(200);
  // This counts every direct button child of the bar, the back button included. The result is at
  // least 200 scaled px.
  for (const TTVCBButton* b : pnlLeft->findChildren<TTVCBButton*>(QString(), Qt::FindDirectChildrenOnly))
    width = std::max(width, b->PreferredSize().width());
  return width;
}

int TMenuFrame::CurrentPage() const { return Notebook1->currentIndex(); }

bool TMenuFrame::IsOpenAndVisible() const { return isVisible() && !FClosing; }

TTVCBButton* TMenuFrame::PageButton(int page) const
{
  const std::array<TTVCBButton*, 4> buttons{FHomeButton, FInfoButton, FNewButton, FPrintPageButton};
  // Pages outside 0 to 3 give nullptr.
  return page >= 0 && page < 4 ? buttons[static_cast<size_t>(page)] : nullptr;
}

void TMenuFrame::ShowMenu()
{
  // The picture is grabbed before the ribbon and editor are hidden, so it shows the window as it
  // was. The saved generation lets CloseMenu tell whether the project changed meanwhile.
  if (FHost.StopInterpreter) FHost.StopInterpreter();
  if (FHost.Window != nullptr) FSnapshot = FHost.Window->grab().toImage();
  if (FHost.ScrollPos) FSavedScrollPos = FHost.ScrollPos();
  FSavedGeneration = ProjectGeneration();
  if (FHost.Ribbon != nullptr) FHost.Ribbon->hide();
  if (FHost.EditorView != nullptr) FHost.EditorView->hide();
  ApplyMenuTexts();
  // The bar is set to its full width at once; the slide-in timer only advances its progress.
  FSlideInWidth = FullBarWidth();
  pnlLeft->setFixedWidth(FSlideInWidth);
  FTimer1->start();
  show();
  raise();
  ApplyMenuColors();
}

void TMenuFrame::SlideInTick()
{
  // At 73 per tick, the 14th tick reaches 1000: 13 steps give 949, and the next is clamped.
  FSlideInProgress = std::min(1000.0, FSlideInProgress + 73.0);
  // The eased width is kept but the bar stays at its full width: the slide-in shows the
  // frame at once, which reads calmer than a growing bar.
  static constexpr std::array<double, 4> curve{0.1, 0.9, 0.2, 1.0};
  // FSlideInWidth runs from Scale(190) upward by at most ScaleF(10) times the curve's Y. It is
  // computed here but never applied to pnlLeft.
  FSlideInWidth = Scale(190) + RoundEven(ScaleF(10.0) * CubicBezier(FSlideInProgress / 1000.0, curve).Y);
  if (FSlideInProgress >= 1000.0) FTimer1->stop();
}

std::uint64_t TMenuFrame::ProjectGeneration() const
{
  const TTVCBAlgorithmProject* project = FHost.Editor != nullptr ? FHost.Editor->Project() : nullptr;
  // With no editor or no project the generation is 0, so two such states compare equal in
  // CloseMenu.
  return project != nullptr ? project->Generation : 0;
}

void TMenuFrame::CloseMenu()
{
  // Page callbacks and CloseMenuFrame can both reach here; the flag makes a second call do
  // nothing.
  if (FClosing) return;
  FClosing = true;
  FTimer1->stop();
  FPrintPage->ReleaseExportBitmap();
  if (FHost.Ribbon != nullptr) {
    // The ribbon is put back at the top before it is shown.
    FHost.Ribbon->move(FHost.Ribbon->x(), 0);
    FHost.Ribbon->show();
  }
  if (FHost.EditorView != nullptr) FHost.EditorView->show();
  if (FHost.Editor != nullptr) {
    // The saved scroll position comes back only if the project generation is unchanged; a project
    // opened or created meanwhile starts at the origin. Relayout runs before ClampScroll so the
    // clamp uses the new layout.
    FHost.Editor->SetScrollPos(ProjectGeneration() == FSavedGeneration ? FSavedScrollPos : QPoint(0, 0));
    FHost.Editor->Relayout();
    FHost.Editor->ClampScroll();
    FHost.Editor->Invalidate();
  }
  // The slide-out starts from whatever width the bar has now.
  FSlideOutStartWidth = BarWidth();
  FTimer2->start();
}

int TMenuFrame::SlideOutWidth(int startWidth, double progress)
{
  // progress is in thousandths. The width is startWidth minus startWidth times the eased fraction,
  // rounded by RoundEven.
  return startWidth - RoundEven(startWidth * EaseIn(progress / 1000.0));
}

void TMenuFrame::SlideOutTick()
{
  // A step of 1000 means the first tick completes the slide-out: the bar goes straight to its end
  // width.
  FSlideOutProgress = std::min(1000.0, FSlideOutProgress + 1000.0);
  pnlLeft->setFixedWidth(SlideOutWidth(FSlideOutStartWidth, FSlideOutProgress));
  // The frame is repainted at once, so the narrowed bar is drawn before the frame is hidden below.
  repaint();
  if (FHost.Window != nullptr) FHost.Window->update();
  if (FSlideOutProgress < 1000.0) return;
  FTimer2->stop();
  FPrintPage->ReleaseExportBitmap();
  hide();
  // Released lets the host drop its reference. Only after that does UpdateAllActions recheck the
  // commands without the menu.
  if (FHost.Released) FHost.Released(this);
  if (FHost.UpdateAllActions) FHost.UpdateAllActions();
  // Released on the next turn of the loop: this tick still runs inside the frame's timer.
  deleteLater();
}

void TMenuFrame::SelectPage(int page)
{
  // Out-of-range pages are ignored, as are calls made before Notebook1 exists.
  if (Notebook1 == nullptr || page < 0 || page >= Notebook1->count()) return;
  Notebook1->setCurrentIndex(page);
  Pages()[static_cast<size_t>(page)]->Refresh();
  // Exactly one page button is dimmed; PaintPageMarker and BannerTitle read that flag.
  for (int i = 0; i < 4; ++i)
    PageButton(i)->SetDimmed(i == page);
  // The export bitmap lives only while its page shows.
  if (page != pgPrint) FPrintPage->ReleaseExportBitmap();
  // The banner title depends on the current page.
  pnlTop->update();
}

QString TMenuFrame::BannerTitle() const
{
  // Home shows the greeting followed by "!". Other pages take the dimmed button's caption, with
  // Print as the fallback.
  if (CurrentPage() == pgHome)
    return (FHost.Settings != nullptr ? FHost.Settings->CurrentLanguagePack().GetGreeting() : QString())
           + QStringLiteral("!");
  if (FInfoButton->Dimmed()) return FInfoButton->Caption();
  if (FNewButton->Dimmed()) return FNewButton->Caption();
  return FPrintPageButton->Caption();
}

void TMenuFrame::PaintBanner(QWidget* panel)
{
  const TTVCBPalette s = Scheme();
  QPainter p(panel);
  p.fillRect(panel->rect(), ColorToQColor(s.PaneColor));
  const int m = Scale(15);
  const QFontMetrics metrics(panel->font());
  // The title box is one pixel taller than the font, and its bottom sits 15 scaled px above the
  // panel's bottom.
  const int h = metrics.height() + 1;
  p.setFont(panel->font());
  p.setPen(ColorToQColor(s.TextColor));
  p.drawText(QRect(m, panel->height() - m - h, panel->width() - m, h), Qt::AlignLeft | Qt::AlignVCenter, BannerTitle());
  p.setPen(QPen(ColorToQColor(s.PaneLineColor), 1.0));
  // At height minus 0.5, the 1-px line covers exactly the panel's last pixel row.
  const double y = panel->height() - 0.5;
  p.drawLine(QPointF(0, y), QPointF(panel->width(), y));
}

void TMenuFrame::ApplyMenuTexts()
{
  if (FHost.Settings == nullptr) return;
  const TNDLanguagePack& texts = FHost.Settings->CurrentLanguagePack();
  const std::array<std::pair<TTVCBButton*, int>, 9> captions{{{FHomeButton, 1500},
                                                              {FInfoButton, 1501},
                                                              {FNewButton, 1502},
                                                              {FPrintPageButton, 1503},
                                                              {FOpenButton, 1504},
                                                              {FSaveButton, 1505},
                                                              {FSaveAsButton, 1506},
                                                              {FOptionsButton, 1507},
                                                              {FExitButton, 1508}}};
  for (const auto& [button, id] : captions)
    button->SetCaption(texts.GetText(id));
  if (FHost.WelcomeReturnAction == nullptr) FWelcomeButton->SetCaption(texts.GetText(4080));
  // The bar is refitted to the new captions unless the slide-out is in charge of its width.
  if (!FTimer2->isActive() && !FClosing) pnlLeft->setFixedWidth(FullBarWidth());
  for (TMenuPage* page : Pages())
    page->ApplyLanguage(texts);
  if (isVisible()) update();
  pnlTop->update();
}

void TMenuFrame::ProjectChanged()
{
  if (FInfoPage != nullptr) FInfoPage->ProjectChanged();
}

void TMenuFrame::ApplyMenuColors()
{
  const TTVCBPalette s = Scheme();
  SetMenuBackground(this, s.DialogColor);
  // The stack and each of its pages get the dialog background.
  SetMenuBackground(Notebook1, s.DialogColor);
  for (int i = 0; i < Notebook1->count(); ++i)
    SetMenuBackground(Notebook1->widget(i), s.DialogColor);

  // The accent may have changed: the bar's buttons follow it.
  const TTVCBButtonStyle barStyle = BarButtonStyle();
  // Only direct children of pnlLeft are restyled, which covers the back, page and command buttons.
  for (TTVCBButton* b : pnlLeft->findChildren<TTVCBButton*>(QString(), Qt::FindDirectChildrenOnly))
    b->SetStyle(barStyle);

  for (TMenuPage* page : Pages())
    page->ApplyColors(s);
  update();
  pnlLeft->update();
}

// ---- what the pages show ---------------------------------------------------------------------

QListWidget* TMenuFrame::RecentList() const { return FHomePage->RecentList(); }

TMenuFrame::TInfoList TMenuFrame::InfoList() const { return FInfoPage->InfoList(); }

const QImage& TMenuFrame::ExportBitmap() const { return FPrintPage->ExportBitmap(); }

TTVCBButton* TMenuFrame::ExportImageButton() const { return FPrintPage->ExportImageButton(); }

TTVCBButton* TMenuFrame::ExportPdfButton() const { return FPrintPage->ExportPdfButton(); }

TTVCBButton* TMenuFrame::PrintButton() const { return FPrintPage->PrintButton(); }

QLabel* TMenuFrame::PrintOptionsLabel() const { return FPrintPage->PrintOptionsLabel(); }

QWidget* TMenuFrame::PreviewPanel() const { return FPrintPage->PreviewPanel(); }

double TMenuFrame::PreviewScaleValue() const { return FPrintPage->PreviewScaleValue(); }

void ShowMenuFrame(QPointer<TMenuFrame>& current, const TNDMenuFrameHost& host, int sessionMode)
{
  // A sessionMode of 2 opens no menu and leaves current untouched.
  if (sessionMode == 2) return;
  try {
    // Any open frame is closed first, so at most one frame is shown at a time.
    if (current) CloseMenuFrame(current);
    auto* frame = new TMenuFrame(host);
    // The object name gets a random suffix in [0, 2147483647).
    frame->setObjectName(QStringLiteral("menu_frame%1").arg(QRandomGenerator::global()->bounded(2147483647)));
    // current is set before ShowMenu. An exception from construction or ShowMenu leaves it null.
    current = frame;
    frame->ShowMenu();
  } catch (...) {
    // A menu that cannot be built is not worth stopping the user's work for.
    current = nullptr;
  }
}

void CloseMenuFrame(QPointer<TMenuFrame>& current)
{
  if (current) {
    // current is cleared before CloseMenu, so a following ShowMenuFrame won't close the frame
    // again while it slides out. The frame then deletes itself.
    TMenuFrame* frame = current;
    current = nullptr;
    frame->CloseMenu();
  }
}

#include "app/MenuFrame.h"

#include "app/DialogService.h"
#include "app/ExportImage.h"
#include "app/LanguagePack.h"
#include "app/PrintFlowchart.h"
#include "app/ProjectCommands.h"
#include "app/Settings.h"
#include "app/WindowAppearance.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/EditorLink.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/FunctionFlowchartList.h"
#include "ui/buttons/PaintHelpers.h"
#include "ui/buttons/Button.h"
#include "ui/theme/ButtonStyle.h"
#include "ui/theme/Dpi.h"
#include "ui/theme/Easing.h"
#include "ui/theme/Shading.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include <array>

namespace {

constexpr int RecentItemHeight = 60;
constexpr int RecentPathRole = Qt::UserRole + 1;

// A panel whose look is painted by the frame.
class TPaintPanel : public QWidget
{
public:
  TPaintPanel(const char* name, QWidget* parent, std::function<void(QWidget*)> paint)
      : QWidget(parent), FPaint(std::move(paint))
  {
    setObjectName(QString::fromLatin1(name));
  }

protected:
  void paintEvent(QPaintEvent*) override
  {
    if (FPaint)
      FPaint(this);
  }

private:
  std::function<void(QWidget*)> FPaint;
};

// The recent entries: the file's name above, its full path in italics below.
class TRecentDelegate : public QStyledItemDelegate
{
public:
  TRecentDelegate(QObject* parent, std::function<TTVCBPalette()> scheme)
      : QStyledItemDelegate(parent), FScheme(std::move(scheme))
  {
  }

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
  {
    return {0, RecentItemHeight};
  }

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
  {
    const TTVCBPalette s = FScheme();
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    p->fillRect(r, ColorToQColor(selected ? s.ButtonFacePressed : s.DialogColor));
    p->setPen(ColorToQColor(s.TextColor));
    const QString path = index.data(RecentPathRole).toString();
    const int indent = Scale(10);
    const int half = r.height() / 2;
    QFont name = option.font;
    name.setPixelSize(option.font.pixelSize() + 2);
    QRect upper(r.left() + indent, r.top(), r.width() - 2 * indent, half);
    p->setFont(name);
    p->drawText(upper, Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(name).elidedText(QFileInfo(path).completeBaseName(), Qt::ElideRight, upper.width()));
    QFont full = option.font;
    full.setItalic(true);
    QRect lower(r.left() + indent, r.top() + half, r.width() - 2 * indent, r.height() - half);
    p->setFont(full);
    p->drawText(lower, Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(full).elidedText(path, Qt::ElideRight, lower.width()));
  }

private:
  std::function<TTVCBPalette()> FScheme;
};

// White bar with rounded ends at the left edge of the current page's button.
void PaintPageMarker(TTVCBButton& button, QPainter& p, const QRect& glyph)
{
  if (!button.Dimmed())
    return;
  const double b = 2.0 * ScaleF(1.0);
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
  p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
  pen.setWidthF(1.5 * ScaleF(1.0));
  p.setPen(pen);
  const QPointF c = r.center();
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
  hide();
  raise();
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  setAutoFillBackground(true);
  if (parentWidget() != nullptr) {
    setGeometry(0, 0, parentWidget()->width(), parentWidget()->height());
    parentWidget()->installEventFilter(this);
  }
  FSlideInProgress = 0.0;
  FSlideOutProgress = 0.0;

  FTimer1 = new QTimer(this);
  FTimer1->setInterval(SlideInterval);
  connect(FTimer1, &QTimer::timeout, this, &TMenuFrame::SlideInTick);
  FTimer2 = new QTimer(this);
  FTimer2->setInterval(SlideInterval);
  connect(FTimer2, &QTimer::timeout, this, &TMenuFrame::SlideOutTick);

  BuildFrame();
  BuildMenuButtons();
  SelectPage(pgHome);
  ApplyMenuTexts();
  // The menu opens on the Info page.
  SelectPage(pgInfo);
}

TMenuFrame::~TMenuFrame() = default;

TTVCBPalette TMenuFrame::Scheme() const
{
  return FHost.ColorScheme ? FHost.ColorScheme() : LightPalette();
}

TColor TMenuFrame::Accent() const
{
  return FHost.AccentColor ? FHost.AccentColor() : 0x0083FFu;
}

QString TMenuFrame::Text(int id) const
{
  return FHost.Settings != nullptr ? FHost.Settings->CurrentLanguagePack().GetText(static_cast<std::uint64_t>(id))
                                   : QString();
}

void TMenuFrame::BuildFrame()
{
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  pnlLeft = new TPaintPanel("pnlLeft", this, [this](QWidget* w) {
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

  pnlTop = new TPaintPanel("pnlTop", pnlContainer, [this](QWidget* w) { PaintBanner(w); });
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

  // Home: the new-project row and the recent projects.
  auto* home = new QWidget(Notebook1);
  home->setObjectName(QStringLiteral("pgHome"));
  auto* homeLayout = new QVBoxLayout(home);
  homeLayout->setContentsMargins(20, 10, 20, 10);
  homeLayout->setSpacing(10);
  pnlHomeNew = new QWidget(home);
  pnlHomeNew->setObjectName(QStringLiteral("pnlHomeNew"));
  pnlHomeNew->setFixedHeight(40);
  auto* row = new QHBoxLayout(pnlHomeNew);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(10);
  homeLayout->addSpacing(10);
  homeLayout->addWidget(pnlHomeNew);
  homeLayout->addSpacing(10);
  lbTitleRecent = new QLabel(home);
  lbTitleRecent->setObjectName(QStringLiteral("lbTitleRecent"));
  QFont titleFont = lbTitleRecent->font();
  titleFont.setPixelSize(17);
  lbTitleRecent->setFont(titleFont);
  homeLayout->addWidget(lbTitleRecent);
  lstRecent = new QListWidget(home);
  lstRecent->setObjectName(QStringLiteral("lstRecent"));
  lstRecent->setFrameShape(QFrame::NoFrame);
  lstRecent->setUniformItemSizes(true);
  QFont listFont = lstRecent->font();
  listFont.setPixelSize(12);
  lstRecent->setFont(listFont);
  lstRecent->setItemDelegate(new TRecentDelegate(lstRecent, [this] { return Scheme(); }));
  lstRecent->setContentsMargins(20, 20, 20, 20);
  connect(lstRecent, &QListWidget::itemClicked, this, [this] { RecentClicked(); });
  homeLayout->addWidget(lstRecent, 1);
  Notebook1->addWidget(home);

  // Info: the project's header and properties.
  auto* info = new QWidget(Notebook1);
  info->setObjectName(QStringLiteral("pgInfo"));
  auto* infoLayout = new QVBoxLayout(info);
  infoLayout->setContentsMargins(0, 0, 0, 0);
  infoLayout->setSpacing(0);
  pnlInfoPrev = new TPaintPanel("pnlInfoPrev", info, [this](QWidget* w) { PaintInfoHeader(w); });
  pnlInfoPrev->setFixedHeight(150);
  infoLayout->addWidget(pnlInfoPrev);
  infoLayout->addSpacing(10);
  pnlInfoList = new TPaintPanel("pnlInfoList", info, [this](QWidget* w) { PaintInfoList(w); });
  pnlInfoList->setFixedHeight(90);
  pnlInfoList->setMouseTracking(true);
  pnlInfoList->installEventFilter(this);
  infoLayout->addWidget(pnlInfoList);
  infoLayout->addSpacing(10);
  FEditPropertiesButton = new TTVCBButton(info);
  FEditPropertiesButton->setObjectName(QStringLiteral("FEditPropertiesButton"));
  FEditPropertiesButton->SetTextDirection(TTVCBButton::tdLeft);
  FEditPropertiesButton->SetDropDownArrow(true);
  FEditPropertiesButton->setMaximumWidth(250);
  FEditPropertiesButton->OnClick = [this](TTVCBButton&) {
    if (FHost.EditProperties)
      FHost.EditProperties();
  };
  auto* editRow = new QHBoxLayout;
  editRow->setContentsMargins(10, 0, 10, 10);
  editRow->addWidget(FEditPropertiesButton, 1);
  editRow->addStretch(2);  // the button spans the left third
  infoLayout->addLayout(editRow);
  infoLayout->addStretch(1);
  Notebook1->addWidget(info);

  // New Project: the template search and list (filled with the templates).
  auto* newPage = new QWidget(Notebook1);
  newPage->setObjectName(QStringLiteral("pgNew"));
  auto* newLayout = new QVBoxLayout(newPage);
  newLayout->setContentsMargins(20, 10, 20, 10);
  TemplateFilter = new QLineEdit(newPage);
  TemplateFilter->setObjectName(QStringLiteral("TemplateFilter"));
  TemplateFilter->setClearButtonEnabled(true);
  newLayout->addWidget(TemplateFilter);
  ListView1 = new QListWidget(newPage);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setFrameShape(QFrame::NoFrame);
  ListView1->setViewMode(QListView::IconMode);
  newLayout->addWidget(ListView1, 1);
  Notebook1->addWidget(newPage);

  BuildPrintPage();
}

void TMenuFrame::BuildPrintPage()
{
  // Print Or Export: the commands on the left, the page preview on the right.
  pgPrintPage = new QWidget(Notebook1);
  pgPrintPage->setObjectName(QStringLiteral("pgPrint"));
  auto* pageLayout = new QHBoxLayout(pgPrintPage);
  pageLayout->setContentsMargins(0, 0, 0, 0);
  pageLayout->setSpacing(0);

  sbExportPrint = new QScrollArea(pgPrintPage);
  sbExportPrint->setObjectName(QStringLiteral("sbExportPrint"));
  sbExportPrint->setFrameShape(QFrame::NoFrame);
  sbExportPrint->setWidgetResizable(true);
  sbExportPrint->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* commands = new QWidget(sbExportPrint);
  commands->setObjectName(QStringLiteral("sbExportPrintContent"));
  auto* stack = new QVBoxLayout(commands);
  stack->setContentsMargins(10, 10, 10, 10);
  stack->setSpacing(10);
  auto label = [&](const char* name, int pixels) {
    auto* l = new QLabel(commands);
    l->setObjectName(QString::fromLatin1(name));
    QFont f = l->font();
    f.setPixelSize(pixels);
    l->setFont(f);
    stack->addWidget(l);
    return l;
  };
  // Both export buttons span the column; the arrow glyph is drawn in the accent colour.
  auto exportButton = [&](const char* name, void (TMenuFrame::*click)()) {
    auto* b = new TTVCBButton(commands);
    b->setObjectName(QString::fromLatin1(name));
    b->SetTextDirection(TTVCBButton::tdLeft);
    b->SetAutoSize(false);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setFixedHeight(Scale(40));
    b->GlyphSize = QPoint(24, 24);
    b->OnDrawGlyph = [this](TTVCBButton& button, QPainter& p, const QRect& g) {
      PaintExportArrowGlyph(p, g, Accent(), button.logicalDpiX());
    };
    b->OnClick = [this, click](TTVCBButton&) { (this->*click)(); };
    stack->addWidget(b);
    return b;
  };
  lbTitleExport = label("lbTitleExport", 17);
  lbSubPExport = label("lbSubPExport", 12);
  lbSubPExport->setWordWrap(true);
  FExportImageButton = exportButton("FExportImageButton", &TMenuFrame::ExportImage);
  FExportPdfButton = exportButton("FExportPdfButton", &TMenuFrame::ExportPdf);
  lbTitlePrint = label("lbTitlePrint", 17);
  FPrintButton = new TTVCBButton(commands);
  FPrintButton->setObjectName(QStringLiteral("FPrintButton"));
  FPrintButton->SetTextDirection(TTVCBButton::tdCenter);
  FPrintButton->SetAutoSize(false);
  FPrintButton->setFixedHeight(Scale(50));
  FPrintButton->GlyphSize = QPoint(24, 24);
  FPrintButton->OnDrawGlyph = [this](TTVCBButton&, QPainter& p, const QRect& g) {
    PaintPrinterGlyph(p, g, FNewBlankButton != nullptr ? FNewBlankButton->FontColor() : 0x444444u);
  };
  FPrintButton->OnClick = [this](TTVCBButton&) { BtnPrintClick(); };
  stack->addWidget(FPrintButton, 0, Qt::AlignLeft);
  lbPrintOpts = label("lbPrintOpts", 12);
  QFont link = lbPrintOpts->font();
  link.setUnderline(true);
  lbPrintOpts->setFont(link);
  lbPrintOpts->setCursor(Qt::PointingHandCursor);
  lbPrintOpts->installEventFilter(this);
  stack->addStretch(1);
  sbExportPrint->setWidget(commands);
  sbExportPrint->installEventFilter(this);
  sbExportPrint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
  pageLayout->addWidget(sbExportPrint);

  // The paper: white, placed and sized by FitExportPreview, painted as it will print.
  sbExportPreview = new QScrollArea(pgPrintPage);
  sbExportPreview->setObjectName(QStringLiteral("sbExportPreview"));
  sbExportPreview->setFrameShape(QFrame::NoFrame);
  sbExportPreview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sbExportPreview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sbExportPreview->setWidgetResizable(true);
  sbExportPreview->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
  auto* paper = new QWidget(sbExportPreview);
  paper->setObjectName(QStringLiteral("sbExportPreviewContent"));
  pnlExportPreview = new TPaintPanel("pnlExportPreview", paper, [this](QWidget* w) { PaintExportPreview(w); });
  sbExportPreview->setWidget(paper);
  sbExportPreview->viewport()->installEventFilter(this);
  auto* previewBox = new QVBoxLayout;
  previewBox->setContentsMargins(10, 10, 10, 10);
  previewBox->addWidget(sbExportPreview);
  // The preview takes 53.8 % of the page's width, the commands the rest.
  pageLayout->addLayout(previewBox);
  pageLayout->setStretch(0, 462);
  pageLayout->setStretch(1, 538);
  pgPrintPage->installEventFilter(this);
  Notebook1->addWidget(pgPrintPage);
}

QWidget* TMenuFrame::AddSpacer(int height, bool line)
{
  auto* spacer = new TPaintPanel("spacer", pnlLeft, [this, line](QWidget* w) {
    if (!line)
      return;
    QPainter p(w);
    p.setPen(QPen(ColorToQColor(Lighten(Accent(), 0.5)), 1.0));
    const double y = w->height() / 2 + 0.5;
    p.drawLine(QPointF(Scale(25), y), QPointF(w->width() - Scale(25), y));
  });
  spacer->setFixedHeight(height);
  pnlLeft->layout()->addWidget(spacer);
  return spacer;
}

TTVCBButton* TMenuFrame::AddBarButton(bool pageButton, int tag)
{
  auto* b = new TTVCBButton(pnlLeft);
  b->setProperty("Tag", tag);
  TTVCBButtonStyle style = ButtonStyleFromColor(Accent());
  style.Radius = 0;
  b->SetStyle(style);
  b->SetFontColor(0xFFFFFFu);
  b->SetTextDirection(TTVCBButton::tdLeft);
  if (pageButton) {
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
  b->setFixedHeight(b->PreferredSize().height());
  return b;
}

void TMenuFrame::BuildMenuButtons()
{
  auto* bar = new QVBoxLayout(pnlLeft);
  bar->setContentsMargins(0, 0, 0, 0);
  bar->setSpacing(1);
  FTopSpacer = AddSpacer(Scale(15), false);

  FBackButton = new TTVCBButton(pnlLeft);
  FBackButton->setObjectName(QStringLiteral("FBackButton"));
  FBackButton->SetCaption(QString());
  FBackButton->GlyphSize = QPoint(24, 24);
  FBackButton->OnDrawGlyph = PaintBackGlyph;
  FBackButton->SetPadding(MakePadding(10, 10, 10, 10));
  TTVCBButtonStyle style = ButtonStyleFromColor(Accent());
  style.Radius = 0;
  FBackButton->SetStyle(style);
  FBackButton->OnClick = [this](TTVCBButton&) { CloseMenu(); };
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

  auto command = [this](const char* action) {
    TTVCBButton* b = AddBarButton(false, 0);
    b->OnClick = [this, action](TTVCBButton&) {
      if (FHost.Execute)
        FHost.Execute(action);
    };
    return b;
  };
  FOpenButton = command("acProjectOpen");
  FSaveButton = command("acProjectSave");
  FSaveAsButton = command("acProjectSaveAs");
  for (TTVCBButton* b : {FOpenButton, FSaveButton, FSaveAsButton})
    bar->addWidget(b);
  bar->addStretch(1);
  FOptionsButton = command("acOptions");
  FWelcomeButton = AddBarButton(false, 0);
  if (FHost.WelcomeReturnAction != nullptr)
    FWelcomeButton->SetAction(FHost.WelcomeReturnAction);
  FExitButton = command("acExit");
  for (TTVCBButton* b : {FOptionsButton, FWelcomeButton, FExitButton})
    bar->addWidget(b);

  FNewBlankButton = new TTVCBButton(pnlHomeNew);
  FNewBlankButton->setObjectName(QStringLiteral("FNewBlankButton"));
  FNewBlankButton->GlyphSize = QPoint(24, 24);
  FNewBlankButton->OnDrawGlyph = [this](TTVCBButton& button, QPainter& p, const QRect& g) {
    const int b = g.width() / 5;
    const QRect page = g.adjusted(b / 2, b, -(b / 2), -b);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ColorToQColor(button.FontColor()), ScaleF(1.0)));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(page).adjusted(0.5, 0.5, -0.5, -0.5));
    const int d = RoundEven(1.5 * b);
    const int right = page.left() + page.width();
    const int bottom = page.top() + page.height();
    p.setPen(Qt::NoPen);
    p.setBrush(ColorToQColor(Accent()));
    p.drawEllipse(QRect(right - d, bottom - d, d + b, d + b));
    p.restore();
  };
  FNewBlankButton->OnClick = [this](TTVCBButton&) {
    if (FHost.Execute)
      FHost.Execute("acProjectNewBlank");
  };
  FMoreTemplatesButton = new TTVCBButton(pnlHomeNew);
  FMoreTemplatesButton->setObjectName(QStringLiteral("FMoreTemplatesButton"));
  FMoreTemplatesButton->SetDropDownArrow(true);
  FMoreTemplatesButton->OnClick = [this](TTVCBButton&) { SelectPage(pgNew); };
  auto* row = static_cast<QHBoxLayout*>(pnlHomeNew->layout());
  row->addWidget(FNewBlankButton);
  row->addWidget(FMoreTemplatesButton);
  row->addStretch(1);
}

bool TMenuFrame::eventFilter(QObject* watched, QEvent* event)
{
  // The frame covers the whole client area and follows its size.
  if (watched == parentWidget() && event->type() == QEvent::Resize && !FTimer2->isActive() && !FClosing)
    setGeometry(0, 0, parentWidget()->width(), parentWidget()->height());
  else if (watched == pgPrintPage && event->type() == QEvent::Resize)
    pgPrintResize();
  else if (watched == pnlInfoList && event->type() == QEvent::Resize)
    FitInfoList();
  else if (watched == sbExportPrint && event->type() == QEvent::Resize)
    sbExportPrintResize();
  else if (sbExportPreview != nullptr && watched == sbExportPreview->viewport() && event->type() == QEvent::Resize)
    FitExportPreview();
  else if (watched == lbPrintOpts && event->type() == QEvent::MouseButtonRelease
           && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    lbPrintOptsClick();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

int TMenuFrame::BarWidth() const
{
  return pnlLeft->width();
}

int TMenuFrame::FullBarWidth() const
{
  // The bar is never narrower than its widest caption: German and Polish captions of the
  // page and command buttons need more than the usual width.
  int width = Scale(200);
  for (const TTVCBButton* b : pnlLeft->findChildren<TTVCBButton*>(QString(), Qt::FindDirectChildrenOnly))
    width = std::max(width, b->PreferredSize().width());
  return width;
}

int TMenuFrame::CurrentPage() const
{
  return Notebook1->currentIndex();
}

bool TMenuFrame::IsOpenAndVisible() const
{
  return isVisible() && !FClosing;
}

TTVCBButton* TMenuFrame::PageButton(int page) const
{
  const std::array<TTVCBButton*, 4> buttons{FHomeButton, FInfoButton, FNewButton, FPrintPageButton};
  return page >= 0 && page < 4 ? buttons[static_cast<size_t>(page)] : nullptr;
}

void TMenuFrame::ShowMenu()
{
  if (FHost.StopInterpreter)
    FHost.StopInterpreter();
  if (FHost.Window != nullptr)
    FSnapshot = FHost.Window->grab().toImage();
  if (FHost.ScrollPos)
    FSavedScrollPos = FHost.ScrollPos();
  if (FHost.Ribbon != nullptr)
    FHost.Ribbon->hide();
  if (FHost.EditorView != nullptr)
    FHost.EditorView->hide();
  ApplyMenuTexts();
  FSlideInWidth = FullBarWidth();
  pnlLeft->setFixedWidth(FSlideInWidth);
  FTimer1->start();
  show();
  raise();
  ApplyMenuColors();
}

void TMenuFrame::SlideInTick()
{
  FSlideInProgress = std::min(1000.0, FSlideInProgress + 73.0);
  // The eased width is kept but the bar stays at its full width: the slide-in shows the
  // frame at once, which reads calmer than a growing bar.
  static constexpr std::array<double, 4> curve{0.1, 0.9, 0.2, 1.0};
  FSlideInWidth = Scale(190) + RoundEven(ScaleF(10.0) * CubicBezier(FSlideInProgress / 1000.0, curve).Y);
  if (FSlideInProgress >= 1000.0)
    FTimer1->stop();
}

void TMenuFrame::CloseMenu()
{
  if (FClosing)
    return;
  FClosing = true;
  FTimer1->stop();
  ReleaseExportBitmap();
  if (FHost.Ribbon != nullptr) {
    FHost.Ribbon->move(FHost.Ribbon->x(), 0);
    FHost.Ribbon->show();
  }
  if (FHost.EditorView != nullptr)
    FHost.EditorView->show();
  if (FHost.Editor != nullptr) {
    FHost.Editor->SetScrollPos(FSavedScrollPos);
    FHost.Editor->Relayout();
    FHost.Editor->ClampScroll();
    FHost.Editor->Invalidate();
  }
  FSlideOutStartWidth = BarWidth();
  FTimer2->start();
}

int TMenuFrame::SlideOutWidth(int startWidth, double progress)
{
  return startWidth - RoundEven(startWidth * EaseIn(progress / 1000.0));
}

void TMenuFrame::SlideOutTick()
{
  FSlideOutProgress = std::min(1000.0, FSlideOutProgress + 1000.0);
  pnlLeft->setFixedWidth(SlideOutWidth(FSlideOutStartWidth, FSlideOutProgress));
  repaint();
  if (FHost.Window != nullptr)
    FHost.Window->update();
  if (FSlideOutProgress < 1000.0)
    return;
  FTimer2->stop();
  ReleaseExportBitmap();
  hide();
  if (FHost.Released)
    FHost.Released(this);
  if (FHost.UpdateAllActions)
    FHost.UpdateAllActions();
  // Released on the next turn of the loop: this tick still runs inside the frame's timer.
  deleteLater();
}

void TMenuFrame::SelectPage(int page)
{
  if (Notebook1 == nullptr || page < 0 || page >= Notebook1->count())
    return;
  Notebook1->setCurrentIndex(page);
  if (page == pgHome)
    FillRecentList();
  else if (page == pgNew)
    TemplateFilter->clear();
  else if (page == pgPrint)
    pgPrintBeforeShow();
  else if (page == pgInfo)
    FitInfoList();
  for (int i = 0; i < 4; ++i)
    PageButton(i)->SetDimmed(i == page);
  if (page != pgPrint)
    ReleaseExportBitmap();
  pnlTop->update();
}

void TMenuFrame::FillRecentList()
{
  lstRecent->clear();
  if (FHost.Settings == nullptr)
    return;
  for (const QString& path : FHost.Settings->RecentProjects) {
    auto* item = new QListWidgetItem(QFileInfo(path).completeBaseName(), lstRecent);
    item->setData(RecentPathRole, path);
    item->setToolTip(path);
  }
  lstRecent->clearSelection();
  lstRecent->setCurrentRow(-1);
}

void TMenuFrame::RecentClicked()
{
  if (FHost.StopInterpreter)
    FHost.StopInterpreter();
  const QList<QListWidgetItem*> selected = lstRecent->selectedItems();
  if (selected.isEmpty() || FHost.Commands == nullptr)
    return;
  const QString path = selected.constFirst()->data(RecentPathRole).toString();
  switch (FHost.Commands->OpenRecent(path)) {
  case TNDProjectCommands::rrMissing:
    FillRecentList();
    return;
  case TNDProjectCommands::rrKept:
    lstRecent->clearSelection();
    return;
  case TNDProjectCommands::rrOpened:
    lstRecent->clearSelection();
    if (IsOpenAndVisible())
      CloseMenu();
    return;
  }
}

QString TMenuFrame::BannerTitle() const
{
  if (CurrentPage() == pgHome)
    return (FHost.Settings != nullptr ? FHost.Settings->CurrentLanguagePack().GetGreeting() : QString())
           + QStringLiteral("!");
  if (FInfoButton->Dimmed())
    return FInfoButton->Caption();
  if (FNewButton->Dimmed())
    return FNewButton->Caption();
  return FPrintPageButton->Caption();
}

void TMenuFrame::PaintBanner(QWidget* panel)
{
  const TTVCBPalette s = Scheme();
  QPainter p(panel);
  p.fillRect(panel->rect(), ColorToQColor(s.PaneColor));
  const int m = Scale(15);
  const QFontMetrics metrics(panel->font());
  const int h = metrics.height() + 1;
  p.setFont(panel->font());
  p.setPen(ColorToQColor(s.TextColor));
  p.drawText(QRect(m, panel->height() - m - h, panel->width() - m, h), Qt::AlignLeft | Qt::AlignVCenter,
             BannerTitle());
  p.setPen(QPen(ColorToQColor(s.PaneLineColor), 1.0));
  const double y = panel->height() - 0.5;
  p.drawLine(QPointF(0, y), QPointF(panel->width(), y));
}

void TMenuFrame::PaintInfoHeader(QWidget* panel)
{
  if (FHost.Editor == nullptr)
    return;
  const TTVCBPalette s = Scheme();
  const TTVCBAlgorithmProject& project = *FHost.Editor->Project();
  QPainter p(panel);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const int m = Scale(20);
  const int W = panel->width();
  const int H = panel->height();
  const int t = std::min(BarWidth() - 2, RoundEven((H - 2 * m) * 16.0 / 9.0));
  const QRect thumb(W - 1 - t - m, m, t, H - 2 * m);
  if (!FSnapshot.isNull())
    p.drawImage(thumb, FSnapshot);
  p.setPen(QPen(ColorToQColor(s.PaneLineColor), 1.0));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(thumb).adjusted(0.5, 0.5, -0.5, -0.5));

  QFont nameFont = pnlTop->font();
  nameFont.setBold(false);
  nameFont.setPixelSize(std::max(1, nameFont.pixelSize() - 2));
  p.setFont(nameFont);
  p.setPen(ColorToQColor(Accent()));
  QString name = QString::fromStdString(project.Name).trimmed();
  if (name.isEmpty())
    name = Text(2030);
  p.drawText(QRect(m, 0, thumb.left() - m, H - Scale(50)), Qt::AlignLeft | Qt::AlignBottom,
             QFontMetrics(nameFont).elidedText(name, Qt::ElideRight, thumb.left() - m));
  if (!project.FileName.empty()) {
    p.setFont(FInfoButton->font());
    p.setPen(ColorToQColor(s.TextColor));
    const QRect line(m, H - Scale(50), thumb.left() - m, Scale(25));
    const QString text = Text(2029) + QStringLiteral(": ") + QString::fromStdString(project.FileName);
    p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(p.font()).elidedText(text, Qt::ElideRight, line.width()));
  }
}

// A long time shows hours, minutes and seconds; the zone name Qt adds only crowded the date
// out of its column.
QString LongTimeWithoutZone(const QLocale& locale)
{
  const QString format = locale.timeFormat(QLocale::LongFormat);
  QString out;
  bool quoted = false;
  for (const QChar c : format) {
    if (c == QLatin1Char('\'')) {
      quoted = !quoted;
    }
    if (quoted || c != QLatin1Char('t')) {
      out += c;
    }
  }
  return out.simplified();
}

TMenuFrame::TInfoList TMenuFrame::InfoList() const
{
  TInfoList list;
  list.Regular = FInfoButton->font();
  list.Bold = list.Regular;
  list.Bold.setBold(true);
  const TTVCBAlgorithmProject& project = *FHost.Editor->Project();
  const QLocale locale = FHost.Settings != nullptr ? FHost.Settings->CurrentLanguagePack().GetFormatSettings() : QLocale();
  auto date = [&locale](const QDateTime& d) {
    return locale.toString(d.date(), QLocale::LongFormat) + QStringLiteral(", ")
           + locale.toString(d.time(), LongTimeWithoutZone(locale));
  };
  list.Values = {QString::fromStdString(project.Author), date(project.DateCreated), date(project.DateModified)};
  list.Shown = list.Values;
  const std::array<int, 3> labels{2025, 2026, 2027};
  const int W = pnlInfoList->width();
  const int H = pnlInfoList->height();
  const std::array<int, 4> rows{0, RoundEven(H / 3.0), RoundEven(2.0 * H / 3.0), H};
  // The values' column ends in the middle, or further right when a date needs more room, as
  // long as the description keeps a third of the panel and its heading whole. A date longer
  // than that goes on over more lines, broken between words. So a long date ("poniedziałek,
  // 26 października 2026, 22:28:38") is never cut at the size the program opens with. The
  // author is cut as before when it is too long.
  const QFontMetrics metrics(list.Regular);
  const auto wrap = [&metrics](const QString& text, int width) {
    QStringList lines;
    for (const QString& word : text.split(QLatin1Char(' '))) {
      if (!lines.isEmpty() && metrics.horizontalAdvance(lines.back() + QLatin1Char(' ') + word) < width)
        lines.back() += QLatin1Char(' ') + word;
      else
        lines.append(word);
    }
    return lines.join(QLatin1Char('\n'));
  };
  const auto widest = [&metrics](const QString& text) {
    int width = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
      width = std::max(width, metrics.horizontalAdvance(line) + 1);
    return width;
  };
  const int valueLeft = Scale(180);
  const int half = RoundEven(W / 2.0);
  list.DescriptionLabel = Text(2028) + ":";
  const int description = std::max(RoundEven(W / 3.0), QFontMetrics(list.Bold).horizontalAdvance(list.DescriptionLabel) + 1);
  const int room = std::max(half, W - description - Scale(5)) - valueLeft;
  int needed = std::max(widest(list.Values[1]), widest(list.Values[2]));
  list.Wrapped = needed > room;
  if (list.Wrapped) {
    for (size_t i = 1; i < list.Values.size(); ++i)
      list.Shown[i] = wrap(list.Values[i], room);
    needed = std::max(widest(list.Shown[1]), widest(list.Shown[2]));
  }
  const int valueRight = std::min(std::max(half, valueLeft + needed), W);
  for (size_t i = 0; i < labels.size(); ++i) {
    const int h = rows[i + 1] - rows[i];
    list.Labels[i] = Text(labels[i]) + ":";
    list.LabelBoxes[i] = QRect(Scale(20), rows[i], Scale(160), h);
    list.ValueBoxes[i] = QRect(valueLeft, rows[i], valueRight - valueLeft, h);
  }
  const int x = valueRight + Scale(5);
  list.DescriptionLabelBox = QRect(x, 0, W - x, rows[1]);
  list.DescriptionBox = QRect(x, rows[1], W - x, H - rows[1]);
  return list;
}

void TMenuFrame::FitInfoList()
{
  if (FHost.Editor == nullptr || pnlInfoList == nullptr)
    return;
  const TInfoList list = InfoList();
  qsizetype lines = 1;
  for (const QString& value : list.Shown)
    lines = std::max(lines, value.count(QLatin1Char('\n')) + 1);
  pnlInfoList->setFixedHeight(
      std::max(90, 3 * (int(lines) * QFontMetrics(list.Regular).lineSpacing() + Scale(6))));
}

void TMenuFrame::PaintInfoList(QWidget* panel)
{
  if (FHost.Editor == nullptr)
    return;
  const TTVCBPalette s = Scheme();
  const TInfoList list = InfoList();
  QPainter p(panel);
  p.setPen(ColorToQColor(s.TextColor));
  for (size_t i = 0; i < list.Values.size(); ++i) {
    p.setFont(list.Bold);
    p.drawText(list.LabelBoxes[i], Qt::AlignLeft | Qt::AlignVCenter, list.Labels[i]);
    p.setFont(list.Regular);
    QStringList lines = list.Shown[i].split(QLatin1Char('\n'));
    for (QString& line : lines)
      line = QFontMetrics(list.Regular).elidedText(line, Qt::ElideRight, list.ValueBoxes[i].width());
    p.drawText(list.ValueBoxes[i], Qt::AlignLeft | Qt::AlignVCenter, lines.join(QLatin1Char('\n')));
  }
  p.setFont(list.Bold);
  p.drawText(list.DescriptionLabelBox, Qt::AlignLeft | Qt::AlignVCenter, list.DescriptionLabel);
  QString description = QString::fromStdString(FHost.Editor->Project()->Description).trimmed();
  if (description.isEmpty())
    description = Text(1201);
  p.setFont(list.Regular);
  p.drawText(list.DescriptionBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, description);
}

void TMenuFrame::ApplyMenuTexts()
{
  if (FHost.Settings == nullptr)
    return;
  const std::array<std::pair<TTVCBButton*, int>, 13> captions{{{FHomeButton, 1500},
                                                                {FInfoButton, 1501},
                                                                {FNewButton, 1502},
                                                                {FPrintPageButton, 1503},
                                                                {FOpenButton, 1504},
                                                                {FSaveButton, 1505},
                                                                {FSaveAsButton, 1506},
                                                                {FOptionsButton, 1507},
                                                                {FExitButton, 1508},
                                                                {FNewBlankButton, 1509},
                                                                {FMoreTemplatesButton, 1510},
                                                                {FEditPropertiesButton, 1511},
                                                                {FPrintButton, 1516}}};
  for (const auto& [button, id] : captions)
    button->SetCaption(Text(id));
  if (FHost.WelcomeReturnAction == nullptr)
    FWelcomeButton->SetCaption(Text(4080));
  if (!FTimer2->isActive() && !FClosing)
    pnlLeft->setFixedWidth(FullBarWidth());
  // The button spans the left third of the page, yet never cuts its caption.
  const int editWidth = FEditPropertiesButton->PreferredSize().width();
  FEditPropertiesButton->setMinimumWidth(editWidth);
  FEditPropertiesButton->setMaximumWidth(std::max(250, editWidth));
  FExportImageButton->SetCaption(Text(1512));
  FExportImageButton->setToolTip(Text(1513));
  FExportPdfButton->SetCaption(Text(1514));
  FExportPdfButton->setToolTip(Text(1515));
  lbTitleRecent->setText(Text(2032));
  TemplateFilter->setPlaceholderText(Text(2033));
  lbTitleExport->setText(Text(2034));
  lbSubPExport->setText(Text(2035));
  lbTitlePrint->setText(Text(2036));
  lbPrintOpts->setText(Text(2037));
  // The command column is never narrower than its widest caption; the preview gives way.
  int column = sbExportPrint->widget()->minimumSizeHint().width();
  for (TTVCBButton* b : {FExportImageButton, FExportPdfButton, FPrintButton})
    column = std::max(column, b->PreferredSize().width() + 20);
  sbExportPrint->setMinimumWidth(column + sbExportPrint->verticalScrollBar()->sizeHint().width());
  // The print button keeps the width its caption needs.
  sbExportPrintResize();
  // Dates of another language may need another number of lines.
  FitInfoList();
  if (isVisible())
    update();
  pnlTop->update();
}

void TMenuFrame::ApplyMenuColors()
{
  const TTVCBPalette s = Scheme();
  const bool dark = IsDarkPalette(s);
  auto setBackground = [](QWidget* w, TColor c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, ColorToQColor(c));
    pal.setColor(QPalette::Base, ColorToQColor(c));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
  };
  auto setFontColor = [](QWidget* w, TColor c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, ColorToQColor(c));
    pal.setColor(QPalette::Text, ColorToQColor(c));
    w->setPalette(pal);
  };
  setBackground(this, s.DialogColor);
  setBackground(Notebook1, s.DialogColor);
  for (int i = 0; i < Notebook1->count(); ++i)
    setBackground(Notebook1->widget(i), s.DialogColor);
  setBackground(pnlInfoList, s.DialogColor);
  setBackground(pnlHomeNew, s.DialogColor);
  for (QLabel* l : {lbTitleExport, lbTitlePrint, lbTitleRecent, lbPrintOpts})
    setFontColor(l, Accent());
  setFontColor(lbSubPExport, s.TextColor);
  for (QScrollArea* box : {sbExportPrint, sbExportPreview}) {
    setBackground(box, s.DialogColor);
    setBackground(box->viewport(), s.DialogColor);
    setBackground(box->widget(), s.DialogColor);
  }

  // The accent may have changed: the bar's buttons follow it.
  TTVCBButtonStyle barStyle = ButtonStyleFromColor(Accent());
  barStyle.Radius = 0;
  for (TTVCBButton* b : pnlLeft->findChildren<TTVCBButton*>(QString(), Qt::FindDirectChildrenOnly))
    b->SetStyle(barStyle);

  FExportImageButton->SetStyle(dark ? DarkButtonStyle() : LightButtonStyle());
  FExportImageButton->SetFontColor(s.TextColor);
  FExportImageButton->ApplyStyleToSiblings();
  FEditPropertiesButton->AssignStyle(*FExportImageButton);
  FEditPropertiesButton->update();
  FNewBlankButton->AssignStyle(*FEditPropertiesButton);
  FNewBlankButton->ApplyStyleToSiblings();
  FNewBlankButton->update();

  setFontColor(ListView1, s.TextColor);
  setBackground(ListView1, s.DialogColor);
  setBackground(lstRecent, s.DialogColor);
  setFontColor(TemplateFilter, s.TextColor);
  QPalette filterPalette = TemplateFilter->palette();
  filterPalette.setColor(QPalette::PlaceholderText, QColor(0x99, 0x99, 0x99));
  TemplateFilter->setPalette(filterPalette);
  setBackground(TemplateFilter, dark ? Lighten(s.DialogColor, 0.1) : 0xFFFFFFu);
  lstRecent->update();
  pnlInfoPrev->update();
  for (QWidget* w : {static_cast<QWidget*>(lstRecent), static_cast<QWidget*>(ListView1),
                     static_cast<QWidget*>(sbExportPreview), static_cast<QWidget*>(sbExportPrint)})
    SetControlDarkMode(w, dark);
  pnlExportPreview->update();
  update();
  pnlLeft->update();
}

// ---- Print Or Export ---------------------------------------------------------------------------

TNDDialogService& TMenuFrame::Ask() const
{
  return FHost.Dialogs != nullptr ? *FHost.Dialogs : DialogService();
}

QPrinter& TMenuFrame::Printer() const
{
  return FHost.Printer != nullptr ? *FHost.Printer : CurrentPrinter();
}

void TMenuFrame::ShowError(const QString& text)
{
  Ask().Error(window(), Text(201), text);
}

void TMenuFrame::pgPrintBeforeShow()
{
  FExportBitmap = QImage();
  TTVCBAlgorithmProject* project = FHost.Editor != nullptr ? FHost.Editor->Project() : nullptr;
  if (project != nullptr && project->Flowcharts != nullptr) {
    TTVCBFunctionFlowchartList& charts = *project->Flowcharts;
    const std::int64_t active = charts.ActiveIndex >= 0 && charts.ActiveIndex < charts.Count() ? charts.ActiveIndex : 0;
    if (charts.Count() > 0)
      FExportBitmap = RenderExportBitmap(*charts.GetItem(active));
  }
  if (FHost.RefreshFunctionList)
    FHost.RefreshFunctionList();
  FitExportPreview();
}

void TMenuFrame::pgPrintResize()
{
  // The layout's stretch keeps the preview box at 53.8 % of the page; its paper follows.
  FitExportPreview();
}

void TMenuFrame::sbExportPrintResize()
{
  const int preferred = FPrintButton->PreferredSize().width();
  // The scroll box has its new size already; its viewport follows only after this event.
  const int room = sbExportPrint->width() - 20;
  FPrintButton->setFixedWidth(room > 0 ? std::min(preferred, room) : preferred);
}

void TMenuFrame::FitExportPreview()
{
  if (sbExportPreview == nullptr)
    return;
  const QSize box = sbExportPreview->viewport()->size();
  const QSize page = PrinterPageSize(Printer());
  FPreviewScale = PreviewScale(box, page);
  pnlExportPreview->setGeometry(PreviewPanelRect(box, page, FPreviewScale));
  pnlExportPreview->update();
}

void TMenuFrame::PaintExportPreview(QWidget* panel)
{
  QPainter p(panel);
  QPrinter& printer = Printer();
  const QSize print = FExportBitmap.isNull()
                          ? QSize()
                          : PrintSize(FExportBitmap.size(), printer.logicalDpiX(), printer.logicalDpiY(),
                                      PrinterPageSize(printer));
  PaintPrintPreview(p, panel->size(), FExportBitmap, print, FPreviewScale, Scheme().PaneLineColor);
}

void TMenuFrame::ExportImage()
{
  const std::optional<TNDSaveChoice> choice =
      Ask().SaveFileChoice(window(), Text(2034), QtFileFilter(ImageExportFilter), 1);
  if (!choice)
    return;
  try {
    ExportImageFile(FExportBitmap, choice->FileName,
                    FHost.Settings != nullptr ? FHost.Settings->ExportColor : TColor{0xFFFFFFu});
  } catch (const std::exception& e) {
    ShowError(QString::fromUtf8(e.what()));
  }
}

void TMenuFrame::ExportPdf()
{
  const std::optional<TNDSaveChoice> choice = Ask().SaveFileChoice(window(), Text(2034), QtFileFilter(Text(2031)), 1);
  if (!choice)
    return;
  TPdfInfo info;
  if (FHost.Editor != nullptr && FHost.Editor->Project() != nullptr) {
    info.Title = QString::fromStdString(FHost.Editor->Project()->Name);
    info.Author = QString::fromStdString(FHost.Editor->Project()->Author);
  }
  try {
    ExportPdfFile(FExportBitmap, choice->FileName, choice->FilterIndex, info);
  } catch (const std::exception& e) {
    ShowError(QString::fromUtf8(e.what()));
  }
}

void TMenuFrame::BtnPrintClick()
{
  try {
    PrintBitmap(FExportBitmap, Printer(), Text(2023));
  } catch (const std::exception& e) {
    ShowError(QString::fromUtf8(e.what()));
  }
}

void TMenuFrame::lbPrintOptsClick()
{
  if (Ask().PrinterSetup(window(), Printer()))
    FitExportPreview();
}

void ShowMenuFrame(QPointer<TMenuFrame>& current, const TNDMenuFrameHost& host, int sessionMode)
{
  if (sessionMode == 2)
    return;
  try {
    if (current)
      CloseMenuFrame(current);
    auto* frame = new TMenuFrame(host);
    frame->setObjectName(QStringLiteral("menu_frame%1").arg(QRandomGenerator::global()->bounded(2147483647)));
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
    TMenuFrame* frame = current;
    current = nullptr;
    frame->CloseMenu();
  }
}

/*
 * Builds the welcome window as a stay-on-top top-level window with four parts: an animated header,
 * two stacked pages and a close bar. The offline page holds a new-blank-project button and up to
 * 15 recent projects; the online page holds the sign-in fields, a check panel with a server
 * address field and a pill-shaped login button. The global frmWelcome tracks the live instance, so
 * DialogOwnerOver can hand out this window as a dialog owner while it is visible. Each show the
 * program asks for resets the window's state and reapplies language, recent list and colours.
 * pgOnlineBeforeShow places the sign-in controls by hand and reruns on every resize, state change,
 * page switch and language change. Closing without a choice, or pressing the close button, ends
 * the program through the replaceable Terminate hook.
 */
#include "app/welcome/Welcome.h"

#include "app/MainForm.h"
#include "app/WindowAppearance.h"
#include "app/welcome/WelcomePanel.h"
#include "collab/SessionAddress.h"
#include "ui/buttons/Button.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/theme/ButtonStyle.h"
#include "ui/theme/Dpi.h"
#include "ui/theme/Palette.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

// Set by the constructor; the destructor clears it only while it still points at that instance.
TfrmWelcome* frmWelcome = nullptr;

// Returns this window only while it is visible; otherwise it returns the given fallback.
QWidget* DialogOwnerOver(QWidget* fallback)
{
  return frmWelcome != nullptr && frmWelcome->isVisible() ? frmWelcome : fallback;
}

// A static, replaceable hook; QuitApplication calls it only when it is set.
std::function<void(int)> TfrmWelcome::Terminate = [](int code) {
  // exit, not quit: quit would first ask every window to close, and the main window's close
  // query would then ask to save and write the settings.
  QCoreApplication::exit(code);
};

namespace {

// Sign-in page placement (96-DPI pixels): the tops of the fields below the text.
constexpr int LoginTop = 80;
constexpr int PasswordTop = 130;
constexpr int OnlineCheckTop = 170;
// The 75-high check panel spans 170 to 245, which leaves a gap above the login button.
constexpr int LoginButtonTop = 262;

// Copies the palette, changes one role and sets it back, so the widget's other colours stay as
// they were.
void SetColor(QWidget* w, QPalette::ColorRole role, TColor c)
{
  QPalette pal = w->palette();
  pal.setColor(role, ColorToQColor(c));
  w->setPalette(pal);
}

// Fixed white base and black text in both schemes; only edAddress's base colour is changed later,
// by UpdateAddressColor.
QLineEdit* NewEdit(const char* name, QWidget* parent)
{
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setFrame(false);
  QFont font = edit->font();
  font.setPixelSize(13);
  edit->setFont(font);
  QPalette pal = edit->palette();
  pal.setColor(QPalette::Base, Qt::white);
  pal.setColor(QPalette::Text, Qt::black);
  pal.setColor(QPalette::PlaceholderText, QColor(0x80, 0x80, 0x80));
  edit->setPalette(pal);
  return edit;
}

}  // namespace

TfrmWelcome::TfrmWelcome(TMainForm& main) : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint), FMain(main)
{
  // Registered first, so DialogOwnerOver can return this window as soon as it is visible.
  frmWelcome = this;
  setObjectName(QStringLiteral("frmWelcome"));
  // A fixed title until ApplyLanguage sets the language pack's text on the first show.
  setWindowTitle(QString::fromUtf8("Witamy w Nodrelu"));
  // Closing with a choice must not end the program; without one the window ends it itself.
  setAttribute(Qt::WA_QuitOnClose, false);
  setAutoFillBackground(true);
  setMinimumSize(550, 500);
  resize(650, 500);
  // Centres the 650 x 500 window on the primary screen's available area; it is left where it is
  // when there is no screen.
  if (const QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr)
    move(screen->availableGeometry().center() - rect().center());

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  BuildHeader();
  column->addWidget(pnlTop);
  ntTabs = new QStackedWidget(this);
  ntTabs->setObjectName(QStringLiteral("ntTabs"));
  ntTabs->setAutoFillBackground(true);
  // ntTabs' resizes are watched so the hand-placed sign-in controls follow its width.
  ntTabs->installEventFilter(this);
  auto* tabsFrame = new QVBoxLayout;
  tabsFrame->setContentsMargins(30, 30, 30, 30);
  tabsFrame->addWidget(ntTabs);
  column->addLayout(tabsFrame, 1);
  BuildOfflinePage();
  BuildOnlinePage();
  BuildClosePanel();
  column->addWidget(pnlClose);

  FQuitting = false;
  FHeaderTimer = new QTimer(this);
  // Started on each program-driven show and stopped on close.
  FHeaderTimer->setInterval(15);
  connect(FHeaderTimer, &QTimer::timeout, this, &TfrmWelcome::HeaderAnimationTimer);
  FHeaderCounter = 0;
  FHeaderFalling = false;

  // The page switches are actions so that keyPressEvent's Shift shortcuts can trigger them.
  acOffline = new QAction(this);
  acOffline->setObjectName(QStringLiteral("acOffline"));
  connect(acOffline, &QAction::triggered, this, [this] { ShowPage(0); });
  acOnline = new QAction(this);
  acOnline->setObjectName(QStringLiteral("acOnline"));
  connect(acOnline, &QAction::triggered, this, [this] { ShowPage(1); });

  ntTabs->setCurrentIndex(0);
  // edAddress exists only once BuildOnlinePage has run; the default address is also the first
  // fallback edAddressEditingDone restores.
  edAddress->setText(DefaultServerAddress());
  FLastValidAddress = edAddress->text();
}

TfrmWelcome::~TfrmWelcome()
{
  if (frmWelcome == this) frmWelcome = nullptr;
}

void TfrmWelcome::BuildHeader()
{
  auto* top = new TWelcomePanel("pnlTop", this);
  top->setFixedHeight(80);
  // Mouse tracking lets moves without a pressed button reach OnMouseMove, which stores the pointer
  // for pnlTopPaint and repaints.
  top->setMouseTracking(true);
  QFont font(QStringLiteral("Segoe UI"));
  font.setPixelSize(17);
  top->setFont(font);
  top->OnPaint = [this](QPainter& p) { pnlTopPaint(p); };
  top->OnClick = [this](QPoint at) { pnlTopClick(at); };
  top->OnMouseMove = [this, top](QPoint at) {
    FHeaderMouse = at;
    top->update();
  };
  pnlTop = top;
}

void TfrmWelcome::BuildOfflinePage()
{
  pgOffline = new QWidget(ntTabs);
  pgOffline->setObjectName(QStringLiteral("pgOffline"));
  auto* layout = new QVBoxLayout(pgOffline);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  pnlNewEmpty = new QWidget(pgOffline);
  pnlNewEmpty->setObjectName(QStringLiteral("pnlNewEmpty"));
  // The 40-pixel button plus the layout's 10-pixel top and bottom margins.
  pnlNewEmpty->setFixedHeight(40 + 20);
  auto* newLayout = new QVBoxLayout(pnlNewEmpty);
  newLayout->setContentsMargins(10, 10, 10, 10);
  FNewBlankButton = new TTVCBButton(pnlNewEmpty);
  FNewBlankButton->setObjectName(QStringLiteral("FNewBlankButton"));
  FNewBlankButton->SetAutoSize(false);
  FNewBlankButton->SetTextDirection(TTVCBButton::tdLeft);
  FNewBlankButton->GlyphSize = QPoint(24, 24);
  FNewBlankButton->OnDrawGlyph = [](TTVCBButton& b, QPainter& p, const QRect& r) {
    // A plus sign in the caption's colour.
    const double s = PixelsPerInch() / 96.0;
    const int inset = static_cast<int>(std::lround(2 * s));
    const QRectF box = QRectF(r).adjusted(inset, inset, -inset, -inset);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ColorToQColor(b.FontColor()), 1.5 * s));
    p.drawLine(QPointF(box.center().x(), box.top()), QPointF(box.center().x(), box.bottom()));
    p.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
  };
  FNewBlankButton->OnClick = [this](TTVCBButton&) { NewBlankClick(); };
  newLayout->addWidget(FNewBlankButton);
  layout->addWidget(pnlNewEmpty);

  lbRecent = new QLabel(pgOffline);
  lbRecent->setObjectName(QStringLiteral("lbRecent"));
  QFont recentFont = lbRecent->font();
  recentFont.setPixelSize(20);
  lbRecent->setFont(recentFont);
  lbRecent->setContentsMargins(10, 10, 10, 5);
  layout->addWidget(lbRecent);

  sbRecent = new QScrollArea(pgOffline);
  sbRecent->setObjectName(QStringLiteral("sbRecent"));
  sbRecent->setFrameShape(QFrame::NoFrame);
  sbRecent->setWidgetResizable(true);
  sbRecent->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("sbRecentContent"));
  auto* list = new QVBoxLayout(content);
  list->setContentsMargins(5, 0, 5, 0);
  list->setSpacing(5);
  // The stretch stays last; BuildRecentList inserts the buttons at positions 0 to n-1 ahead of it,
  // so they pack at the top.
  list->addStretch(1);
  sbRecent->setWidget(content);
  auto* scrollFrame = new QVBoxLayout;
  scrollFrame->setContentsMargins(10, 10, 10, 10);
  scrollFrame->addWidget(sbRecent);
  layout->addLayout(scrollFrame, 1);
  ntTabs->addWidget(pgOffline);
}

void TfrmWelcome::BuildOnlinePage()
{
  auto* page = new TWelcomePanel("pgOnline", ntTabs);
  page->OnPaint = [this](QPainter& p) { pgOnlinePaint(p); };
  pgOnline = page;

  lbLoginTxt = new QLabel(pgOnline);
  lbLoginTxt->setObjectName(QStringLiteral("lbLoginTxt"));
  lbLoginTxt->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  lbLoginTxt->setWordWrap(true);
  QFont textFont = lbLoginTxt->font();
  textFont.setPixelSize(13);
  lbLoginTxt->setFont(textFont);

  edLogin = NewEdit("edLogin", pgOnline);
  edLogin->setPlaceholderText(QString::fromUtf8("Nazwa użytkownika"));
  edPassword = NewEdit("edPassword", pgOnline);
  edPassword->setEchoMode(QLineEdit::Password);
  // A fixed 300-pixel width lets pgOnlineBeforeShow centre the fields; the filter turns Enter into
  // Login and repaints on focus changes.
  for (QLineEdit* edit : {edLogin, edPassword}) {
    edit->setFixedWidth(300);
    edit->installEventFilter(this);
  }

  auto* check = new TWelcomePanel("pnlOnlineCheck", pgOnline);
  // 400 x 75 is only the starting size; FitOnlineCheck widens the panel to fit the caption.
  check->setFixedSize(400, 75);
  check->setFocusPolicy(Qt::StrongFocus);
  check->setMouseTracking(true);
  check->OnPaint = [this](QPainter& p) { pnlOnlineCheckPaint(p); };
  // Only the strip left of the address field toggles; clicks beside, above or below the field do
  // nothing.
  check->OnClick = [this](QPoint at) {
    if (OnlineCheckClickArea().contains(at)) ToggleOnlineCheck();
  };
  check->OnMouseMove = [this](QPoint at) { pnlOnlineCheckMouseMove(at); };
  // Return, Enter and Space toggle the check from the keyboard; any other key returns false and is
  // left unhandled.
  check->OnKey = [this](QKeyEvent& e) {
    if (e.key() != Qt::Key_Return && e.key() != Qt::Key_Enter && e.key() != Qt::Key_Space) return false;
    ToggleOnlineCheck();
    return true;
  };
  pnlOnlineCheck = check;
  edAddress = NewEdit("edAddress", pnlOnlineCheck);
  edAddress->setAlignment(Qt::AlignCenter);
  // x 150 and width 230 (400 - 150 - 20) are starting values; FitOnlineCheck moves the field to 70
  // plus the caption width.
  edAddress->setGeometry(150, 30, 400 - 150 - 20, QFontMetrics(edAddress->font()).height() + 6);
  // Disabled means the check is off: OnlineCheckOn reads this field's enabled state, so the field
  // itself holds the check's value.
  edAddress->setEnabled(false);
  edAddress->installEventFilter(this);
  // Each finished edit is validated, and a rejected address is rolled back.
  connect(edAddress, &QLineEdit::editingFinished, this, &TfrmWelcome::edAddressEditingDone);

  pnlLogin = new QWidget(pgOnline);
  pnlLogin->setObjectName(QStringLiteral("pnlLogin"));
  pnlLogin->setFixedSize(140, 40);
  auto* loginLayout = new QVBoxLayout(pnlLogin);
  loginLayout->setContentsMargins(0, 0, 0, 0);
  FLoginButton = new TTVCBButton(pnlLogin);
  FLoginButton->setObjectName(QStringLiteral("FLoginButton"));
  FLoginButton->SetAutoSize(false);
  FLoginButton->OnClick = [this](TTVCBButton&) { Login(); };
  loginLayout->addWidget(FLoginButton);
  ntTabs->addWidget(pgOnline);
}

void TfrmWelcome::BuildClosePanel()
{
  pnlClose = new QWidget(this);
  pnlClose->setObjectName(QStringLiteral("pnlClose"));
  // 30 high unless the button's caption needs more.
  pnlClose->setMinimumHeight(30 + 16);
  auto* row = new QHBoxLayout(pnlClose);
  row->setContentsMargins(8, 8, 12, 8);
  row->addStretch(1);
  FCloseButton = new TTVCBButton(pnlClose);
  FCloseButton->setObjectName(QStringLiteral("FCloseButton"));
  FCloseButton->SetAutoSize(false);
  FCloseButton->setMinimumWidth(80);
  // Ends the program, the same as closing the window without a choice.
  FCloseButton->OnClick = [this](TTVCBButton&) { QuitApplication(); };
  row->addWidget(FCloseButton);
}

QString TfrmWelcome::Text(int id) const
{
  // Returns empty text when the main form has no settings.
  return FMain.Settings ? FMain.Settings->CurrentLanguagePack().GetText(static_cast<std::uint64_t>(id)) : QString();
}

void TfrmWelcome::showEvent(QShowEvent* event)
{
  QWidget::showEvent(event);
  // Spontaneous shows come from the window system, such as a restore from minimised; only shows
  // the program asks for reset the window.
  if (event->spontaneous()) return;
  SetColor(this, QPalette::Window, FMain.GetColorScheme().WindowColor);
  ntTabs->setCurrentIndex(0);
  pgOnlineBeforeShow();
  // A sign-in flag left over from an earlier showing must not keep blocking the close.
  FLoginRunning = false;
  ApplyLanguage();
  BuildRecentList();
  ApplyColorMode();
  FHeaderTimer->start();
  // Cleared last, so a choice made in an earlier showing does not stop a later close from ending
  // the program.
  FChoiceMade = false;
}

void TfrmWelcome::ApplyLanguage()
{
  setWindowTitle(Text(2900));
  FCloseButton->SetCaption(Text(300));
  // 80 wide unless the caption needs more ("Abbrechen").
  FCloseButton->setFixedWidth(std::max(80, FCloseButton->PreferredSize().width()));
  FNewBlankButton->SetCaption(Text(1509));
  lbRecent->setText(Text(2032));
  lbLoginTxt->setText(Text(2903));
  edLogin->setPlaceholderText(Text(2904));
  edPassword->setPlaceholderText(Text(2905));
  FLoginButton->SetCaption(Text(2906));
  // The check panel's width depends on the caption text, so it is refitted whenever the language
  // changes.
  FitOnlineCheck();
  pnlTop->update();
  pnlOnlineCheck->update();
}

void TfrmWelcome::FitOnlineCheck()
{
  // The check's caption takes at most two lines: the narrowest width at which it does, from the
  // 80 pixels it always had, and the address field moves right by what the caption needs more.
  const QFontMetrics metrics(FCloseButton->font());
  const QString caption = Text(2907);
  int width = 80;
  // Widens in 4-pixel steps: a caption that needs three lines at 80, 84 and 88 but two at 92 ends
  // with width 92. The loop also stops at 300, even if the caption still needs more lines.
  while (width < 300
         && metrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, caption).height() > 2 * metrics.height())
    width += 4;
  const int addressWidth = 400 - 150 - 20;
  edAddress->move(70 + width, edAddress->y());
  // With width 92 the field starts at 162 and the panel becomes 70 + 92 + 230 + 20 = 412 wide.
  pnlOnlineCheck->setFixedSize(70 + width + addressWidth + 20, pnlOnlineCheck->height());
  // Recentres the resized panel on the page.
  pgOnlineBeforeShow();
}

void TfrmWelcome::ApplyColorMode()
{
  const TTVCBPalette scheme = FMain.GetColorScheme();
  const bool dark = IsDarkPalette(scheme);
  // The close button is styled from the scheme and then serves as the template the other buttons
  // copy.
  FCloseButton->SetStyle(dark ? DarkButtonStyle() : LightButtonStyle());
  FCloseButton->SetFontColor(scheme.TextColor);
  for (TTVCBButton* big : {FNewBlankButton, FLoginButton}) {
    big->AssignStyle(*FCloseButton);
    QFont font = big->font();
    font.setPixelSize(18);
    big->setFont(font);
  }
  TTVCBButtonStyle pill = FLoginButton->Style();
  // Half the 40-pixel panel height (20) rounds the login button's ends into a pill.
  pill.Radius = pnlLogin->height() / 2.0;
  FLoginButton->SetStyle(pill);

  const QList<TTVCBButton*> recent = RecentButtons();
  if (!recent.isEmpty()) {
    // The first recent button gets borders the same colour as its fill, and ApplyStyleToSiblings
    // then passes that style on to its siblings in the list.
    TTVCBButton& first = *recent.front();
    first.AssignStyle(*FCloseButton);
    TTVCBButtonStyle flat = first.Style();
    flat.Normal.Border = flat.Normal.Fill;
    first.SetStyle(flat);
    first.ApplyStyleToSiblings();
  }

  for (QWidget* pane : {static_cast<QWidget*>(ntTabs), pgOffline, pgOnline, sbRecent->widget()})
    SetColor(pane, QPalette::Window, scheme.PaneColor);
  // ntTabs already fills its background from the constructor; these two are switched on here so
  // the pane colour actually gets painted.
  pgOffline->setAutoFillBackground(true);
  sbRecent->widget()->setAutoFillBackground(true);
  for (QLabel* label : {lbRecent, lbLoginTxt})
    SetColor(label, QPalette::WindowText, scheme.GroupFontColor);
  UpdateAddressColor();
  SetControlDarkMode(sbRecent, dark);
  update();
}

void TfrmWelcome::UpdateAddressColor()
{
  QPalette pal = edAddress->palette();
  // White while the check is on; the scheme's hover colour while it is off.
  const QColor fill = OnlineCheckOn() ? QColor(Qt::white) : ColorToQColor(FMain.GetColorScheme().ButtonFaceHover);
  // Set for all three colour groups, because the field is disabled while the check is off and a
  // disabled field draws from the Disabled group.
  pal.setColor(QPalette::Active, QPalette::Base, fill);
  pal.setColor(QPalette::Inactive, QPalette::Base, fill);
  pal.setColor(QPalette::Disabled, QPalette::Base, fill);
  // Readable on the dark scheme's grey as well.
  pal.setColor(QPalette::Disabled, QPalette::Text, ColorToQColor(FMain.GetColorScheme().TextColor));
  edAddress->setPalette(pal);
}

QList<TTVCBButton*> TfrmWelcome::RecentButtons() const
{
  QList<TTVCBButton*> buttons;
  // Walks the content's layout; the trailing stretch has no widget, and qobject_cast returns null
  // for it, so it is skipped.
  QLayout* list = sbRecent->widget()->layout();
  for (int i = 0; i < list->count(); ++i)
    if (auto* b = qobject_cast<TTVCBButton*>(list->itemAt(i)->widget()); b != nullptr) buttons << b;
  return buttons;
}

void TfrmWelcome::BuildRecentList()
{
  QWidget* content = sbRecent->widget();
  auto* list = static_cast<QVBoxLayout*>(content->layout());
  const QList<TTVCBButton*> old = RecentButtons();
  // Deleting a button also removes it from the layout before the new buttons are inserted.
  for (auto it = old.rbegin(); it != old.rend(); ++it)
    delete *it;
  const QStringList& recent = FMain.Settings->RecentProjects;
  // At most the first 15 of the settings' recent projects, kept in their stored order.
  const int count = static_cast<int>(std::min<qsizetype>(recent.size(), 15));
  for (int i = 0; i < count; ++i) {
    auto* button = new TTVCBButton(content);
    button->setObjectName(QStringLiteral("RecentButton%1").arg(i));
    button->setProperty("Tag", i);
    // The caption is the file name without its last suffix, so "plan.v2.ext" shows as "plan.v2";
    // the full path goes into the tooltip.
    button->SetCaption(QFileInfo(recent[i]).completeBaseName());
    button->setToolTip(recent[i]);
    button->SetTextDirection(TTVCBButton::tdLeft);
    button->SetAutoSize(false);
    button->setFixedHeight(36);
    button->GlyphSize = QPoint(16, 16);
    button->OnClick = [this](TTVCBButton& sender) {
      // The list is rebuilt inside; the button must outlive the click that runs it.
      QTimer::singleShot(0, this, [this, target = QPointer<TTVCBButton>(&sender)] {
        // The QPointer is null when the button was deleted before the queued call ran, and then
        // nothing happens.
        if (target) RecentProjectClick(*target);
      });
    };
    list->insertWidget(i, button);
  }
}

void TfrmWelcome::pgOnlineBeforeShow()
{
  const int w = ntTabs->width();
  // Never below 10, so a very narrow page still leaves the label a positive width.
  const int labelWidth = std::max(10, w - 90);
  lbLoginTxt->setGeometry(45, 10, labelWidth, lbLoginTxt->heightForWidth(labelWidth));
  const int editHeight = QFontMetrics(edLogin->font()).height() + 6;
  // Centred at fixed tops: in a 490-wide ntTabs the 300-wide edits start at x 95 and the 140-wide
  // login panel at 175.
  edLogin->setGeometry((w - edLogin->width()) / 2, LoginTop, edLogin->width(), editHeight);
  edPassword->setGeometry((w - edPassword->width()) / 2, PasswordTop, edPassword->width(), editHeight);
  pnlOnlineCheck->move((w - pnlOnlineCheck->width()) / 2, OnlineCheckTop);
  pnlLogin->move((w - pnlLogin->width()) / 2, LoginButtonTop);
}

void TfrmWelcome::resizeEvent(QResizeEvent* event)
{
  QWidget::resizeEvent(event);
  pgOnlineBeforeShow();
}

void TfrmWelcome::changeEvent(QEvent* event)
{
  QWidget::changeEvent(event);
  // Maximising and restoring also reflow the sign-in page.
  if (event->type() == QEvent::WindowStateChange) pgOnlineBeforeShow();
}

void TfrmWelcome::ShowPage(int index)
{
  ntTabs->setCurrentIndex(index);
  // The page is re-placed on every switch because its controls are positioned by hand.
  pgOnlineBeforeShow();
  ntTabs->currentWidget()->update();
  pnlTop->update();
}

void TfrmWelcome::HeaderAnimationTimer()
{
  // The counter climbs 1 to 100, falls 99 to 0 and climbs again: 200 ticks per cycle, about 3 s at
  // 15 ms a tick.
  if (FHeaderFalling) {
    if (--FHeaderCounter <= 0) FHeaderFalling = false;
  } else if (++FHeaderCounter >= 100) {
    FHeaderFalling = true;
  }
  pnlTop->update();
}

// The field itself, not its window: a running sign-in disables the whole window.
bool TfrmWelcome::OnlineCheckOn() const { return edAddress->isEnabledTo(this); }

void TfrmWelcome::ToggleOnlineCheck()
{
  // Flipping the field's enabled state is the toggle itself; the colour and the panel's drawing
  // then follow it.
  edAddress->setEnabled(!OnlineCheckOn());
  UpdateAddressColor();
  pnlOnlineCheck->update();
}

// The full panel height, from the panel's left edge to where the address field begins.
QRect TfrmWelcome::OnlineCheckClickArea() const { return QRect(0, 0, edAddress->x(), pnlOnlineCheck->height()); }

void TfrmWelcome::pnlOnlineCheckMouseMove(QPoint at)
{
  // Shows the check's caption as a tooltip and a hand cursor only over the clickable strip.
  if (OnlineCheckClickArea().contains(at)) {
    pnlOnlineCheck->setToolTip(Text(2907));
    pnlOnlineCheck->setCursor(Qt::PointingHandCursor);
  } else {
    pnlOnlineCheck->setToolTip(QString());
    pnlOnlineCheck->unsetCursor();
  }
}

void TfrmWelcome::edAddressEditingDone()
{
  QString host;
  quint16 port = 0;
  // A rejected address is replaced by the last accepted one, so after editing the field holds an
  // address that parsed.
  if (ParseServerAddress(edAddress->text(), host, port))
    FLastValidAddress = edAddress->text();
  else
    edAddress->setText(FLastValidAddress);
}

void TfrmWelcome::keyPressEvent(QKeyEvent* event)
{
  // Shift+1 and Shift+2 switch pages. X11 delivers the shifted symbol of the layout ("!" for 1;
  // "@" or, on a German layout, a double quote for 2); the digit-row keys also have fixed X11
  // key codes. The sign-in fields take these keys as typed characters before they get here.
  if (event->modifiers().testFlag(Qt::ShiftModifier)) {
    const int key = event->key();
    const quint32 code = event->nativeScanCode();
    if (key == Qt::Key_1 || key == Qt::Key_Exclam || code == 10) {
      acOffline->trigger();
      return;
    }
    if (key == Qt::Key_2 || key == Qt::Key_At || key == Qt::Key_QuoteDbl || code == 11) {
      acOnline->trigger();
      return;
    }
  }
  // All other keys go to the base handler.
  QWidget::keyPressEvent(event);
}

bool TfrmWelcome::eventFilter(QObject* watched, QEvent* event)
{
  // Does not return, so the resize still reaches ntTabs.
  if (watched == ntTabs && event->type() == QEvent::Resize) pgOnlineBeforeShow();
  const bool edit = watched == edLogin || watched == edPassword || watched == edAddress;
  // The page and the check panel are repainted as focus moves between the three fields.
  if (edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    pgOnline->update();
    pnlOnlineCheck->update();
  }
  if ((watched == edLogin || watched == edPassword) && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      Login();
      // Consumed, so the edit does not also act on Enter.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TfrmWelcome::closeEvent(QCloseEvent* event)
{
  if (FLoginRunning) {
    // Closing is refused while a sign-in is running.
    event->ignore();
    return;
  }
  event->accept();
  FHeaderTimer->stop();
  // Without a choice, closing ends the program; after a choice the window just closes and the
  // program goes on.
  if (!FChoiceMade) QuitApplication();
}

void TfrmWelcome::QuitApplication()
{
  FQuitting = true;
  hide();
  // Hides first, then ends the event loop with code 0 through Terminate; with no hook set, the
  // window is only hidden.
  if (Terminate) Terminate(0);
}

/*
 * Draws and runs the splash window: the constructor centres a fixed 450 x 300 frameless window and
 * creates two timers. Each show made by the program restarts a fade-in: the repaint timer raises
 * Alpha by 17 every 15 ms, then the one-second timer counts three ticks, calls ShowWelcome and
 * closes. Each repaint calls the static PaintFrame, which builds a premultiplied picture from the
 * growth value, and paintEvent copies that picture onto the translucent window. Both timers keep
 * the main window hidden while they run.
 */
#include "app/Splash.h"

#include "app/AppResources.h"
#include "ui/hints/HintGlobals.h"
#include "ui/menus/Shadow.h"
#include "ui/theme/Dpi.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include <cmath>

namespace {

constexpr int SplashWidth = 450;
constexpr int SplashHeight = 300;

QFont SplashFont(double pixelHeight, double fontScale)
{
  QFont font(QStringLiteral("Segoe UI"));
  // Rounded to the nearest pixel and kept at least 1: a height of 18 at fontScale 1.25 gives 22.5,
  // which lround makes 23.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelHeight * fontScale))));
  return font;
}

// The shadow layer: a grey rounded panel at opacity 140, its alpha blurred as the pop-up menus'
// shadows are, then given its grey back (premultiplied).
QImage ShadowLayer(int w, int h, const QRectF& panel, double radius, int blur)
{
  QImage layer(w, h, QImage::Format_ARGB32_Premultiplied);
  layer.fill(Qt::transparent);
  {
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(85, 85, 85, 140));
    p.drawRoundedRect(panel, radius, radius);
  }
  // With no blur the panel is returned as drawn. At alpha 0 the blur radius lround(15 s a) is 0,
  // so the first frame takes this path.
  if (blur <= 0) return layer;
  BlurShadowAlpha(layer, blur);
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(layer.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const int a = qAlpha(line[x]);
      // After the blur only alpha is meaningful, so each pixel's grey is rebuilt premultiplied,
      // with rounding: alpha 255 gives 85, and alpha 140 gives (11900 + 127) / 255 = 47.
      const int grey = (85 * a + 127) / 255;
      line[x] = qRgba(grey, grey, grey, a);
    }
  }
  return layer;
}

}  // namespace

TfrmSplash::TfrmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
  setObjectName(QStringLiteral("frmSplash"));
  setWindowTitle(QStringLiteral("Nodrel"));
  setAttribute(Qt::WA_TranslucentBackground);
  // Hiding the splash must never end the program.
  setAttribute(Qt::WA_QuitOnClose, false);
  setFixedSize(SplashWidth, SplashHeight);
  if (const QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr)
    move(screen->availableGeometry().center() - rect().center());

  TimerRepaint = new QTimer(this);
  TimerRepaint->setInterval(15);
  connect(TimerRepaint, &QTimer::timeout, this, &TfrmSplash::TimerRepaintTimer);
  TimerVisible = new QTimer(this);
  TimerVisible->setInterval(1000);
  connect(TimerVisible, &QTimer::timeout, this, &TfrmSplash::TimerVisibleTimer);
  TickCount = 0;
}

QString TfrmSplash::TopLine() { return QStringLiteral("Flowcharts that run"); }

void TfrmSplash::showEvent(QShowEvent* event)
{
  QWidget::showEvent(event);
  // Only a show made by the program restarts the fade; a spontaneous one from the window system
  // leaves the running timers alone.
  if (event->spontaneous()) return;
  TickCount = 0;
  Alpha = 0;
  TimerRepaint->start();
  PaintSplash();
}

void TfrmSplash::TimerRepaintTimer()
{
  PaintSplash();
  // Clamped at 255, so fifteen steps of 17 reach it exactly, and the equality test below ends the
  // fade after about 225 ms.
  Alpha = static_cast<std::uint8_t>(std::min(255, Alpha + 17));
  PaintSplash();
  // Repeated on every tick because MainWindow yields null until the main window exists, and it may
  // appear between ticks.
  HideMainWindow();
  if (Alpha == 255) {
    TimerRepaint->stop();
    TimerRepaintStopTimer();
  }
}

void TfrmSplash::TimerRepaintStopTimer() { TimerVisible->start(); }

void TfrmSplash::TimerVisibleTimer()
{
  ++TickCount;
  HideMainWindow();
  // Three one-second ticks after the fade ends, so the welcome window follows about three seconds
  // later.
  if (TickCount >= 3) {
    TimerVisible->stop();
    TimerVisibleStopTimer();
  }
}

void TfrmSplash::TimerVisibleStopTimer()
{
  // ShowWelcome may be empty. Closing only hides the splash, because WA_QuitOnClose is off.
  if (ShowWelcome) ShowWelcome();
  close();
}

void TfrmSplash::HideMainWindow()
{
  if (!MainWindow) return;
  if (QWidget* main = MainWindow(); main != nullptr) main->setVisible(false);
}

void TfrmSplash::PaintSplash()
{
  // s is the screen's pixels per inch over 96, so at 144 ppi every length in the frame is 1.5
  // times its 96 ppi value.
  FFrame = PaintFrame(width(), height(), Alpha, PixelsPerInch() / 96.0, HintScale);
  update();
}

void TfrmSplash::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  // The picture carries its own alpha: it replaces what is there instead of blending onto it.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(0, 0, FFrame);
}

QImage TfrmSplash::PaintFrame(int width, int height, std::uint8_t alpha, double s, double fontScale)
{
  // Clamped so the image is never empty, even before the widget has a size.
  const int w = std::max(1, width);
  const int h = std::max(1, height);
  const double a = alpha / 255.0;
  // The margin shrinks as the growth rises. At s = 1 it is 25 at alpha 0 and 20 at 255, so the
  // panel widens by 5 pixels on each side. Over the same fade the corner radius goes from 15 to
  // 10, the border from 0 to 2.5 and the shadow's blur from 0 to 15.
  const double m = 20 * s + 5 * s * (1 - a);
  const QRectF panel(QPointF(m, m), QPointF(w - 1 - m, h - 1 - m));

  // Premultiplied storage: every colour drawn with an alpha is stored multiplied by it.
  QImage picture(w, h, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);

  p.setOpacity(alpha / 255.0);
  p.drawImage(0, 0, ShadowLayer(w, h, panel, 10 * s, static_cast<int>(std::lround(15 * s * a))));
  p.setOpacity(1.0);

  const double radius = s * ((1 - a) * 5 + 10);
  const double border = 2.5 * s * a;
  p.setBrush(QColor(255, 131, 0));
  // A pen of width 0 would still draw a one-pixel cosmetic line, so the first frame uses no pen at
  // all.
  if (border > 0.0)
    p.setPen(QPen(Qt::white, border));
  else
    p.setPen(Qt::NoPen);
  p.drawRoundedRect(panel, radius, radius);

  p.setPen(Qt::white);
  QFont bold = SplashFont(18, fontScale);
  bold.setBold(true);
  p.setFont(bold);
  p.drawText(QPointF(35 * s, 35 * s + QFontMetricsF(bold).ascent()), TopLine());

  const int iconSize = static_cast<int>(std::lround(16 * s));
  const QImage icon = WhiteIconImage();
  if (!icon.isNull() && iconSize > 0)
    p.drawImage(QPointF(w - 1 - std::lround(51 * s), h - 1 - std::lround(51 * s)),
                icon.scaled(iconSize, iconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));

  QFont italic = SplashFont(16, fontScale);
  italic.setItalic(true);
  p.setFont(italic);
  const QFontMetricsF italicMetrics(italic);
  const double versionTop = h - 1 - 35 * s - italicMetrics.boundingRect(QStringLiteral("Yy")).height();
  // A wider stand-in for the interface font must not run the version into the icon.
  const QString version = QStringLiteral("1.2.0");
  const double iconLeft = w - 1 - std::lround(51 * s);
  // The version sits 82 s from the right edge unless that would bring it within 4 s of the icon.
  // At s = 1, w = 450 and an advance of 40, this gives min(367, 398 - 4 - 40 = 354), so it moves
  // left to 354.
  const double versionLeft = std::min(w - 1 - 82 * s, iconLeft - 4 * s - italicMetrics.horizontalAdvance(version));
  p.drawText(QPointF(versionLeft, versionTop + italicMetrics.ascent()), version);

  p.setFont(SplashFont(65, fontScale));
  p.drawText(QRectF(0, 0, w, h), Qt::AlignCenter, QStringLiteral("Nodrel"));
  p.end();
  return picture;
}

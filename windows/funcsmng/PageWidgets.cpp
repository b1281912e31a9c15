/*
 * Builds the small widgets the project manager's pages share. Tool buttons draw their glyphs with
 * QPainter lines inside the button's glyph rectangle and read their action's enabled state at
 * paint time. StyleToolButtons and ApplyGridColors take the page's current palette, so pages call
 * them again on every colour change. SetUpGrid fixes the grid's behaviour once, and
 * ApplyGridColors only sets its look.
 */
#include "windows/funcsmng/PageWidgets.h"

#include "ui/buttons/Button.h"
#include "ui/theme/ButtonStyle.h"
#include "ui/theme/Dpi.h"
#include "ui/theme/Shading.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTableWidget>

namespace {

// The glyph is drawn entirely inside r, with the pen set by the caller.
void DrawGlyph(QPainter& p, const QRectF& r, int glyph)
{
  const double l = r.left(), t = r.top(), w = r.width(), h = r.height();
  const QPointF mid = r.center();
  switch (glyph) {
    case glPlus:
      p.drawLine(QPointF(l, mid.y()), QPointF(l + w, mid.y()));
      p.drawLine(QPointF(mid.x(), t), QPointF(mid.x(), t + h));
      break;
    case glMinus: p.drawLine(QPointF(l, mid.y()), QPointF(l + w, mid.y())); break;
    // A single diagonal from the lower left quarter to the upper right quarter.
    case glRename: p.drawLine(QPointF(l + w / 4, t + h - h / 4), QPointF(l + w - w / 4, t + h / 4)); break;
    case glKind:
      // An arrow rising out of a shallow tray.
      p.drawLine(QPointF(l, t + h * 0.7), QPointF(l, t + h));
      p.drawLine(QPointF(l, t + h), QPointF(l + w, t + h));
      p.drawLine(QPointF(l + w, t + h), QPointF(l + w, t + h * 0.7));
      p.drawLine(QPointF(mid.x(), t + h * 0.75), QPointF(mid.x(), t));
      p.drawLine(QPointF(mid.x(), t), QPointF(mid.x() - w / 4, t + h / 4));
      p.drawLine(QPointF(mid.x(), t), QPointF(mid.x() + w / 4, t + h / 4));
      break;
    // The same tray as glKind but taller and without the arrow.
    case glReturns:
      p.drawLine(QPointF(l, t + h * 0.3), QPointF(l, t + h));
      p.drawLine(QPointF(l, t + h), QPointF(l + w, t + h));
      p.drawLine(QPointF(l + w, t + h), QPointF(l + w, t + h * 0.3));
      break;
    // An unknown glyph draws nothing, leaving the button blank.
    default: break;
  }
}

}  // namespace

TTVCBButton* CreateToolButton(QWidget* parent, QAction* action, int glyphSize, int glyph, bool alwaysOpaque)
{
  auto* button = new TTVCBButton(parent);
  button->GlyphSize = QPoint(glyphSize, glyphSize);
  button->SetAction(action);
  // The lambda keeps the action pointer, so the action must outlive the button. The fade follows
  // isEnabled only when the button repaints, which is why RepaintToolButtons exists.
  button->OnDrawGlyph = [action, glyph, alwaysOpaque](TTVCBButton& sender, QPainter& surface, const QRect& rect) {
    surface.save();
    surface.setRenderHint(QPainter::Antialiasing);
    surface.setOpacity(alwaysOpaque || action->isEnabled() ? 1.0 : 0.5);
    // The pen scales with the screen: 1.5 px at 96 dpi, 3 px at 192 dpi.
    surface.setPen(QPen(ColorToQColor(sender.FontColor()), 1.5 * PixelsPerInch() / 96.0));
    DrawGlyph(surface, QRectF(rect), glyph);
    surface.restore();
  };
  return button;
}

void StyleToolButtons(const std::vector<TTVCBButton*>& buttons, const TTVCBPalette& scheme)
{
  for (TTVCBButton* button : buttons) {
    // Each button's style is derived from the window colour, so all buttons look alike.
    TTVCBButtonStyle style = ButtonStyleFromColor(scheme.WindowColor);
    style.Radius = scheme.Radius;
    button->SetStyle(style);
    button->SetFontColor(scheme.TextColor);
  }
}

void RepaintToolButtons(const std::vector<TTVCBButton*>& buttons)
{
  for (TTVCBButton* button : buttons)
    button->update();
}

QLabel* NewLabel(QWidget* parent)
{
  auto* label = new QLabel(parent);
  label->setWordWrap(true);
  return label;
}

QLineEdit* NewEdit(QWidget* parent)
{
  auto* edit = new QLineEdit(parent);
  edit->setFrame(false);
  return edit;
}

void SetUpGrid(QTableWidget& grid, int titleHeight)
{
  grid.setSelectionBehavior(QAbstractItemView::SelectRows);
  grid.setSelectionMode(QAbstractItemView::SingleSelection);
  grid.setGridStyle(Qt::DashLine);
  grid.verticalHeader()->hide();
  grid.verticalHeader()->setDefaultSectionSize(Scale(25));
  // Stretch mode shares the width equally among the columns.
  grid.horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  grid.horizontalHeader()->setMinimumHeight(Scale(titleHeight));
  grid.horizontalHeader()->setHighlightSections(false);
  grid.setTabKeyNavigation(true);
  // Any typed key starts editing the current cell, as does a click on a cell that is already
  // selected.
  grid.setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                       | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
}

void ApplyGridColors(QTableWidget& grid, int titleHeight, const TTVCBPalette& scheme, TColor accent)
{
  const QString window = ColorToQColor(scheme.WindowColor).name();
  const QString text = ColorToQColor(scheme.TextColor).name();
  const QString line = ColorToQColor(scheme.LineColor).name();
  const QString accentName = ColorToQColor(accent).name();
  // %1 is used for the grid, the title row and the corner, so they share the window colour. %3
  // draws both the dashed grid lines and the title's bottom border.
  grid.setStyleSheet(QStringLiteral("QTableWidget { background: %1; color: %2; gridline-color: %3; "
                                    "selection-background-color: %4; selection-color: #ffffff; border: none; }"
                                    "QHeaderView::section { background: %1; color: %2; border: none; "
                                    "border-bottom: 1px dashed %3; font-weight: bold; }"
                                    "QTableCornerButton::section { background: %1; border: none; }")
                         .arg(window, text, line, accentName));
  grid.horizontalHeader()->setMinimumHeight(Scale(titleHeight));
}

void ApplyBoundEditColors(QLineEdit& edit, const TTVCBPalette& scheme)
{
  const bool dark = IsDarkColor(scheme.WindowColor);
  // Only a dark window gets a lightened shade; any other window gives a white background. The text
  // stays black either way, so it remains readable on both.
  const TColor back = dark ? ColorBToColor(Lighten(ColorToColorB(scheme.WindowColor), 0.75)) : TColor{0xFFFFFF};
  QPalette palette = edit.palette();
  palette.setColor(QPalette::Base, ColorToQColor(back));
  palette.setColor(QPalette::Text, Qt::black);
  palette.setColor(QPalette::PlaceholderText, QColor(0x70, 0x70, 0x70));
  edit.setPalette(palette);
}

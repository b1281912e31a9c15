// The Design tab: the selected block's font, border, fill and whole style, each change undoable.
#include "app/ActionTable.h"
#include "app/MainForm.h"
#include "app/WatchEditor.h"
#include "flowchart/model/BlockStyles.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/ProjectObject.h"
#include "ui/dialogs/DialogService.h"
#include "ui/menus/ImageList.h"
#include "ui/menus/MenuItemControl.h"
#include "ui/menus/MenuItems.h"
#include "ui/menus/PopupMenu.h"

#include <QPainter>

#include <stdexcept>

namespace {

// The colour dialog's custom colours, as stored colours ($BBGGRR). The dialog has 16 slots; the
// last four never show.
constexpr TColor CustomColors[] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000,
                                   0x808080, 0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF,
                                   0xFFFF00, 0xFFFFFF, 0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0};

std::vector<QColor> DialogCustomColors()
{
  // All twenty stored colours are converted, in table order, although only the first sixteen reach
  // the dialog's slots.
  std::vector<QColor> colors;
  for (TColor c : CustomColors)
    colors.push_back(ColorToQColor(c));
  return colors;
}

// A gallery cell's number; anything but a whole number is the conversion error and changes nothing.
int WholeNumber(const QString& text)
{
  bool ok = false;
  // The text is trimmed first, so " 12 " reads as 12, while "12.5" or an empty caption throws
  // before any edit.
  const int value = text.trimmed().toInt(&ok);
  if (!ok) throw std::invalid_argument(QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
  return value;
}

// The square shown beside the border and fill colour items.
QImage Swatch(int width, int height, TColor color)
{
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(ColorToQColor(color));
  QPainter p(&image);
  p.setPen(QColor(0xEE, 0xEE, 0xEE));
  // The rectangle is one pixel smaller than the image, so its outline lands on the image's
  // outermost pixels.
  p.drawRect(0, 0, width - 1, height - 1);
  return image;
}

void ReplaceImage(TtvImageList& list, int index, const QImage& image)
{
  // The list is rebuilt through Clear and Add with one image swapped; an index outside the list
  // rebuilds it unchanged.
  QList<QImage> images;
  for (int i = 0; i < list.Count(); ++i)
    images.push_back(i == index ? image : list.Image(i));
  list.Clear();
  for (const QImage& i : images)
    list.Add(i);
}

// Presses the cell whose caption is the number and releases the others.
void PressCell(TtvMenuItems& cells, int value)
{
  for (int i = 0; i < cells.Count(); ++i) {
    bool ok = false;
    // A caption that is not a whole number is never pressed; for value 10, only the cell captioned
    // "10" stays down.
    const int cell = cells.GetItem(i)->Caption().toInt(&ok);
    cells.GetItem(i)->SetDown(ok && cell == value);
  }
}

}  // namespace

TTVCBProjectObject* TMainForm::FormattedBlock(const char* action)
{
  // The action's update runs first, so its enabled state reflects the current selection; a
  // disabled action gives no block.
  ActionList1->Update(ActionIndex(action));
  if (!ActionList1->Action(action)->isEnabled()) return nullptr;
  TTVCBFunctionFlowchart* flowchart = ActiveFlowchart();
  return flowchart != nullptr ? flowchart->Selected : nullptr;
}

bool TMainForm::FormatBlock(const std::function<bool(TTVCBProjectObject&)>& change)
{
  TTVCBFunctionFlowchart* flowchart = ActiveFlowchart();
  // Without a chart or a selected block nothing is edited and false is returned.
  if (flowchart == nullptr || flowchart->Selected == nullptr) return false;
  TTVCBProjectObject& block = *flowchart->Selected;
  // The edit keeps the undo point, lays out and reports the change, so the project is modified.
  return flowchart->Edit([&] { return change(block); });
}

void TMainForm::RefreshAfterFormat(bool remeasure)
{
  RefreshFunctionList();
  Editor->viewport()->update();
  // Only changes to the text's extent or the border width call for a remeasure: the zoom is
  // refreshed and the remeasure counter is raised.
  if (remeasure) {
    Editor->RefreshZoom();
    ++FormatRemeasures;
  }
}

void TMainForm::BindFormatCommands()
{
  const auto bind = [this](const char* name, TNDActionList::THandler h) {
    ActionList1->SetExecute(ActionIndex(name), std::move(h));
  };

  // The update before the handler sets the check mark from the block: the click turns the bit over.
  const struct {
    const char* Name;
    TFontStyle Style;
    // Remeasure is set for bold and italic only; underline and strikeout keep the view's layout.
    bool Remeasure;
  } styles[] = {{"acFontBold", fsBold, true},
                {"acFontItalic", fsItalic, true},
                {"acFontUnderline", fsUnderline, false},
                {"acFontStrikeout", fsStrikeOut, false}};
  for (const auto& s : styles) {
    const TFontStyle style = s.Style;
    const bool remeasure = s.Remeasure;
    bind(s.Name, [this, style, remeasure] {
      FormatBlock([style](TTVCBProjectObject& b) {
        // Flips only the bit whose position is the style's value; the result is narrowed to 8
        // bits, so style values must stay below 8.
        b.Font.Styles.Bits = static_cast<std::uint8_t>(b.Font.Styles.Bits ^ (1u << style));
        return true;
      });
      RefreshAfterFormat(remeasure);
    });
  }

  bind("acFontNameDef", [this] {
    FormatBlock([](TTVCBProjectObject& b) {
      // A block already on the default font makes no edit and no undo point.
      if (b.Font.Name == "default") return false;
      b.Font.Name = "default";
      return true;
    });
    RefreshAfterFormat(false);
  });
  bind("acFontColor", [this] {
    TTVCBProjectObject* block = FormattedBlock("acFontColor");
    if (block == nullptr) return;
    // A cancelled dialog gives no colour, so nothing is edited, but the view is still refreshed.
    if (const std::optional<QColor> chosen =
            DialogService().ColorQuery(this, ColorToQColor(block->Font.Color), DialogCustomColors())) {
      const TColor color = QColorToColor(*chosen);
      FormatBlock([color](TTVCBProjectObject& b) {
        if (b.Font.Color == color) return false;
        b.Font.Color = color;
        return true;
      });
    }
    RefreshAfterFormat(false);
  });
  bind("acShapeBorderColor", [this] {
    TTVCBProjectObject* block = FormattedBlock("acShapeBorderColor");
    if (block == nullptr) return;
    const std::optional<QColor> chosen =
        DialogService().ColorQuery(this, ColorToQColor(block->Pen.Color), DialogCustomColors());
    // Here a cancel returns without refreshing, unlike the font colour.
    if (!chosen) return;
    const TColor color = QColorToColor(*chosen);
    // Confirmed is an edit even with the same colour.
    FormatBlock([color](TTVCBProjectObject& b) {
      b.Pen.Color = color;
      return true;
    });
    RefreshAfterFormat(false);
  });
  bind("acShapeFillNone", [this] {
    TTVCBProjectObject* block = FormattedBlock("acShapeFillNone");
    // A fill that is already transparent makes no edit at all.
    if (block == nullptr || block->Brush.Alpha == 0) return;
    FormatBlock([](TTVCBProjectObject& b) {
      b.Brush.Alpha = 0;
      return true;
    });
    RefreshAfterFormat(false);
  });
  bind("acShapeFillColor", [this] {
    TTVCBProjectObject* block = FormattedBlock("acShapeFillColor");
    if (block == nullptr) return;
    if (const std::optional<QColor> chosen =
            DialogService().ColorQuery(this, ColorToQColor(block->Brush.Color), DialogCustomColors())) {
      const TColor color = QColorToColor(*chosen);
      FormatBlock([color](TTVCBProjectObject& b) {
        // The same colour on a transparent fill is still an edit, because the alpha becomes 255.
        if (b.Brush.Color == color && b.Brush.Alpha == 255) return false;
        b.Brush = {color, 255};
        return true;
      });
    }
    RefreshAfterFormat(false);
  });
  bind("acShapeStylesReset", [this] {
    FormatBlock([](TTVCBProjectObject& b) {
      // A reset always counts as an edit, even when the block already has its default style.
      b.ResetStyle();
      return true;
    });
    RefreshAfterFormat(true);
  });

  // The gallery buttons: they prepare their gallery just before it opens.
  bind("acFontName", [] {});
  bind("acShapeStyles", [] {});
  bind("acFontSize", [this] {
    // Before the gallery opens, the cell for the block's current size is pressed.
    if (TTVCBProjectObject* block = FormattedBlock("acFontSize"))
      PressCell(FontSizeMenu->Items().GetItem(0)->Items(), block->Font.Size);
  });
  bind("acShapeBorder", [this] {
    TTVCBProjectObject* block = FormattedBlock("acShapeBorder");
    if (block == nullptr) return;
    // Slot 2 of the swatch list shows the border colour and slot 1 the fill colour.
    ReplaceImage(*SwatchImages, 2, Swatch(SwatchImages->Width(), SwatchImages->Height(), block->Pen.Color));
    PressCell(BorderMenu->Items().GetItem(2)->Items(), block->Pen.Pattern);
    const float width = block->Pen.Width;
    TtvMenuItems& widths = BorderMenu->Items().GetItem(4)->Items();
    for (int i = 0; i < widths.Count(); ++i)
      widths.GetItem(i)->SetDown(static_cast<float>(widths.GetItem(i)->Caption().toInt()) == width);
  });
  bind("acShapeFill", [this] {
    if (TTVCBProjectObject* block = FormattedBlock("acShapeFill"))
      ReplaceImage(*SwatchImages, 1, Swatch(SwatchImages->Width(), SwatchImages->Height(), block->Brush.Color));
  });

  BindFormatGalleries();
}

void TMainForm::BindFormatGalleries()
{
  // A font name or size changes the text's extent: the view is laid out again at its zoom.
  const auto afterFont = [this] {
    // Layout runs after the scroll is clamped and before the repaint and the zoom refresh, so the
    // new text extent is measured at the current zoom.
    RefreshFunctionList();
    Editor->ClampScroll();
    Editor->Relayout();
    Editor->Invalidate();
    Editor->RefreshZoom();
    ++FormatRemeasures;
  };
  TtvMenuItems& names = FontNameMenu->Items().GetItem(3)->Items();
  for (int i = 0; i < names.Count(); ++i)
    names.GetItem(i)->OnClick = [this, afterFont](TtvMenuItemControl* sender) {
      // Every gallery click first checks its action's enabled state and the selection, so a click
      // with nothing formattable selected changes nothing.
      if (FormattedBlock("acFontName") == nullptr) return;
      const std::string name = sender->Caption().toStdString();
      FormatBlock([&name](TTVCBProjectObject& b) {
        if (b.Font.Name == name) return false;
        b.Font.Name = name;
        return true;
      });
      afterFont();
    };
  TtvMenuItems& sizes = FontSizeMenu->Items().GetItem(0)->Items();
  for (int i = 0; i < sizes.Count(); ++i)
    sizes.GetItem(i)->OnClick = [this, afterFont](TtvMenuItemControl* sender) {
      if (FormattedBlock("acFontSize") == nullptr) return;
      // A caption that is not a whole number throws here, before FormatBlock, so the block is
      // untouched.
      const int size = WholeNumber(sender->Caption());
      FormatBlock([size](TTVCBProjectObject& b) {
        if (b.Font.Size == size) return false;
        b.Font.Size = size;
        return true;
      });
      afterFont();
    };
  TtvMenuItems& dashes = BorderMenu->Items().GetItem(2)->Items();
  for (int i = 0; i < dashes.Count(); ++i)
    dashes.GetItem(i)->OnClick = [this](TtvMenuItemControl* sender) {
      if (FormattedBlock("acShapeBorder") == nullptr) return;
      const int pattern = WholeNumber(sender->Caption());
      FormatBlock([pattern](TTVCBProjectObject& b) {
        if (b.Pen.Pattern == pattern) return false;
        b.Pen.Pattern = pattern;
        return true;
      });
      RefreshAfterFormat(false);
    };
  TtvMenuItems& widths = BorderMenu->Items().GetItem(4)->Items();
  for (int i = 0; i < widths.Count(); ++i)
    widths.GetItem(i)->OnClick = [this](TtvMenuItemControl* sender) {
      if (FormattedBlock("acShapeBorder") == nullptr) return;
      QString hint = sender->Hint();
      // The width comes from the cell's hint, not its caption: the hint "3 pt" becomes 3.0.
      const float width = static_cast<float>(WholeNumber(hint.remove(QStringLiteral(" pt"))));
      FormatBlock([width](TTVCBProjectObject& b) {
        if (b.Pen.Width == width) return false;
        b.Pen.Width = width;
        return true;
      });
      RefreshAfterFormat(true);
    };
  TtvMenuItems& presets = StyleMenu->Items().GetItem(2)->Items();
  for (int i = 0; i < presets.Count(); ++i)
    presets.GetItem(i)->OnClick = [this](TtvMenuItemControl* sender) {
      if (FormattedBlock("acShapeStyles") == nullptr) return;
      // The hint's number is taken as a block kind, and that kind's default style is applied; this
      // always counts as an edit.
      const auto kind = static_cast<TTVCBProjectObjectKind>(WholeNumber(sender->Hint()));
      FormatBlock([kind](TTVCBProjectObject& b) {
        ApplyDefaultBlockStyle(kind, b);
        return true;
      });
      RefreshAfterFormat(true);
    };
}

#include "flowchart/model/ProjectObject.h"

#include "flowchart/model/ModelText.h"

#include <QPainter>

#include <array>
#include <cmath>

TTVCBProjectObject::TTVCBProjectObject() : TTVCBProjectObject(pokAssign) {}

TTVCBProjectObject::TTVCBProjectObject(TTVCBProjectObjectKind kind) : Kind(kind)
{
  ApplyDefaultBlockStyle(kind, *this);
}

TTVCBProjectObject::~TTVCBProjectObject() = default;

void TTVCBProjectObject::SetLockDeleting(bool value) { LockDeleting = value; }
void TTVCBProjectObject::SetLockModifing(bool value) { LockModifing = value; }

void TTVCBProjectObject::Paint(QPainter& surface)
{
  if (!Selected) {
    return;
  }
  const double scale = Location.Scale;
  std::int32_t c = RoundHalfEven(5.0 * scale);
  // The root's frame lies inside its rectangle: the root fills the whole canvas.
  if (Kind == pokStartStop) {
    c = -c;
  }
  const QRectF frame(Location.Left - c, Location.Top - c, Location.Width + 2.0 * c,
                     Location.Height + 2.0 * c);
  surface.save();
  surface.setRenderHint(QPainter::Antialiasing);
  surface.setBrush(Qt::NoBrush);
  QPen framePen(ColorToQColor(0x808080));
  framePen.setWidthF(scale);
  surface.setPen(framePen);
  surface.drawRect(frame);
  QPen handlePen(ColorToQColor(0x838383));
  handlePen.setWidthF(1.5 * scale);
  surface.setPen(handlePen);
  surface.setBrush(ColorToQColor(0xFFFFFF));
  const double r = std::abs(c);
  for (const QPointF& corner : {frame.topLeft(), frame.bottomLeft(), frame.topRight(),
                                frame.bottomRight()}) {
    surface.drawEllipse(corner, r, r);
  }
  surface.restore();
}

void TTVCBProjectObject::Measure(QPainter&, double scale)
{
  Location.Scale = scale;
}

void TTVCBProjectObject::SetPosition(std::int32_t x, std::int32_t y)
{
  Location.Left = x;
  Location.Top = y;
  Location.EntryPoint = QPoint(x + Location.Width / 2, y);
  Location.ExitPoint = QPoint(x + Location.Width / 2, y + Location.Height);
}

bool TTVCBProjectObject::HitTest(QPoint point, TTVCBProjectObject*& block,
                                 TTVCBProjectObjects*& list)
{
  list = nullptr;
  const bool hit = Visible && point.x() >= Location.Left
                   && point.x() < Location.Left + Location.Width && point.y() >= Location.Top
                   && point.y() < Location.Top + Location.Height;
  block = hit ? this : nullptr;
  Selected = hit;
  return hit;
}

bool TTVCBProjectObject::FindInsertionPoint(QPoint, TTVCBInsertionTarget& target)
{
  target = TTVCBInsertionTarget{};
  return false;
}

std::unique_ptr<TTVCBProjectObject> TTVCBProjectObject::Clone() const
{
  auto copy = std::make_unique<TTVCBProjectObject>();
  CopyBaseTo(*copy);
  return copy;
}

void TTVCBProjectObject::CopyBaseTo(TTVCBProjectObject& target) const
{
  target.Kind = Kind;
  target.Executing = Executing;
  target.RunState = RunState;
  target.Pen = Pen;
  target.Brush = Brush;
  target.Font = Font;
  target.Selected = false;
}

pugi::xml_node TTVCBProjectObject::SaveToXML(pugi::xml_node parent) const
{
  const std::string name = BlockKindXmlNames[static_cast<std::size_t>(Kind)] + "-block";
  pugi::xml_node element = parent.append_child(name.c_str());
  element.append_attribute("lock-deleting") = LockDeleting ? "true" : "false";
  element.append_attribute("lock-modifing") = LockModifing ? "true" : "false";
  WritePenXML(Pen, element);
  WriteBrushXML(Brush, element);
  WriteFontXML(Font, element);
  return element;
}

void TTVCBProjectObject::LoadFromXML(pugi::xml_node element)
{
  const TBlockAttributes attributes(element);
  SetLockDeleting(ReadLockText(attributes.Values[TBlockAttributes::LockDeleting]));
  SetLockModifing(ReadLockText(attributes.Values[TBlockAttributes::LockModifing]));
  ReadPenXML(Pen, attributes);
  ReadBrushXML(Brush, attributes);
  ReadFontXML(Font, attributes);
}

namespace {

std::array<TTVCBBlockCodeWriter, BlockKindCount>& BlockCodeWriters()
{
  static std::array<TTVCBBlockCodeWriter, BlockKindCount> writers;
  return writers;
}

} // namespace

void RegisterBlockCodeWriter(TTVCBProjectObjectKind kind, TTVCBBlockCodeWriter writer)
{
  if (kind >= 0 && kind < BlockKindCount) {
    BlockCodeWriters()[static_cast<std::size_t>(kind)] = std::move(writer);
  }
}

void TTVCBProjectObject::GenerateCode(std::string& code, int indent,
                                      TTVCBProgrammingLanguage language) const
{
  code.clear();
  if (Kind >= 0 && Kind < BlockKindCount) {
    if (const TTVCBBlockCodeWriter& writer = BlockCodeWriters()[static_cast<std::size_t>(Kind)]) {
      writer(*this, code, indent, language);
    }
  }
}

void TTVCBProjectObject::SetEditor(ITVCBAlgorithmEditor* editor) { Editor = editor; }
void TTVCBProjectObject::SetFlowchartIndex(std::int64_t index) { FlowchartIndex = index; }

void TTVCBProjectObject::ForEach(const TTVCBProjectObjectCallback& callback)
{
  if (callback) {
    callback(this);
  }
}

std::string TTVCBProjectObject::GetDisplayText() const { return {}; }

void TTVCBProjectObject::ResetStyle() { ApplyDefaultBlockStyle(Kind, *this); }

bool ReadLockText(const char* value)
{
  const std::string_view text = value != nullptr ? value : "";
  return !(text.empty() || text == "0" || ModelText::EqualsIgnoreCase(text, "false"));
}

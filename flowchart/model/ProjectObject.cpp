/*
 * Gives every flowchart kind its shared behaviour: the default style of its kind, the selection
 * frame, measuring and placing, hit testing through inner lists, the base part of a clone, and the
 * lock and style attributes in XML. Container kinds take part through BodyLists. The recursive
 * walks (measure, editor, index, ForEach, hit test) only reach chart lists, while cloning, saving
 * and loading cover every declared list. Loading keeps the last attribute texts per thread and per
 * kind, so a block whose texts are identical reuses the parsed result.
 */
#include "flowchart/model/ProjectObject.h"

#include "flowchart/model/ModelText.h"
#include "flowchart/model/ProjectObjects.h"

#include <QPainter>

#include <array>
#include <cassert>
#include <cmath>
#include <cstring>

// The FCount check keeps the fixed array in range even when assertions are compiled out; any list
// past MaxLists is then dropped.
TTVCBBodyLists::TTVCBBodyLists(std::initializer_list<TTVCBBodyList> lists, TReach reach) : FReach(reach)
{
  // A kind with more lists raises MaxLists; beyond it lists would go unseen.
  assert(lists.size() <= MaxLists);
  for (const TTVCBBodyList& list : lists) {
    if (FCount < MaxLists) {
      FLists[FCount++] = list;
    }
  }
}

namespace {

// Runs the action on each chart list of the block, in order. This runs for every block of every
// visit: a block without lists leaves at once.
template <typename TAction>
void ForEachChartList(const TTVCBProjectObject& block, TAction&& action)
{
  const TTVCBBodyLists lists = block.BodyLists();
  if (lists.empty()) {
    return;
  }
  // ChartLists is empty for file-only lists, so the action never runs on them.
  for (const TTVCBBodyList& body : lists.ChartLists()) {
    action(*body.List);
  }
}

}  // namespace

TTVCBProjectObject::TTVCBProjectObject() : TTVCBProjectObject(pokAssign) {}

TTVCBProjectObject::TTVCBProjectObject(TTVCBProjectObjectKind kind) : Kind(kind)
{
  ApplyDefaultBlockStyle(kind, *this);
}

TTVCBProjectObject::~TTVCBProjectObject() = default;

void TTVCBProjectObject::SetLockDeleting(bool value) { LockDeleting = value; }
void TTVCBProjectObject::SetLockModifing(bool value) { LockModifing = value; }

// Only a selected block draws anything here; each kind's Paint draws its own shape.
void TTVCBProjectObject::Paint(QPainter& surface)
{
  if (!Selected) {
    return;
  }
  const double scale = Location.Scale;
  // The frame stands c pixels outside the block; for example, scale 2 gives c = 10, so a 100×40
  // block gets a 120×60 frame with handles of radius 10.
  std::int32_t c = RoundHalfEven(5.0 * scale);
  // The root's frame lies inside its rectangle: the root fills the whole canvas.
  if (Kind == pokStartStop) {
    c = -c;
  }
  const QRectF frame(Location.Left - c, Location.Top - c, Location.Width + 2.0 * c, Location.Height + 2.0 * c);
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
  // The handles are drawn after the frame, so their white fill covers the frame's corners.
  for (const QPointF& corner : {frame.topLeft(), frame.bottomLeft(), frame.topRight(), frame.bottomRight()}) {
    surface.drawEllipse(corner, r, r);
  }
  surface.restore();
}

void TTVCBProjectObject::Measure(QPainter& surface, double scale)
{
  Location.Scale = scale;
  ForEachChartList(*this, [&](TTVCBProjectObjects& list) { list.Measure(surface, scale); });
}

// Width must already be set by Measure. The connectors attach at the top and bottom middles; for
// example, x = 100 and width 51 put both at x = 125 by integer division.
void TTVCBProjectObject::SetPosition(std::int32_t x, std::int32_t y)
{
  Location.Left = x;
  Location.Top = y;
  Location.EntryPoint = QPoint(x + Location.Width / 2, y);
  Location.ExitPoint = QPoint(x + Location.Width / 2, y + Location.Height);
}

// The pointers are copied into a fixed array because HitTestLists takes a span; a kind without
// chart lists tests only its rectangle.
bool TTVCBProjectObject::HitTest(QPoint point, TTVCBProjectObject*& block, TTVCBProjectObjects*& list)
{
  const TTVCBBodyLists bodies = BodyLists().ChartLists();
  std::array<TTVCBProjectObjects*, TTVCBBodyLists::MaxLists> lists{};
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    lists[i] = bodies[i].List;
  }
  return HitTestLists(point, block, list, std::span(lists.data(), bodies.size()));
}

// The rectangle is half-open: left and top edges count, right and bottom do not. The container
// leaves list null when it is hit itself, and the list that called it fills in its own address.
bool TTVCBProjectObject::HitTestLists(QPoint point, TTVCBProjectObject*& block, TTVCBProjectObjects*& list,
                                      std::span<TTVCBProjectObjects* const> lists)
{
  list = nullptr;
  const bool hit = Visible && point.x() >= Location.Left && point.x() < Location.Left + Location.Width
                   && point.y() >= Location.Top && point.y() < Location.Top + Location.Height;
  block = hit ? this : nullptr;
  Selected = hit;
  if (!hit) {
    return false;
  }
  for (TTVCBProjectObjects* inner : lists) {
    TTVCBProjectObject* innerBlock = nullptr;
    TTVCBProjectObjects* innerList = nullptr;
    if (inner->HitTest(point, innerBlock, innerList)) {
      Selected = false;
      block = innerBlock;
      list = innerList;
      return true;
    }
  }
  return true;
}

// The base kind never offers a drop target and always hands back an empty one.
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

// Lists are cloned pairwise up to the shorter count, so the target must already own its lists.
void TTVCBProjectObject::CopyBaseTo(TTVCBProjectObject& target) const
{
  target.Kind = Kind;
  target.Executing = Executing;
  target.RunState = RunState;
  target.Pen = Pen;
  target.Brush = Brush;
  target.Font = Font;
  target.Selected = false;
  const TTVCBBodyLists from = BodyLists();
  if (from.empty()) {
    return;
  }
  const TTVCBBodyLists to = target.BodyLists();
  for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) {
    from[i].List->CloneTo(*to[i].List);
  }
}

pugi::xml_node TTVCBProjectObject::SaveToXML(pugi::xml_node parent) const
{
  // Lock flags are written as "true" or "false", which ReadLockText reads back unchanged.
  const std::string name = BlockKindXmlNames[static_cast<std::size_t>(Kind)] + "-block";
  pugi::xml_node element = parent.append_child(name.c_str());
  element.append_attribute("lock-deleting") = LockDeleting ? "true" : "false";
  element.append_attribute("lock-modifing") = LockModifing ? "true" : "false";
  WritePenXML(Pen, element);
  WriteBrushXML(Brush, element);
  WriteFontXML(Font, element);
  return element;
}

namespace {

// The lock and style attributes of one block read earlier and what they gave. Blocks of one
// kind in a file nearly always carry the same texts, so those last read for each kind are kept
// and a block with the very same texts takes the result over instead of parsing its colours
// and numbers again. The readers depend on the texts alone, so the result is the same.
class TBlockLookReading {
public:
  // A missing attribute and an empty one differ here, because presence is compared apart from the
  // text.
  bool SameTexts(const TBlockAttributes& attributes) const
  {
    if (!FKnown) {
      return false;
    }
    for (std::size_t i = 0; i < FTexts.size(); ++i) {
      const char* value = attributes.Values[i];
      if ((value != nullptr) != FPresent[i] || (value != nullptr && std::strcmp(value, FTexts[i].c_str()) != 0)) {
        return false;
      }
    }
    return true;
  }

  // Called only after the readers succeed, so it never stores the result of a failed parse.
  void Keep(const TBlockAttributes& attributes, bool lockDeleting, bool lockModifing, const TTVCBProjectObject& block)
  {
    for (std::size_t i = 0; i < FTexts.size(); ++i) {
      const char* value = attributes.Values[i];
      FPresent[i] = value != nullptr;
      FTexts[i] = value != nullptr ? value : "";
    }
    FLockDeleting = lockDeleting;
    FLockModifing = lockModifing;
    FPen = block.Pen;
    FBrush = block.Brush;
    FFont = block.Font;
    FKnown = true;
  }

  void ApplyTo(TTVCBProjectObject& block) const
  {
    block.SetLockDeleting(FLockDeleting);
    block.SetLockModifing(FLockModifing);
    block.Pen = FPen;
    block.Brush = FBrush;
    block.Font = FFont;
  }

private:
  // Until the first Keep, SameTexts answers false, so the first block of each kind is always
  // parsed.
  bool FKnown = false;
  std::array<bool, TBlockAttributes::Count> FPresent{};
  std::array<std::string, TBlockAttributes::Count> FTexts;
  bool FLockDeleting = false;
  bool FLockModifing = false;
  TTVCBPen FPen;
  TTVCBBrush FBrush;
  TTVCBFont FFont;
};

}  // namespace

void TTVCBProjectObject::LoadFromXML(pugi::xml_node element)
{
  // Per thread: files may be read on several threads at once.
  thread_local std::array<TBlockLookReading, BlockKindCount> lastRead;
  // A kind outside the table gets no cache entry and is parsed in full every time.
  TBlockLookReading* last = Kind >= 0 && Kind < BlockKindCount ? &lastRead[static_cast<std::size_t>(Kind)] : nullptr;
  const TBlockAttributes attributes(element);
  if (last != nullptr && last->SameTexts(attributes)) {
    last->ApplyTo(*this);
    return;
  }
  const bool lockDeleting = ReadLockText(attributes.Values[TBlockAttributes::LockDeleting]);
  const bool lockModifing = ReadLockText(attributes.Values[TBlockAttributes::LockModifing]);
  SetLockDeleting(lockDeleting);
  SetLockModifing(lockModifing);
  ReadPenXML(Pen, attributes);
  ReadBrushXML(Brush, attributes);
  ReadFontXML(Font, attributes);
  // If a reader throws, this is never reached and the earlier entry stays in place.
  if (last != nullptr) {
    last->Keep(attributes, lockDeleting, lockModifing, *this);
  }
}

void TTVCBProjectObject::SaveBodyLists(pugi::xml_node element) const
{
  for (const TTVCBBodyList& body : BodyLists()) {
    body.List->SaveToXML(body.XmlName, element);
  }
}

// Each list clears itself before reading, so any blocks held before are replaced.
void TTVCBProjectObject::LoadBodyLists(pugi::xml_node element, TTVCBProjectObjectStartStop* root)
{
  for (const TTVCBBodyList& body : BodyLists()) {
    body.List->LoadFromXML(element, body.XmlName, *this, root);
  }
}

// The editor is set on this block first, then on every block of its chart lists in turn; file-only
// lists keep their blocks' editor.
void TTVCBProjectObject::SetEditor(ITVCBAlgorithmEditor* editor)
{
  Editor = editor;
  ForEachChartList(*this, [editor](TTVCBProjectObjects& list) { list.SetEditor(editor); });
}

void TTVCBProjectObject::SetFlowchartIndex(std::int64_t index)
{
  FlowchartIndex = index;
  ForEachChartList(*this, [index](TTVCBProjectObjects& list) { list.SetFlowchartIndex(index); });
}

// An empty callback is skipped for this block, and the list walk below returns at once for it as
// well.
void TTVCBProjectObject::ForEach(const TTVCBProjectObjectCallback& callback)
{
  if (callback) {
    callback(this);
  }
  ForEachChartList(*this, [&callback](TTVCBProjectObjects& list) { list.ForEach(callback); });
}

std::string TTVCBProjectObject::GetDisplayText() const { return {}; }

void TTVCBProjectObject::ResetStyle() { ApplyDefaultBlockStyle(Kind, *this); }

// For example: null, "", "0" and "FALSE" give false, while "1", "true" and "no" give true.
bool ReadLockText(const char* value)
{
  const std::string_view text = value != nullptr ? value : "";
  return !(text.empty() || text == "0" || ModelText::EqualsIgnoreCase(text, "false"));
}

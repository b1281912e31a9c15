#include "flowchart/model/ProjectObjects.h"

#include "expr/MemoryXml.h"

#include "flowchart/model/BlockNesting.h"
#include "flowchart/model/ModelText.h"
#include "flowchart/model/ModelXml.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <stdexcept>

void TTVCBProjectObjects::Remove(TTVCBProjectObject* block)
{
  const std::int64_t index = IndexOfBlock(block);
  if (index >= 0) {
    RemoveAt(index);
  }
}

void TTVCBProjectObjects::Insert(std::int64_t index, TTVCBProjectObject* block)
{
  if (IsEmpty()) {
    Add(block);
    return;
  }
  index = std::clamp<std::int64_t>(index, 0, Count());
  if (index >= Count()) {
    Add(block);
    return;
  }
  if (Count() > MaxCount - 1) {
    return;
  }
  FItems.insert(FItems.begin() + index, block);
}

void TTVCBProjectObjects::Insert(std::int64_t index, std::unique_ptr<TTVCBProjectObject> block)
{
  Insert(index, block.release());
}

std::int64_t TTVCBProjectObjects::IndexOfBlock(const TTVCBProjectObject* block) const
{
  for (std::size_t i = 0; i < FItems.size(); ++i) {
    if (FItems[i] == block) {
      return static_cast<std::int64_t>(i);
    }
  }
  return -1;
}

void TTVCBProjectObjects::CloneTo(TTVCBProjectObjects& destination) const
{
  destination.Clear();
  for (const TTVCBProjectObject* block : FItems) {
    destination.Add(block->Clone());
  }
}

std::unique_ptr<TTVCBProjectObjects> TTVCBProjectObjects::CloneList() const
{
  auto copy = std::make_unique<TTVCBProjectObjects>(OwnsObjects());
  CloneTo(*copy);
  return copy;
}

void TTVCBProjectObjects::Measure(QPainter& surface, double scale)
{
  for (TTVCBProjectObject* block : FItems) {
    block->Measure(surface, scale);
  }
}

QRect TTVCBProjectObjects::GetBounds() const
{
  // In 64 bits: a long flat chart adds up more than 32 bits can hold.
  std::int64_t left = 0, top = 0, right = 0, bottom = 0;
  for (const TTVCBProjectObject* block : FItems) {
    const TTVCBProjectObjectLocation& l = block->Location;
    if (left == 0 && top == 0 && right == 0 && bottom == 0) {
      left = l.Left;
      top = l.Top;
      right = std::int64_t{l.Left} + l.Width;
      bottom = std::int64_t{l.Top} + l.Height;
    } else {
      left = std::min<std::int64_t>(left, l.Left);
      top = std::min<std::int64_t>(top, l.Top);
      // Heights add up wherever the blocks stand: the list is a column.
      bottom += l.Height;
      right = std::max<std::int64_t>(right, std::int64_t{l.Left} + l.Width);
    }
  }
  if (Count() > 1) {
    bottom += (Count() - 1) * std::int64_t{LayoutLength(1, FItems.front()->Location.Scale)};
  }
  // QRect's right/bottom are inclusive; build it from the exclusive edges.
  return QRect(QPoint(ClampLayout(left), ClampLayout(top)), QPoint(ClampLayout(right) - 1, ClampLayout(bottom) - 1));
}

QPoint TTVCBProjectObjects::GetSize() const
{
  const QRect r = GetBounds();
  return QPoint(r.width(), r.height());
}

void TTVCBProjectObjects::SetPosition(std::int32_t x, std::int32_t y, std::int32_t width)
{
  if (IsEmpty()) {
    return;
  }
  const std::int32_t gap = LayoutLength(1, FItems.front()->Location.Scale);
  std::int32_t cy = y;
  for (std::size_t i = 0; i < FItems.size(); ++i) {
    TTVCBProjectObject* block = FItems[i];
    // Centred on the column's centre line, both halves rounded the same way: a block's middle
    // falls on x + width / 2 whatever its width, so the connectors between aligned blocks run
    // straight at every zoom instead of stepping aside by a rounding pixel.
    block->SetPosition(ClampLayout(x + std::int64_t{width} / 2 - block->Location.Width / 2), cy);
    if (i + 1 < FItems.size()) {
      // A column longer than the layout's range piles its last blocks up at the end.
      cy = ClampLayout(std::int64_t{block->Location.Top} + block->Location.Height + gap);
    }
  }
}

void TTVCBProjectObjects::Paint(QPainter& surface, const TTVCBPen& penStyle)
{
  // With a clip (the editor's viewport) only blocks and connectors that reach into it are drawn:
  // a long chart would otherwise be painted whole on every repaint. The list is a column, so
  // the vertical span decides; the margin covers the selection frame and its handles.
  const bool clipped = surface.hasClipping();
  const QRectF clip = clipped ? surface.clipBoundingRect() : QRectF();
  const auto outside = [&](double top, double bottom, double scale) {
    const double margin = 12.0 * scale + 4.0;
    return clipped && (bottom + margin < clip.top() || top - margin > clip.bottom());
  };
  for (std::size_t i = 0; i < FItems.size(); ++i) {
    TTVCBProjectObject* block = FItems[i];
    const TTVCBProjectObjectLocation& l = block->Location;
    if (i + 1 < FItems.size() && !outside(l.ExitPoint.y(), FItems[i + 1]->Location.EntryPoint.y(), l.Scale)) {
      const TTVCBProjectObject* next = FItems[i + 1];
      // Every connector ends in its arrow head, into a breakpoint or a comment as into any block:
      // the flow runs through them like through the others.
      DrawConnector(surface, block->Location.ExitPoint, next->Location.EntryPoint, CreateBlockPen(penStyle),
                    block->Location.Scale, true);
    }
    if (!outside(l.Top, l.Top + l.Height, l.Scale)) {
      PaintBlock(*block, surface);
    }
  }
}

bool TTVCBProjectObjects::HitTest(QPoint point, TTVCBProjectObject*& block, TTVCBProjectObjects*& list)
{
  block = nullptr;
  list = nullptr;
  for (TTVCBProjectObject* item : FItems) {
    item->Selected = false;
  }
  for (TTVCBProjectObject* item : FItems) {
    if (item->HitTest(point, block, list)) {
      if (list == nullptr) {
        list = this;
      }
      return true;
    }
  }
  block = nullptr;
  list = nullptr;
  return false;
}

bool TTVCBProjectObjects::FindInsertionPoint(QPoint point, TTVCBInsertionTarget& target)
{
  target = TTVCBInsertionTarget{};
  for (TTVCBProjectObject* item : FItems) {
    if (item->FindInsertionPoint(point, target)) {
      return true;
    }
  }
  target = TTVCBInsertionTarget{};
  if (Count() < 2) {
    return false;
  }
  const std::int32_t t = 2 * RoundHalfEven(3.0 * FItems.front()->Location.Scale);
  for (std::size_t i = 0; i + 1 < FItems.size(); ++i) {
    const QPoint a = FItems[i]->Location.ExitPoint;
    const QPoint b = FItems[i + 1]->Location.EntryPoint;
    const std::int32_t left = std::min(a.x(), b.x()) - t;
    const std::int32_t right = std::max(a.x(), b.x()) + t;
    const std::int32_t top = std::min(a.y(), b.y());
    const std::int32_t bottom = std::max(a.y(), b.y());
    if (point.x() >= left && point.x() < right && point.y() >= top && point.y() < bottom) {
      target.Index = static_cast<std::int64_t>(i) + 1;
      target.List = this;
      target.Point = QPoint(left + (right - left) / 2,
                            top + (bottom - top) / 2 - RoundHalfEven(ArrowHalfHeight(FItems[i]->Location.Scale, 1.0)));
      return true;
    }
  }
  return false;
}

void TTVCBProjectObjects::SetEditor(ITVCBAlgorithmEditor* editor)
{
  for (TTVCBProjectObject* block : FItems) {
    block->SetEditor(editor);
  }
}

void TTVCBProjectObjects::SetFlowchartIndex(std::int64_t index)
{
  for (TTVCBProjectObject* block : FItems) {
    block->SetFlowchartIndex(index);
  }
}

void TTVCBProjectObjects::ForEach(const TTVCBProjectObjectCallback& callback)
{
  if (!callback) {
    return;
  }
  for (TTVCBProjectObject* block : FItems) {
    block->ForEach(callback);
  }
}

pugi::xml_node TTVCBProjectObjects::SaveToXML(const std::string& name, pugi::xml_node parent) const
{
  pugi::xml_node element = parent.append_child((name + "-block-list").c_str());
  element.append_attribute("count") = static_cast<long long>(Count());
  for (const TTVCBProjectObject* block : FItems) {
    block->SaveToXML(element);
  }
  return element;
}

void TTVCBProjectObjects::LoadFromXML(pugi::xml_node parent, std::string_view name, const TTVCBProjectObject& owner,
                                      TTVCBProjectObjectStartStop* root)
{
  Clear();
  pugi::xml_node element = ModelXml::RequiredChild(parent, name, "-block-list");
  // Lists inside are read by the blocks, one call (and a few stack frames) per level. A chart
  // that goes some levels deep has what lies below measured once, without recursion, before
  // any of it is read: a file nested too deeply is refused while the stack is still shallow,
  // and the charts people draw, which never get that deep, are not walked twice.
  thread_local std::int64_t reading = -1;  // containers around the list being read; -1: none
  const std::int64_t level = reading < 0 ? (owner.Kind == pokStartStop ? 0 : 1) : reading + 1;
  constexpr std::int64_t MeasuredFrom = 32;
  if (level == MeasuredFrom || level > MaxBlockNesting) {
    const std::int64_t limit = MaxBlockNesting + 1 - level;
    if (limit < 1 || XmlBlockListNesting(element, limit) > limit) {
      throw std::runtime_error(BlockNestingError);
    }
  }
  struct TReading {
    TReading(std::int64_t& current, std::int64_t level) : Current(current), Outer(current) { Current = level; }
    ~TReading() { Current = Outer; }
    std::int64_t& Current;
    std::int64_t Outer;
  } guard(reading, level);
  std::int64_t n = 0;
  if (!ModelXml::AttrInt64(element, "count", n)) {
    n = 0;
  }
  // A wrong count is the list's first fault, whatever its blocks hold; the blocks are read in
  // the same walk that counts them (in document order, as the parser laid them out), and the
  // count decides afterwards, or when a block fails, which fault is reported.
  const auto wrongSize = [this, element] {
    Clear();
    return ModelXml::EXmlElementError("Invalid block list size.", element.offset_debug());
  };
  // The count is not trusted yet: room is made for a modest number of blocks at most.
  FItems.reserve(static_cast<std::size_t>(std::clamp<std::int64_t>(n, 0, 1024)));
  std::int64_t read = 0;
  try {
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
      if (child.type() == pugi::node_pcdata && ModelText::IsBlank(child.value())) {
        continue;
      }
      ++read;
      // A fault inside the block is reported at the block's own line.
      ModelXml::ReadElement(child, [&] {
        TTVCBProjectObjectKind kind = pokAssign;
        if (child.type() != pugi::node_element || !BlockKindFromElementName(child.name(), kind)
            || kind == pokStartStop) {
          throw std::runtime_error("Invalid block type name.");
        }
        auto block = CreateBlockOfKind(kind, root);
        // Given before the block reads its own lists, so that a whole function gets them
        // without another walk over its blocks afterwards.
        block->Editor = owner.Editor;
        block->FlowchartIndex = owner.FlowchartIndex;
        TTVCBProjectObject* raw = block.get();
        Add(std::move(block));
        raw->LoadFromXML(child);
      });
    }
  } catch (...) {
    if (n != ModelXml::ChildNodeCount(element)) {
      throw wrongSize();
    }
    throw;
  }
  if (n != read) {
    throw wrongSize();
  }
}

void MeasureAndPlace(TTVCBProjectObject& block, std::int32_t x, std::int32_t y, double scale, QPainter& surface)
{
  block.Measure(surface, scale);
  block.SetPosition(x, y);
}

void PaintBlock(TTVCBProjectObject& block, QPainter& surface)
{
  const TTVCBProjectObjectLocation& l = block.Location;
  if (l.Left + l.Width <= 0 && l.Top + l.Height <= 0) {
    return;
  }
  block.Paint(surface);
}

double ArrowHalfHeight(double scale, double penWidth)
{
  return ((penWidth - 1.0) * 2.0 + 8.0) * scale * std::sqrt(3.0) / 4.0;
}

void DrawConnector(QPainter& surface, QPoint from, QPoint to, const QPen& pen, double scale, bool arrow)
{
  const double w = pen.widthF();
  const double s = arrow ? ArrowHalfHeight(scale, w) : 0.0;
  QPainterPath path;
  if (std::abs(from.x() - to.x()) <= 3.0 * scale) {
    path.moveTo(to.x(), from.y());
    path.lineTo(to.x(), to.y() - s);
  } else {
    const std::int32_t m = (to.y() - from.y()) / 2;
    path.moveTo(from.x(), from.y());
    path.lineTo(from.x(), from.y() + m);
    path.lineTo(to.x(), from.y() + m);
    path.lineTo(to.x(), to.y() - s);
  }
  surface.save();
  surface.setRenderHint(QPainter::Antialiasing);
  surface.strokePath(path, pen);
  surface.restore();
  if (arrow) {
    QColor color = pen.color();
    color.setAlpha(255);
    DrawTriangle(surface, QPointF(to), 3, color, scale, w);
  }
}

void DrawTriangle(QPainter& surface, QPointF tip, int direction, const QColor& color, double scale, double penWidth)
{
  const double a = ((penWidth - 1.0) * 2.0 + 8.0) * scale;
  const double h = a * std::sqrt(3.0) / 2.0;
  const double x = tip.x();
  const double y = tip.y();
  QPainterPath path(tip);
  switch (direction) {
    case 0:
      path.lineTo(x + h, y - a / 2);
      path.lineTo(x + h, y + a / 2);
      break;
    case 1:
      path.lineTo(x - h, y - a / 2);
      path.lineTo(x - h, y + a / 2);
      break;
    case 2:
      path.lineTo(x - a / 2, y + h);
      path.lineTo(x + a / 2, y + h);
      break;
    default:
      path.lineTo(x - a / 2, y - h);
      path.lineTo(x + a / 2, y - h);
      break;
  }
  path.closeSubpath();
  surface.save();
  surface.setRenderHint(QPainter::Antialiasing);
  surface.fillPath(path, color);
  surface.restore();
}

#pragma once

#include "expr/ObjectList.h"
#include "flowchart/model/ProjectObject.h"

#include <QRect>

#include <algorithm>
#include <climits>
#include <cstdint>

class TTVCBProjectObjectStartStop;

// An ordered run of blocks: a function body, a loop body or a branch. Lists made by containers
// own their blocks; the interpreter's stack is a non-owning list of the same class.
class TTVCBProjectObjects : public TTVObjectList<TTVCBProjectObject> {
public:
  explicit TTVCBProjectObjects(bool ownsObjects = true) : TTVObjectList(ownsObjects) {}

  using TTVObjectList::Add;
  void Remove(TTVCBProjectObject* block) override;

  // Index clamped to 0..Count; at Count (or beyond) the block is appended. An owning list takes
  // the block over.
  void Insert(std::int64_t index, TTVCBProjectObject* block);
  void Insert(std::int64_t index, std::unique_ptr<TTVCBProjectObject> block);
  std::int64_t IndexOfBlock(const TTVCBProjectObject* block) const;

  // Replaces the destination's content by clones of this list's blocks.
  void CloneTo(TTVCBProjectObjects& destination) const;
  std::unique_ptr<TTVCBProjectObjects> CloneList() const;

  void Measure(QPainter& surface, double scale);
  QRect GetBounds() const;
  QPoint GetSize() const;
  void SetPosition(std::int32_t x, std::int32_t y, std::int32_t width);
  void Paint(QPainter& surface, const TTVCBPen& penStyle);
  bool HitTest(QPoint point, TTVCBProjectObject*& block, TTVCBProjectObjects*& list);
  bool FindInsertionPoint(QPoint point, TTVCBInsertionTarget& target);

  void SetEditor(ITVCBAlgorithmEditor* editor);
  void SetFlowchartIndex(std::int64_t index);
  void ForEach(const TTVCBProjectObjectCallback& callback);

  // Element name + "-block-list" with "count" and one element per block.
  pugi::xml_node SaveToXML(const std::string& name, pugi::xml_node parent) const;
  // Reads the child list element name + "-block-list" of the parent. The blocks read get the
  // editor and function index of the owner, the block whose list this is. Section blocks take
  // the given root as their parent; without a root they are refused ("Invalid block parent.").
  void LoadFromXML(pugi::xml_node parent, std::string_view name, const TTVCBProjectObject& owner,
                   TTVCBProjectObjectStartStop* root);
};

// The farthest a layout length or coordinate goes from 0, in canvas pixels. Far beyond any
// chart a screen can show, and small enough that a block's own lengths added to a coordinate or
// an extent this large stay within 32 bits.
inline constexpr std::int32_t MaxLayoutExtent = INT32_MAX / 4;

// A length or coordinate computed in 64 bits, brought into the layout's range.
inline std::int32_t ClampLayout(std::int64_t value)
{
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, -std::int64_t{MaxLayoutExtent}, MaxLayoutExtent));
}

// Measure, then SetPosition.
void MeasureAndPlace(TTVCBProjectObject& block, std::int32_t x, std::int32_t y, double scale, QPainter& surface);
// Paints the block unless it was never laid out (right and bottom edges both at or above 0).
void PaintBlock(TTVCBProjectObject& block, QPainter& surface);
double ArrowHalfHeight(double scale, double penWidth);
void DrawConnector(QPainter& surface, QPoint from, QPoint to, const QPen& pen, double scale, bool arrow);
// Direction 0 left, 1 right, 2 up, 3 down.
void DrawTriangle(QPainter& surface, QPointF tip, int direction, const QColor& color, double scale, double penWidth);

// A new block of the kind with its constructor's defaults. A section needs the root; without
// one it throws "Invalid block parent.".
std::unique_ptr<TTVCBProjectObject> CreateBlockOfKind(TTVCBProjectObjectKind kind, TTVCBProjectObjectStartStop* root);

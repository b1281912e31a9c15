#pragma once

#include "flowchart/model/BlockKinds.h"
#include "flowchart/model/BlockStyles.h"

#include <QPoint>

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPainter;
class ITVCBAlgorithmEditor;
class TTVCBProjectObject;
class TTVCBProjectObjects;

using TTVCBIntArray = std::vector<std::int32_t>;

// Where the last layout put a block, in canvas pixels already multiplied by the scale.
struct TTVCBProjectObjectLocation {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  // Lengths a kind keeps between Measure and Paint.
  TTVCBIntArray Metrics;
  double Scale = 0.0;
  QPoint EntryPoint;
  QPoint ExitPoint;
};

// A drop target: marker point, list to insert into and the position there. No list: no target.
struct TTVCBInsertionTarget {
  QPoint Point;
  TTVCBProjectObjects* List = nullptr;
  std::int64_t Index = 0;

  bool IsEmpty() const { return List == nullptr && Index == 0 && Point.isNull(); }
  bool operator==(const TTVCBInsertionTarget&) const = default;
};

using TTVCBProjectObjectCallback = std::function<void(TTVCBProjectObject*)>;

// A block of a flowchart. The base class is concrete: a clone of a kind without fields of its
// own (continue, break) is a plain base object carrying the kind.
class TTVCBProjectObject {
public:
  // A block of kind 0 with the assign style.
  TTVCBProjectObject();
  virtual ~TTVCBProjectObject();

  TTVCBProjectObject(const TTVCBProjectObject&) = delete;
  TTVCBProjectObject& operator=(const TTVCBProjectObject&) = delete;

  bool Executing = false;
  // Progress of a block that takes several interpreter steps; -1 = not started.
  std::int32_t RunState = -1;
  TTVCBBrush Brush;
  TTVCBFont Font;
  bool LockDeleting = false;
  bool LockModifing = false;
  TTVCBPen Pen;
  bool Visible = true;
  bool Selected = false;
  TTVCBProjectObjectLocation Location;
  TTVCBProjectObjectKind Kind = pokAssign;
  ITVCBAlgorithmEditor* Editor = nullptr;
  // The function that holds the block; 0 is the main program.
  std::int64_t FlowchartIndex = 0;

  virtual void SetLockDeleting(bool value);
  virtual void SetLockModifing(bool value);
  // Geometry and painting; the base draws only the selection frame and places a plain box.
  virtual void Paint(QPainter& surface);
  virtual void Measure(QPainter& surface, double scale);
  virtual void SetPosition(std::int32_t x, std::int32_t y);
  virtual bool HitTest(QPoint point, TTVCBProjectObject*& block, TTVCBProjectObjects*& list);
  virtual bool FindInsertionPoint(QPoint point, TTVCBInsertionTarget& target);
  virtual std::unique_ptr<TTVCBProjectObject> Clone() const;
  // Writes the block's element and appends it to the parent (an element or the document).
  virtual pugi::xml_node SaveToXML(pugi::xml_node parent) const;
  virtual void LoadFromXML(pugi::xml_node element);
  virtual void SetEditor(ITVCBAlgorithmEditor* editor);
  virtual void SetFlowchartIndex(std::int64_t index);
  // The block, then (for containers) every block below it, each container before its contents.
  virtual void ForEach(const TTVCBProjectObjectCallback& callback);
  virtual std::string GetDisplayText() const;

  // Applies the default look of the block's kind again.
  void ResetStyle();

protected:
  // Kinds construct through this: the kind is set before its default style is applied.
  explicit TTVCBProjectObject(TTVCBProjectObjectKind kind);
  // The base part of a clone: kind, run fields and style; never locks, layout, editor or index.
  void CopyBaseTo(TTVCBProjectObject& target) const;
};

// A lock attribute's text: False when missing, empty, "0" or "false" in any case, else True.
bool ReadLockText(const char* value);

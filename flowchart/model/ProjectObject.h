#pragma once

#include "flowchart/model/BlockKinds.h"
#include "flowchart/model/BlockStyles.h"

#include <QPoint>

#include <pugixml.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

class QPainter;
class ITVCBAlgorithmEditor;
class TTVCBProjectObject;
class TTVCBProjectObjects;
class TTVCBProjectObjectStartStop;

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

// A list of blocks a container holds, and the name of its file element ("<name>-block-list").
struct TTVCBBodyList {
  TTVCBProjectObjects* List = nullptr;
  const char* XmlName = "";
};

// The lists a container kind declares, in the one order they are visited, measured, hit tested,
// cloned, written and read. Lists of the drawn chart take part in all of that; lists kept in the
// file only (the exception blocks, which nothing runs or draws) are only cloned, written and read.
class TTVCBBodyLists {
public:
  static constexpr std::size_t MaxLists = 2;
  enum TReach { InChart, FileOnly };

  TTVCBBodyLists() = default;
  TTVCBBodyLists(std::initializer_list<TTVCBBodyList> lists, TReach reach = InChart);

  const TTVCBBodyList* begin() const { return FLists.data(); }
  const TTVCBBodyList* end() const { return FLists.data() + FCount; }
  std::size_t size() const { return FCount; }
  bool empty() const { return FCount == 0; }
  const TTVCBBodyList& operator[](std::size_t i) const { return FLists[i]; }
  // Empty for lists kept in the file only.
  TTVCBBodyLists ChartLists() const { return FReach == InChart ? *this : TTVCBBodyLists(); }

private:
  std::array<TTVCBBodyList, MaxLists> FLists{};
  std::size_t FCount = 0;
  TReach FReach = InChart;
};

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
  // The lists a container kind holds; none for the other kinds.
  virtual TTVCBBodyLists BodyLists() const { return {}; }
  // Geometry and painting; the base draws only the selection frame and places a plain box. The
  // base Measure measures the chart lists too, before the kind measures itself around them.
  virtual void Paint(QPainter& surface);
  virtual void Measure(QPainter& surface, double scale);
  virtual void SetPosition(std::int32_t x, std::int32_t y);
  // The block's rectangle, then its chart lists in order: a hit on an inner block deselects the
  // container and answers with the inner block and its list.
  virtual bool HitTest(QPoint point, TTVCBProjectObject*& block, TTVCBProjectObjects*& list);
  virtual bool FindInsertionPoint(QPoint point, TTVCBInsertionTarget& target);
  virtual std::unique_ptr<TTVCBProjectObject> Clone() const;
  // Writes the block's element and appends it to the parent (an element or the document).
  virtual pugi::xml_node SaveToXML(pugi::xml_node parent) const;
  virtual void LoadFromXML(pugi::xml_node element);
  // The block, then every block of its chart lists.
  void SetEditor(ITVCBAlgorithmEditor* editor);
  void SetFlowchartIndex(std::int64_t index);
  // The block, then every block of its chart lists, each container before its contents.
  void ForEach(const TTVCBProjectObjectCallback& callback);
  virtual std::string GetDisplayText() const;

  // Applies the default look of the block's kind again.
  void ResetStyle();

protected:
  // Kinds construct through this: the kind is set before its default style is applied.
  explicit TTVCBProjectObject(TTVCBProjectObjectKind kind);
  // The base part of a clone: kind, run fields, style and clones of the body lists; never locks,
  // layout, editor or index.
  void CopyBaseTo(TTVCBProjectObject& target) const;
  // The block's rectangle, then the given lists in order.
  bool HitTestLists(QPoint point, TTVCBProjectObject*& block, TTVCBProjectObjects*& list,
                    std::span<TTVCBProjectObjects* const> lists);
  // Appends or reads the body lists after the kind's own fields. Sections read get the root as
  // their parent; only a root's own body passes one.
  void SaveBodyLists(pugi::xml_node element) const;
  void LoadBodyLists(pugi::xml_node element, TTVCBProjectObjectStartStop* root = nullptr);
};

// A lock attribute's text: False when missing, empty, "0" or "false" in any case, else True.
bool ReadLockText(const char* value);

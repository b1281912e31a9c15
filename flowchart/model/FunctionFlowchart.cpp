#include "flowchart/model/FunctionFlowchart.h"

#include "expr/MemoryXml.h"
#include "flowchart/model/EditorLink.h"
#include "flowchart/model/ModelXml.h"

#include <QImage>
#include <QPainter>

#include <sstream>

namespace {

// Two charts are the same when they would be saved alike; a chart that cannot be written at
// all counts as changed.
bool SameChart(const TTVCBProjectObject& a, const TTVCBProjectObject& b)
{
  const auto text = [](const TTVCBProjectObject& root) {
    pugi::xml_document document;
    root.SaveToXML(document);
    std::ostringstream out;
    document.save(out, "", pugi::format_raw);
    return out.str();
  };
  try {
    return text(a) == text(b);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

TTVCBFunctionFlowchart::TTVCBFunctionFlowchart(ITVCBAlgorithmEditor* editor)
    : Editor(editor), Root(std::make_unique<TTVCBProjectObjectStartStop>()),
      MemoryManager(std::make_unique<TTVCBAlgMemoryManager>()), Clipboard(std::make_unique<TTVCBProjectClipboard>(this))
{
  Root->Editor = editor;
}

TTVCBFunctionFlowchart::~TTVCBFunctionFlowchart()
{
  Clipboard.reset();
  Root.reset();
  MemoryManager.reset();
}

bool TTVCBFunctionFlowchart::Edit(const std::function<bool()>& change)
{
  // Cloned before the change, kept only once it was made: a refused change leaves the undo and
  // redo histories as they were.
  std::unique_ptr<TTVCBProjectObject> before = Root->Clone();
  if (!change()) {
    return false;
  }
  Clipboard->AddSnapshot(std::move(before));
  AfterEdit();
  return true;
}

bool TTVCBFunctionFlowchart::KeepUndoPoint(std::unique_ptr<TTVCBProjectObject> before)
{
  if (before == nullptr || SameChart(*before, *Root)) {
    return false;
  }
  Clipboard->AddSnapshot(std::move(before));
  AfterEdit();
  return true;
}

void TTVCBFunctionFlowchart::AfterEdit()
{
  Refresh();
  if (Editor != nullptr) {
    Editor->Changed();
  }
}

void TTVCBFunctionFlowchart::AfterRestore()
{
  if (Editor != nullptr) {
    // The restored sections are new objects; give them the editor's visibility again.
    Editor->RefreshSections();
    Editor->Relayout();
    Editor->ClampScroll();
    Editor->Invalidate();
    Editor->Changed();
    Editor->Resize();
  }
}

void TTVCBFunctionFlowchart::Refresh()
{
  if (Editor != nullptr) {
    Editor->Relayout();
    Editor->ClampScroll();
    Editor->Invalidate();
  }
}

void TTVCBFunctionFlowchart::Deselect()
{
  if (Selected != nullptr) {
    Selected->Selected = false;
  }
  Selected = nullptr;
  SelectedList = nullptr;
  Refresh();
  if (Editor != nullptr) {
    Editor->ViewChanged();
  }
}

void TTVCBFunctionFlowchart::Cut()
{
  if (!Clipboard->CanCut()) {
    // Nothing cut, yet reported like an edit, as the command always has been.
    AfterEdit();
    return;
  }
  Edit([this] { Clipboard->Cut(); });
}

void TTVCBFunctionFlowchart::Paste()
{
  if (!Clipboard->CanPaste()) {
    // Nothing to paste, yet reported like an edit, as the command always has been.
    AfterEdit();
    return;
  }
  // Refused as too deep: the chart is as it was, so there is nothing to report.
  if (Clipboard->PasteFits()) {
    Edit([this] { Clipboard->Paste(); });
  }
}

void TTVCBFunctionFlowchart::Undo()
{
  Clipboard->Undo();
  AfterRestore();
}

void TTVCBFunctionFlowchart::Redo()
{
  Clipboard->Redo();
  AfterRestore();
}

bool TTVCBFunctionFlowchart::DeleteSelected()
{
  if (Selected == nullptr || Selected->Kind == pokStartStop || SelectedList == nullptr || Selected->LockDeleting) {
    return false;
  }
  return Edit([this] {
    SelectedList->Remove(Selected);
    Selected = nullptr;
    SelectedList = nullptr;
  });
}

void TTVCBFunctionFlowchart::DeleteAllOfKind(TTVCBProjectObjects* list, TTVCBProjectObjectKind kind)
{
  if (list == nullptr || list->IsEmpty()) {
    return;
  }
  // An undo point even when no block of the kind is there.
  Edit([this, list, kind] {
    Selected = nullptr;
    SelectedList = nullptr;
    std::int64_t i = 0;
    while (i < list->Count()) {
      TTVCBProjectObject* block = list->GetItem(i);
      if (block->Kind == kind) {
        list->Remove(block);
      } else {
        ++i;
      }
    }
  });
}

bool TTVCBFunctionFlowchart::SelectAtMouse()
{
  if (Editor != nullptr && Editor->IsDragging() && !DropTarget.IsEmpty()) {
    return false;
  }
  const QPoint point = Editor != nullptr ? Editor->MousePoint() : QPoint(-1, -1);
  TTVCBProjectObject* block = nullptr;
  TTVCBProjectObjects* list = nullptr;
  const bool hit = Root->HitTest(point, block, list);
  const bool changed = block != Selected;
  if (changed && Selected != nullptr) {
    Selected->Selected = false;
  }
  Selected = block;
  SelectedList = list;
  if (changed && Editor != nullptr) {
    Editor->Invalidate();
    Editor->ViewChanged();
  }
  return hit;
}

bool TTVCBFunctionFlowchart::UpdateDropTarget()
{
  const TTVCBInsertionTarget previous = DropTarget;
  const QPoint point = Editor != nullptr ? Editor->MousePoint() : QPoint(-1, -1);
  const bool found = Root->FindInsertionPoint(point, DropTarget);
  if ((found || !(DropTarget == previous)) && Editor != nullptr) {
    Editor->Invalidate();
  }
  return found;
}

void TTVCBFunctionFlowchart::Layout(std::int32_t x, std::int32_t y, double scale)
{
  // Measuring needs a surface only for its font metrics; a small image serves when there is
  // no window.
  QImage canvas(1, 1, QImage::Format_ARGB32_Premultiplied);
  QPainter surface(&canvas);
  MeasureAndPlace(*Root, x, y, scale, surface);
}

void TTVCBFunctionFlowchart::Paint(QPainter& surface)
{
  PaintBlock(*Root, surface);
  if (Editor == nullptr || !Editor->IsDragging() || DropTarget.IsEmpty()) {
    return;
  }
  const double s = Editor->GetScale();
  const std::int32_t h = RoundHalfEven(8 * s);
  const QPoint p = DropTarget.Point;
  QColor fill = ColorToQColor(0xFFFFFF);
  if (Editor->MouseIsDown()) {
    fill = QColor::fromRgbF(fill.redF() * 0.9f, fill.greenF() * 0.9f, fill.blueF() * 0.9f);
  }
  QPen pen(ColorToQColor(0x838383));
  pen.setWidthF(1.5 * s);
  surface.save();
  surface.setRenderHint(QPainter::Antialiasing);
  surface.setBrush(fill);
  surface.setPen(pen);
  surface.drawEllipse(QRect(QPoint(p.x() - h, p.y() - h), QPoint(p.x() + h, p.y() + h)));
  surface.drawLine(QPointF(p.x() - h / 2.0, p.y()), QPointF(p.x() + h / 2.0, p.y()));
  surface.drawLine(QPointF(p.x(), p.y() - h / 2.0), QPointF(p.x(), p.y() + h / 2.0));
  surface.restore();
}

void TTVCBFunctionFlowchart::PaintTo(QPainter& surface) { Root->Paint(surface); }

pugi::xml_node TTVCBFunctionFlowchart::SaveToXML(pugi::xml_node element) const
{
  MemoryManager->SaveToXML(element);
  Root->SaveToXML(element);
  return element;
}

void TTVCBFunctionFlowchart::LoadFromXML(pugi::xml_node element)
{
  const pugi::xml_node manager = FindChildNode(element, "memory-manager");
  ModelXml::ReadElement(manager, [&] { MemoryManager->LoadFromXML(manager); });
  const std::string rootName = BlockKindXmlNames[pokStartStop] + "-block";
  Root->LoadFromXML(FindChildNode(element, rootName));
}

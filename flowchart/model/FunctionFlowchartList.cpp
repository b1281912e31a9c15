#include "flowchart/model/FunctionFlowchartList.h"

#include "expr/FloatFormat.h"
#include "expr/MemoryXml.h"
#include "flowchart/model/EditorLink.h"
#include "flowchart/model/ModelText.h"
#include "flowchart/model/ModelXml.h"

#include <stdexcept>

TTVCBFunctionFlowchartList::TTVCBFunctionFlowchartList(ITVCBAlgorithmEditor* editor)
    : TTVObjectList(true), Editor(editor)
{
  Reset();
}

void TTVCBFunctionFlowchartList::Reset()
{
  ActiveIndex = 0;
  Clear();
  AddNew()->MemoryManager->Name = "main";
}

TTVCBFunctionFlowchart* TTVCBFunctionFlowchartList::AddNew()
{
  auto flowchart = std::make_unique<TTVCBFunctionFlowchart>(Editor);
  TTVCBFunctionFlowchart* raw = flowchart.get();
  Add(std::move(flowchart));
  if (Editor != nullptr) {
    Editor->Changed();
  }
  return raw;
}

void TTVCBFunctionFlowchartList::SetActiveIndex(std::int64_t index)
{
  if (index == ActiveIndex) {
    return;
  }
  ActiveIndex = index;
  if (Editor != nullptr) {
    Editor->SetScrollPos(QPoint(0, 0));
    Editor->Relayout();
    Editor->ClampScroll();
    Editor->Invalidate();
    // Showing another function is no edit, though the file keeps the active index.
    Editor->ViewChanged();
  }
}

pugi::xml_node TTVCBFunctionFlowchartList::SaveToXML(pugi::xml_node parent) const
{
  pugi::xml_node element = parent.append_child("flowchart-list");
  element.append_attribute("count") = static_cast<long long>(Count());
  element.append_attribute("active") = static_cast<long long>(ActiveIndex);
  std::int64_t id = 0;
  for (const TTVCBFunctionFlowchart* flowchart : *this) {
    pugi::xml_node item = element.append_child("flowchart");
    item.append_attribute("id") = static_cast<long long>(id++);
    flowchart->SaveToXML(item);
  }
  return element;
}

void TTVCBFunctionFlowchartList::CheckArrayTotal(pugi::xml_node listElement)
{
  std::int64_t arrayElements = 0;
  for (pugi::xml_node item : listElement.children("flowchart")) {
    arrayElements += TTVCBAlgMemoryManager::DeclaredArrayElements(item.child("memory-manager"));
  }
  if (arrayElements > MemoryMaxProjectArrayElements) {
    throw std::runtime_error("Too many array elements in the project.");
  }
}

void TTVCBFunctionFlowchartList::LoadFromXML(pugi::xml_node projectElement)
{
  ActiveIndex = 0;
  Clear();
  pugi::xml_node element = FindChildNode(projectElement, "flowchart-list");
  std::int64_t count = 0;
  if (!ModelXml::AttrInt64(element, "count", count)) {
    count = 0;
  }
  if (count != ModelXml::ChildNodeCount(element) || count < 1) {
    throw ModelXml::EXmlElementError("Invalid flowchart list size.", element.offset_debug());
  }
  std::int64_t active = 0;
  if (!ModelXml::AttrInt64(element, "active", active) || active < 0) {
    // A negative index would never be put right by the editor, which only resets indexes at
    // or above the count.
    active = 0;
  }
  ActiveIndex = active;
  // A few lines of XML may declare gigabytes of arrays; the sizes are in the attributes, so the
  // whole file is judged before the first array is made.
  CheckArrayTotal(element);
  std::int64_t i = 0;
  for (pugi::xml_node item : element.children()) {
    if (item.type() == pugi::node_pcdata && ModelText::IsBlank(item.value())) {
      continue;
    }
    if (std::string_view(item.name()) != "flowchart") {
      throw ModelXml::EXmlElementError("Invalid node.", item.offset_debug());
    }
    std::int64_t id = 0;
    if (!ModelXml::AttrInt64(item, "id", id)) {
      id = 0;
    }
    if (id != i) {
      throw ModelXml::EXmlElementError("Invalid flowchart index.", item.offset_debug());
    }
    auto flowchart = std::make_unique<TTVCBFunctionFlowchart>(Editor);
    TTVCBFunctionFlowchart* raw = flowchart.get();
    Add(std::move(flowchart));
    // The blocks read take the editor and the function index from the root as they are made.
    raw->Root->SetEditor(Editor);
    raw->Root->SetFlowchartIndex(i);
    ModelXml::ReadElement(item, [&] { raw->LoadFromXML(item); });
    ++i;
  }
  if (Editor != nullptr) {
    Editor->RefreshSections();
  }
}

void TTVCBFunctionFlowchartList::FillWatchTree(std::vector<TTVCBWatchNode>& tree) const
{
  tree.clear();
  std::int64_t index = 0;
  for (const TTVCBFunctionFlowchart* flowchart : *this) {
    TTVCBWatchNode node;
    node.Data.Name = index == 0 ? BlockKindNames[pokStartStop] : flowchart->MemoryManager->Name;
    node.Data.Kind = -1;
    for (const TTVCBAlgMemoryVar* variable : flowchart->MemoryManager->Variables) {
      node.Children.push_back(
          {variable->GetName(), static_cast<std::int32_t>(variable->GetKind()), WatchValueText(*variable)});
    }
    tree.push_back(std::move(node));
    ++index;
  }
}

std::string WatchValueText(const TTVCBAlgMemoryVar& variable)
{
  try {
    const TVariant value = variable.GetValue();
    switch (variable.GetKind()) {
      case mvkInteger: return std::to_string(value.ToInt64());
      case mvkReal: return FloatToText(value.ToDouble());
      case mvkBoolean: return value.ToBoolean() ? "true" : "false";
      case mvkString:
      case mvkChar: return "'" + value.ToText() + "'";
      case mvkArrayOfInteger:
      case mvkArrayOfReal:
      case mvkArrayOfBoolean:
      case mvkArrayOfString:
      case mvkArrayOfChar: return "(...)";
      default: return {};
    }
  } catch (const std::exception&) {
    // A value the program left in a form of another type shows as nothing, not as a crash of
    // the watch.
    return {};
  }
}

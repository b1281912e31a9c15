#include "app/WatchEditor.h"

#include "expr/AlgTables.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/FunctionFlowchartList.h"

#include <QTreeWidget>

namespace {

QString TypeText(std::int32_t index)
{
  if (index < 0 || index >= static_cast<std::int32_t>(AlgTypeNames.size()))
    return QString();
  return QString::fromStdString(AlgTypeNames[static_cast<std::size_t>(index)]);
}

}  // namespace

void TNDWatchEditor::RefreshVariables()
{
  if (VariablesTree == nullptr || Project() == nullptr || Project()->Flowcharts == nullptr)
    return;
  std::vector<TTVCBWatchNode> nodes;
  Project()->Flowcharts->FillWatchTree(nodes);

  QFont plain = VariablesTree->font();
  plain.setPointSize(9);
  plain.setBold(false);
  plain.setItalic(false);
  QFont bold = plain;
  bold.setBold(true);
  QFont value = plain;
  value.setFamily(QStringLiteral("Consolas"));

  VariablesTree->clear();
  for (const TTVCBWatchNode& node : nodes) {
    auto* item = new QTreeWidgetItem(VariablesTree);  // owned by the tree
    item->setText(0, QString::fromStdString(node.Data.Name));
    item->setData(0, Qt::UserRole, node.Data.Kind);
    for (int column = 0; column < 3; ++column)
      item->setFont(column, bold);
    for (const TTVCBWatchNodeData& child : node.Children) {
      auto* leaf = new QTreeWidgetItem(item);  // owned by its parent row
      leaf->setText(0, QString::fromStdString(child.Name));
      leaf->setText(1, TypeText(child.Kind));
      leaf->setText(2, QString::fromStdString(child.Value));
      leaf->setData(0, Qt::UserRole, child.Kind);
      leaf->setFont(0, plain);
      leaf->setFont(1, plain);
      leaf->setFont(2, value);
    }
  }
  VariablesTree->expandAll();
}

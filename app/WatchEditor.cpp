#include "app/WatchEditor.h"

#include "expr/AlgTables.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/BlockKinds.h"
#include "flowchart/model/FunctionFlowchartList.h"

#include "ui/theme/Dpi.h"

#include <QTreeWidget>

namespace {

QString TypeText(std::int32_t index)
{
  if (index < 0 || index >= static_cast<std::int32_t>(AlgTypeNames.size())) return QString();
  return QString::fromStdString(AlgTypeNames[static_cast<std::size_t>(index)]);
}

QString WholeRowText(const QTreeWidgetItem& leaf)
{
  return leaf.text(0) + QStringLiteral(": ") + leaf.text(1) + QStringLiteral(" = ") + leaf.text(2);
}

}  // namespace

void TNDWatchEditor::RelabelVariables()
{
  if (VariablesTree == nullptr) return;
  for (int i = 0; i < VariablesTree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = VariablesTree->topLevelItem(i);
    // The main program's row goes by its kind's name; the functions by their own names.
    if (i == 0) {
      item->setText(0, QString::fromStdString(BlockKindNames[pokStartStop]));
      item->setToolTip(0, item->text(0));
    }
    for (int j = 0; j < item->childCount(); ++j) {
      QTreeWidgetItem* leaf = item->child(j);
      leaf->setText(1, TypeText(leaf->data(0, Qt::UserRole).toInt()));
      for (int column = 0; column < 3; ++column)
        leaf->setToolTip(column, WholeRowText(*leaf));
    }
  }
}

void TNDWatchEditor::RefreshVariables()
{
  if (VariablesTree == nullptr || Project() == nullptr || Project()->Flowcharts == nullptr) return;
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

  // Every row is 30 pixels high at 96 pixels per inch.
  const QSize rowSize(0, Scale(30));
  VariablesTree->clear();
  for (const TTVCBWatchNode& node : nodes) {
    auto* item = new QTreeWidgetItem(VariablesTree);  // owned by the tree
    item->setText(0, QString::fromStdString(node.Data.Name));
    item->setData(0, Qt::UserRole, node.Data.Kind);
    item->setToolTip(0, item->text(0));
    item->setSizeHint(0, rowSize);
    for (int column = 0; column < 3; ++column)
      item->setFont(column, bold);
    // A function row has no type or value: its name may use the whole width, so that a long
    // one ("main program" in some languages) is not cut at the narrow name column.
    item->setFirstColumnSpanned(true);
    for (const TTVCBWatchNodeData& child : node.Children) {
      auto* leaf = new QTreeWidgetItem(item);  // owned by its parent row
      leaf->setText(0, QString::fromStdString(child.Name));
      leaf->setText(1, TypeText(child.Kind));
      leaf->setText(2, QString::fromStdString(child.Value));
      leaf->setData(0, Qt::UserRole, child.Kind);
      leaf->setFont(0, plain);
      leaf->setFont(1, plain);
      leaf->setFont(2, value);
      leaf->setSizeHint(0, rowSize);
      // The narrow panel cuts long type names and values; the whole row shows on hover.
      const QString whole = WholeRowText(*leaf);
      for (int column = 0; column < 3; ++column)
        leaf->setToolTip(column, whole);
    }
  }
  VariablesTree->expandAll();
}

#pragma once
// The wizard's step list: each step a numbered circle on a line joining it to its neighbours,
// filled white once reached, with the step's caption beside it.

#include "collab/forms/TestMngContext.h"

#include <QStyledItemDelegate>

#include <functional>

class TTestMngStepDelegate : public QStyledItemDelegate {
public:
  // FURTHESTSTEP gives the last reached step's index.
  TTestMngStepDelegate(const TTestMngContext& context, std::function<int()> furthestStep, QObject* parent);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
  const TTestMngContext& FContext;
  std::function<int()> FFurthestStep;
};

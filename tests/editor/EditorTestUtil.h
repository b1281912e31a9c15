#pragma once

#include "flowchart/editor/AlgorithmEditor.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/FunctionFlowchartList.h"
#include "ui/theme/Dpi.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A chart of a fixed extent, so scrolling is tested apart from how the blocks measure.
class TSizedRoot : public TTVCBProjectObjectStartStop {
public:
  TSizedRoot(int width, int height) : FWidth(width), FHeight(height) {}
  void Measure(QPainter&, double scale) override
  {
    Location.Scale = scale;
    Location.Width = static_cast<int>(FWidth * scale);
    Location.Height = static_cast<int>(FHeight * scale);
  }

private:
  int FWidth;
  int FHeight;
};

// An editor of a fixed client size at 96 pixels per inch, shown offscreen.
struct TEditorFixture : ::testing::Test {
  TEditorFixture()
  {
    SetPixelsPerInch(96);
    Editor = std::make_unique<TTVCBAlgorithmEditor>();
    Editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Editor->resize(400, 300);
    Editor->show();
    Editor->OnChange = [this](TTVCBAlgorithmEditor*) { ++Changes; };
  }
  ~TEditorFixture() override { SetPixelsPerInch(0); }

  TTVCBFunctionFlowchart& Chart() { return *Editor->GetActiveFlowchart(); }
  TTVCBProjectObjects& Body() { return *Chart().Root->Body; }

  // Appends assign blocks to the main program and lays the chart out.
  void AddAssigns(int count)
  {
    for (int i = 0; i < count; ++i) {
      Body().Insert(Body().Count(), std::make_unique<TTVCBProjectObjectAssign>("x := " + std::to_string(i)));
    }
    Chart().Root->SetEditor(Editor.get());
    Editor->Relayout();
  }

  // Replaces the main program's chart by one of a fixed extent at scale 1.
  void UseSizedChart(int width, int height)
  {
    Chart().Root = std::make_unique<TSizedRoot>(width, height);
    Chart().Root->SetEditor(Editor.get());
    Editor->Relayout();
  }

  QSize ChartSize() { return {Chart().Root->Location.Width, Chart().Root->Location.Height}; }
  QSize Client() { return Editor->viewport()->size(); }

  std::unique_ptr<TTVCBAlgorithmEditor> Editor;
  int Changes = 0;
};

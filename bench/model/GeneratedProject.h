// The generated project the benchmarks share: functions of a fixed block mix with depth, as
// real charts have, so figures of different benchmarks speak of the same project.
#pragma once

#include "expr/Variant.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/CallBlock.h"
#include "flowchart/model/CommentBlock.h"
#include "flowchart/model/ForBlock.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/FunctionFlowchartList.h"
#include "flowchart/model/IfBlock.h"
#include "flowchart/model/InputBlock.h"
#include "flowchart/model/OutputBlock.h"
#include "flowchart/model/StartStopBlock.h"

#include <string>

namespace NodrelBench {

// Appends blocks to the list until `budget` blocks (containers counted) have been made; every
// fifth block is a container holding a few more, so the tree has depth as real charts do.
inline void Fill(TTVCBProjectObjects& list, int& budget, int depth)
{
  int n = 0;
  while (budget > 0 && (depth == 0 || n < 4)) {
    --budget;
    switch (n++ % 6) {
      case 0: list.Add(new TTVCBProjectObjectAssign("s := s + i * 2\r\nt[i] := s")); break;
      case 1: {
        auto* out = new TTVCBProjectObjectOutput();
        out->Format = "s=%d, i=%d%\\n";
        out->Expressions = {"s", "i"};
        list.Add(out);
        break;
      }
      case 2: list.Add(new TTVCBProjectObjectCall("f(i, s)", "r")); break;
      case 3: {
        if (depth < 3) {
          auto* block = new TTVCBProjectObjectIf();
          block->Condition = "s > i";
          Fill(*block->TrueBody, budget, depth + 1);
          Fill(*block->ElseBody, budget, depth + 1);
          list.Add(block);
        } else {
          list.Add(new TTVCBProjectObjectComment("leaf"));
        }
        break;
      }
      case 4: {
        auto* in = new TTVCBProjectObjectInput();
        in->Variables = {"a", "b"};
        list.Add(in);
        break;
      }
      default: {
        if (depth < 3) {
          auto* block = new TTVCBProjectObjectFor();
          block->Iterator = "i";
          block->RangeFrom = "1";
          block->RangeTo = "n";
          Fill(*block->Body, budget, depth + 1);
          list.Add(block);
        } else {
          list.Add(new TTVCBProjectObjectAssign("x := 1"));
        }
        break;
      }
    }
  }
}

inline void BuildProject(TTVCBAlgorithmProject& project, int functions, int blocksPerFunction)
{
  TTVCBFunctionFlowchartList& list = *project.Flowcharts;
  for (int f = 0; f < functions; ++f) {
    TTVCBFunctionFlowchart* chart = f == 0 ? list.MainFlowchart() : list.AddNew();
    if (f > 0) {
      chart->MemoryManager->Name = "f" + std::to_string(f);
    }
    for (const char* name : {"s", "i", "n", "r", "a", "b"}) {
      chart->MemoryManager->Variables.Add(new TTVCBAlgMemoryVar(name, mvkInteger, TVariant(0L), TVariant(0L)));
    }
    int budget = blocksPerFunction;
    Fill(*chart->Root->Body, budget, 0);
  }
}

}  // namespace NodrelBench

// What the canvas shows while the interpreter runs: the block it is at stands out, every step
// repaints, and stopping takes the mark away.

#include "EditorTestUtil.h"

#include "flowchart/interp/AlgoScript.h"
#include "flowchart/model/ForBlock.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QImage>

#include <cmath>
#include <set>
#include <vector>

namespace {

double ColourDistance(const QColor& a, const QColor& b)
{
  const double dr = a.red() - b.red(), dg = a.green() - b.green(), db = a.blue() - b.blue();
  return std::sqrt(dr * dr + dg * dg + db * db);
}

// Counts the paints of the canvas.
class TPaintCounter : public QObject {
public:
  int Paints = 0;
  bool eventFilter(QObject*, QEvent* event) override
  {
    Paints += event->type() == QEvent::Paint ? 1 : 0;
    return false;
  }
};

struct TEditorRunLook : TEditorFixture {
  TEditorRunLook()
  {
    Editor->resize(700, 1200);
    Editor->SetColor(0xFEFEFE);
    const QString dataDir = QString::fromStdString(NodrelTest::DataDir());
    Editor->Project()->LoadFromFile((dataDir + "/run/sum_input.ndproj").toStdString());
    Editor->Project()->Flowcharts->SetActiveIndex(0);
    Editor->Relayout();
    Editor->viewport()->installEventFilter(&Counter);
  }

  QImage Grab() { return Editor->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

  // The pixel of the counting loop's head outline least like white: on its top edge, right of
  // the arrow head that comes in at the middle.
  QColor ForHeadOutline(const QImage& image)
  {
    const TTVCBProjectObjectLocation& at = Body().GetItem(3)->Location;
    QColor best(Qt::white);
    for (int y = at.Top - 3; y <= at.Top + 3; ++y) {
      const QColor c = image.pixelColor(at.Left + at.Width / 2 + 30, y);
      if (ColourDistance(c, Qt::white) > ColourDistance(best, Qt::white)) {
        best = c;
      }
    }
    return best;
  }

  // One single step, as the run command and the timer give it.
  void Tick()
  {
    Editor->Script()->Run();
    Editor->Script()->DoTimer();
  }

  TPaintCounter Counter;
};

// The file has no style attributes: black outlines on white fills, whose plain inverse is the
// fill itself. The loop's head must still show, and show differently while the run is at it.
TEST_F(TEditorRunLook, TheBlockARunIsAtStandsOutUntilStop)
{
  auto* loop = static_cast<TTVCBProjectObjectFor*>(Body().GetItem(3));
  ASSERT_EQ(loop->Kind, pokFor);
  const QColor before = ForHeadOutline(Grab());
  EXPECT_LT(ColourDistance(before, Qt::black), ColourDistance(Qt::white, Qt::black) * 0.6)
      << "the head's outline is missing: " << before.name().toStdString();

  TTVCBAlgoScript& script = *Editor->Script();
  script.SetStepMode(true);
  // Into the loop: the prompt, the input (5), s := 0, then the loop's first visit.
  for (int i = 0; i < 20 && !loop->Executing; ++i) {
    const int paintsBefore = Counter.Paints;
    Tick();
    if (script.IsWaitingForInput()) {
      ASSERT_TRUE(script.SubmitInput("5"));
    }
    QCoreApplication::processEvents();
    // Every step shows on the canvas without anyone else asking for a repaint.
    EXPECT_GT(Counter.Paints, paintsBefore) << "step " << i;
  }
  ASSERT_TRUE(loop->Executing);
  ASSERT_TRUE(script.IsPaused());
  const QImage paused = Grab();
  EXPECT_TRUE(NodrelTest::SaveScreenshot(paused, "editor_shots/paused_run.png"));
  const QColor during = ForHeadOutline(paused);
  EXPECT_GE(ColourDistance(during, Qt::white), 64.0) << during.name().toStdString();
  EXPECT_GE(ColourDistance(during, before), 64.0) << during.name().toStdString();
  // The block before it has given its mark up.
  EXPECT_FALSE(Body().GetItem(2)->Executing);

  const int paintsBefore = Counter.Paints;
  script.Stop();
  QCoreApplication::processEvents();
  EXPECT_GT(Counter.Paints, paintsBefore);
  EXPECT_FALSE(loop->Executing);
  const QImage stopped = Grab();
  EXPECT_TRUE(NodrelTest::SaveScreenshot(stopped, "editor_shots/stopped_run.png"));
  EXPECT_EQ(ForHeadOutline(stopped).name(), before.name());
}

}  // namespace

namespace {

// Every pause of a run of a chart with each loop kind, an if and plain blocks: what the mark
// adds to the canvas must be visible, wherever the run is (start and stop terminals, loop
// heads, the repeat's two hexagons, the diamond, boxes).
TEST_F(TEditorRunLook, EveryPauseOfARunShowsWhereItIs)
{
  const QString dataDir = QString::fromStdString(NodrelTest::DataDir());
  Editor->Project()->LoadFromFile((dataDir + "/loops.ndproj").toStdString());
  Editor->Project()->Flowcharts->SetActiveIndex(0);
  Editor->Relayout();
  TTVCBAlgoScript& script = *Editor->Script();
  script.SetStepMode(true);
  std::vector<TTVCBProjectObject*> blocks;
  Chart().Root->ForEach([&](TTVCBProjectObject* block) { blocks.push_back(block); });
  std::set<TTVCBProjectObjectKind> seenKinds;
  int pauses = 0;
  for (; pauses < 400; ++pauses) {
    Tick();
    if (!script.IsRunning()) {
      break;
    }
    std::vector<TTVCBProjectObject*> marked;
    for (TTVCBProjectObject* block : blocks) {
      if (block->Executing) {
        marked.push_back(block);
      }
    }
    // A repeat block whose body runs keeps its mark (its hexagons show it only at its head
    // and its condition), so a pause may find two marked blocks.
    ASSERT_FALSE(marked.empty()) << "pause " << pauses;
    for (TTVCBProjectObject* block : marked) {
      seenKinds.insert(block->Kind);
    }
    const QImage withMark = Grab();
    for (TTVCBProjectObject* block : marked) {
      block->Executing = false;
    }
    const QImage without = Grab();
    for (TTVCBProjectObject* block : marked) {
      block->Executing = true;
    }
    // Only around the marked blocks: the mark may not change anything elsewhere anyway.
    QRect around;
    for (const TTVCBProjectObject* block : marked) {
      const TTVCBProjectObjectLocation& at = block->Location;
      around |= QRect(at.Left, at.Top, at.Width, at.Height).adjusted(-10, -10, 10, 10);
    }
    around &= withMark.rect();
    int visible = 0;
    for (int y = around.top(); y <= around.bottom(); ++y) {
      for (int x = around.left(); x <= around.right(); ++x) {
        visible += ColourDistance(withMark.pixelColor(x, y), without.pixelColor(x, y)) >= 64.0 ? 1 : 0;
      }
    }
    EXPECT_GE(visible, 50) << "pause " << pauses << ", block kind " << marked.back()->Kind;
    if (pauses < 12) {
      NodrelTest::SaveScreenshot(withMark, QStringLiteral("editor_shots/run_pause_%1.png").arg(pauses));
    }
  }
  EXPECT_FALSE(script.IsRunning()) << "the run did not end";
  for (const TTVCBProjectObjectKind kind : {pokStartStop, pokAssign, pokFor, pokWhile, pokRepeat, pokIf, pokOutput}) {
    EXPECT_TRUE(seenKinds.count(kind)) << "never paused at kind " << kind;
  }
}

}  // namespace

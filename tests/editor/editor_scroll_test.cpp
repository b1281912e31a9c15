#include "flowchart/editor/EditorScroll.h"

#include <gtest/gtest.h>

namespace {

struct TScrollCase {
  TTVCBEditorScroll Request;
  std::int32_t Expected;
};

TEST(EditorScroll, EveryRequestFromOnePosition)
{
  const TTVCBScrollContext context{.Position = 100, .LineStep = 10, .Page = 300, .Extent = 2000, .TrackPos = 777};
  const TScrollCase cases[] = {
      {TTVCBEditorScroll::esLineBack, 90},    {TTVCBEditorScroll::esLineForward, 110},
      {TTVCBEditorScroll::esPageBack, -200},  {TTVCBEditorScroll::esPageForward, 400},
      {TTVCBEditorScroll::esThumbTrack, 777}, {TTVCBEditorScroll::esStart, 0},
      {TTVCBEditorScroll::esEnd, 2000},
  };
  for (const TScrollCase& c : cases) {
    EXPECT_EQ(ScrollRequestOffset(c.Request, context), c.Expected) << static_cast<int>(c.Request);
  }
}

TEST(EditorScroll, EndDoesNotDependOnWhereTheViewIs)
{
  // Pressing End again at the bottom must not move the view back up.
  for (std::int32_t position : {0, 500, 1700}) {
    const TTVCBScrollContext context{.Position = position, .LineStep = 10, .Page = 300, .Extent = 2000};
    EXPECT_EQ(ScrollRequestOffset(TTVCBEditorScroll::esEnd, context), 2000);
  }
}

TEST(EditorScroll, LargestOffset)
{
  struct {
    std::int32_t Extent, Client, Expected;
  } cases[] = {
      {2000, 300, 1700},  // taller than the client: the last page
      {200, 300, 0},      // fits: no scroll bar, so nothing of it may lie out of view
      {300, 300, 0},      // exactly fits
      {301, 300, 1},     {0, 300, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MaxScrollOffset(c.Extent, c.Client), c.Expected) << c.Extent << " in " << c.Client;
  }
}

}  // namespace

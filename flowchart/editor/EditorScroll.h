#pragma once

#include <cstdint>

// The scroll requests the editor answers, from its bars and from the keyboard.
enum class TTVCBEditorScroll { esLineBack, esLineForward, esPageBack, esPageForward, esThumbTrack, esStart, esEnd };

// What one direction needs to answer a request: the current offset, the keyboard step, the
// client length, the chart's extent and the bar's tracking position.
struct TTVCBScrollContext {
  std::int32_t Position = 0;
  std::int32_t LineStep = 0;
  std::int32_t Page = 0;
  std::int32_t Extent = 0;
  std::int32_t TrackPos = 0;
};

// The offset a request asks for, before clamping. The end of the chart is its extent, so the
// end key keeps showing the bottom when pressed again.
std::int32_t ScrollRequestOffset(TTVCBEditorScroll request, const TTVCBScrollContext& context);

// The largest offset for a chart of that extent in a client of that length: the chart's far
// edge at the client's far edge, and 0 for a chart that fits, which then has no scroll bar to
// bring any part of it back into view.
std::int32_t MaxScrollOffset(std::int32_t extent, std::int32_t client);

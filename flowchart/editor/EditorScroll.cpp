/*
 * Turns one scroll request into the offset it asks for, and gives the largest offset a chart
 * allows; the caller clamps the first with the second, e.g. extent 800 in a client of 300 allows
 * 500.
 */
#include "flowchart/editor/EditorScroll.h"

std::int32_t ScrollRequestOffset(TTVCBEditorScroll request, const TTVCBScrollContext& context)
{
  switch (request) {
    case TTVCBEditorScroll::esLineBack: return context.Position - context.LineStep;
    case TTVCBEditorScroll::esLineForward: return context.Position + context.LineStep;
    case TTVCBEditorScroll::esPageBack: return context.Position - context.Page;
    case TTVCBEditorScroll::esPageForward: return context.Position + context.Page;
    case TTVCBEditorScroll::esThumbTrack: return context.TrackPos;
    case TTVCBEditorScroll::esStart: return 0;
    case TTVCBEditorScroll::esEnd: return context.Extent;
  }
  // A value outside the listed requests keeps the current offset.
  return context.Position;
}

std::int32_t MaxScrollOffset(std::int32_t extent, std::int32_t client) { return client < extent ? extent - client : 0; }

#pragma once

class TtvImageList;

// The templates' pictures, 150 x 100 each.
inline constexpr int TemplateThumbnailWidth = 150;
inline constexpr int TemplateThumbnailHeight = 100;

// Appends one picture per template, in template order, to the list (sized 150 x 100 here): a
// light card with a grey border and the template's code hint in its colour; the empty
// template's card stays blank. `scale` is the screen density factor for the text height.
void DrawTemplateThumbnails(TtvImageList& list, double scale);

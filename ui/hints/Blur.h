#pragma once

class QImage;

// Softens a premultiplied ARGB image in place with three box passes each way, which comes
// close to a Gaussian of the given radius. Used for drop shadows.
void BlurImage(QImage& image, int radius);

#pragma once

#include <QImage>

// The program's white icon, 256 x 256 with alpha, from the compiled-in resources.
QImage WhiteIconImage();

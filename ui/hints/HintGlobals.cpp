/*
 * Storage for the two hint settings declared in the header, starting at light mode and scale 1.
 */
#include "ui/hints/HintGlobals.h"

bool HintDarkMode = false;
double HintScale = 1.0;

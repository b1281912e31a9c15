#pragma once

class QWidget;

// Whether the pointer is over W right now, read from its real position: W is shown, it is the
// topmost widget there (or holds it), and no modal window keeps pointer input from W's window.
// Controls with a hover look settle it with this whenever an enter or leave may not have come,
// such as when their window is shown again or recoloured.
bool PointerIsOver(const QWidget& W);

// Whether a modal window keeps pointer input from W's window: W is neither in the modal window
// nor in one it owns. Such a widget shows no hover or press while the modal window is open.
bool BlockedByModalWindow(const QWidget& W);

#pragma once
// Where the program's own windows open: centred on the window that owns them.

class QWidget;

// Places WINDOW (a top-level widget, before it shows) with its client area centred on that of its
// owner's window, kept on the owner's screen with room for the title bar. The placement goes by
// client areas alone, so it is the same at every opening whatever the window manager's frame, and
// whether or not the window has been shown before (the frame of a window never shown is unknown).
// Does nothing for a window without an owner, or one maximised or full-screen. Called at every
// opening, before the window shows.
void CentreOnOwner(QWidget& window);

#pragma once
// The one-line text question of the program's windows, wide enough that the window manager
// shows its whole title.

#include <QString>

#include <optional>

class QWidget;

// The least width of a question window titled `caption`: the title as the window manager
// shows it (with the program's name after it) plus room for the frame's icon and buttons.
int InputQueryMinimumWidth(const QString& caption);

// Asks for one line of text; nothing when the user cancels.
std::optional<QString> InputQuery(QWidget* owner, const QString& caption, const QString& prompt,
                                  const QString& initial);

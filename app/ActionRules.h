#pragma once

#include <QString>

#include <functional>

class TNDActionList;

// What the update rules read about the program's state. Each entry answers at the moment
// of the update; an entry left empty counts as false (mode 0: no classroom session).
struct TNDActionContext {
  std::function<int()> SessionMode;  // 0 none, 1 teacher, 2 student
  std::function<bool()> Running;     // the interpreter runs, is paused or waits for input
  std::function<bool()> OptionsVisible;
  // A text of the current language pack, for captions that rules write.
  std::function<QString(int id)> Text;
};

// Installs the update rules that depend only on the session, the interpreter's busy state,
// the options window and the console flag: the program, file, classroom and console
// commands. The rules that read the editor, the interpreter or the ribbon are in
// EditorRules.h.
void InstallSessionRules(TNDActionList& list, const TNDActionContext& context);

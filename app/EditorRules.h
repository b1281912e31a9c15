#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>
#include <functional>

class TNDActionList;
class TTVCBFunctionFlowchart;

// What the update rules of the editing, formatting, insert, run, view and console commands
// read. Each entry answers at the moment of the update; an empty entry counts as false,
// zero or null (a missing interpreter is idle, a missing flowchart has nothing selected).
struct TNDEditorRuleContext {
  std::function<TTVCBFunctionFlowchart*()> Flowchart;  // the shown function
  std::function<std::int64_t()> ActiveIndex;           // its index, 0 the main program
  std::function<bool()> Running;                       // timer on, paused or waiting for input
  std::function<bool()> Paused;
  std::function<bool()> Waiting;
  std::function<bool()> StepMode;
  std::function<bool()> TimerOn;
  std::function<std::int32_t()> StepInterval;  // milliseconds; 1000 when empty
  std::function<double()> Zoom;                // 1.0 when empty
  std::function<bool()> Preview;               // the run tab is visible
  std::function<bool()> Dragging;              // the insert tool is active
  std::function<int()> InsertKind;
  std::function<int()> ConsoleMessages;
  std::function<bool()> PaletteVisible;
  std::function<bool()> FileMenuOpen;
  std::function<bool()> Teacher;
  std::function<QLocale()> Locale;  // number format of the current pack
  std::function<QString(int id)> Text;
  // The two rules that reach outside their own action.
  std::function<void(bool)> SetFunctionListEnabled;
  std::function<void(bool)> SetZoomResetButtonVisible;
  std::function<void(const QString&)> SetStatus;
};

// A number of seconds as the step-time captions show it: general format in the locale,
// then " s" ("0,5 s" in Polish, "0.5 s" in English).
QString SecondsCaption(double milliseconds, const QLocale& locale);

// The zoom steps by tenths from 0.1 to 3.0. The zoom one step away (steps +1 or -1): counted in
// whole tenths, so repeated steps never drift off them, and held within that range.
double SteppedZoom(double zoom, int steps);

// Installs the rules of every command that depends on the editor, the interpreter, the run
// tab, the zoom, the console or the other windows.
void InstallEditorRules(TNDActionList& list, const TNDEditorRuleContext& context);

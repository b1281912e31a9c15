#pragma once

#include "ui/theme/Colors.h"
#include "ui/theme/Palette.h"

#include <QPoint>
#include <QString>

#include <functional>

class ITVCBAlgorithmEditor;
class QAction;
class QPrinter;
class QWidget;
class TMenuFrame;
class TNDDialogService;
class TNDProjectCommands;
class TNDSettings;

// What the file menu needs of the main window.
struct TNDMenuFrameHost {
  // The main window: the frame's parent, and the picture the Info page shows.
  QWidget* Window = nullptr;
  // Hidden while the menu is open.
  QWidget* Ribbon = nullptr;
  QWidget* EditorView = nullptr;
  ITVCBAlgorithmEditor* Editor = nullptr;
  TNDSettings* Settings = nullptr;
  TNDProjectCommands* Commands = nullptr;
  std::function<TTVCBPalette()> ColorScheme;
  std::function<TColor()> AccentColor;
  std::function<QPoint()> ScrollPos;
  std::function<void()> StopInterpreter;
  // Runs the handler of a main-window command by its action name ("acProjectOpen", ...).
  std::function<void(const char* actionName)> Execute;
  // Bound to the back-to-welcome button: its caption and execution follow the action.
  QAction* WelcomeReturnAction = nullptr;
  // Brings every command's enabled state up to date after the menu closed.
  std::function<void()> UpdateAllActions;
  // Opens the project manager on its project-properties page, modally.
  std::function<void()> EditProperties;
  // The frame is going away: the main window drops its reference.
  std::function<void(TMenuFrame*)> Released;
  // The main window's after-change routine, run once the export bitmap was rendered.
  std::function<void()> RefreshFunctionList;
  // Who asks for file names and shows errors; nullptr uses the program's service.
  TNDDialogService* Dialogs = nullptr;
  // The printer the print page prints on and previews; nullptr uses the program's printer.
  QPrinter* Printer = nullptr;
};

// The host's colour scheme, accent and texts, or what a host without them gets: the light
// scheme, the blue accent and empty texts.
TTVCBPalette HostScheme(const TNDMenuFrameHost& host);
TColor HostAccent(const TNDMenuFrameHost& host);
QString HostText(const TNDMenuFrameHost& host, int id);

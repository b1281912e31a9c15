#pragma once

#include <QGuiApplication>

#include <memory>

// Font metrics need a GUI application; the model tests run without a window system.
inline void EnsureGuiApplication()
{
  static std::unique_ptr<QGuiApplication> app;
  if (QGuiApplication::instance() == nullptr) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "model_test";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QGuiApplication>(argc, argv);
  }
}

#pragma once

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <memory>

// Font metrics need a GUI application; the model tests run without a window system. The
// application is torn down by the test environment, before the process's exit handlers run
// (Qt's own globals are gone by then).
class TGuiTestEnvironment : public ::testing::Environment {
public:
  static void Ensure()
  {
    if (QGuiApplication::instance() == nullptr) {
      qputenv("QT_QPA_PLATFORM", "offscreen");
      App() = std::make_unique<QGuiApplication>(Argc, Argv);
    }
  }
  void TearDown() override { App().reset(); }

private:
  static std::unique_ptr<QGuiApplication>& App()
  {
    static std::unique_ptr<QGuiApplication> app;
    return app;
  }
  static inline int Argc = 1;
  static inline char Name[] = "model_test";
  static inline char* Argv[] = {Name, nullptr};
};

// gtest takes ownership of the environment.
inline ::testing::Environment* const GuiTestEnvironment = ::testing::AddGlobalTestEnvironment(new TGuiTestEnvironment);

inline void EnsureGuiApplication() { TGuiTestEnvironment::Ensure(); }

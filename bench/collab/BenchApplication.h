#pragma once

#include <QCoreApplication>

// Sockets and timers deliver their events only with an application; the benchmarks make one once.
inline void EnsureBenchApplication()
{
  if (QCoreApplication::instance() != nullptr) return;
  static int argc = 1;
  static char name[] = "collab_bench";
  static char* argv[] = {name, nullptr};
  static QCoreApplication application(argc, argv);
}

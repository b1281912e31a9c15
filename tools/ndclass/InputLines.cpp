#include "InputLines.h"

#include <QMetaObject>
#include <QPointer>

#include <functional>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

// What the reading thread and the owner share: the owner, cleared when it goes, under a lock so
// the thread never posts to an object being destroyed.
struct TNDInputLines::TShared {
  std::mutex Lock;
  TNDInputLines* Owner = nullptr;

  void Post(const std::function<void(TNDInputLines&)>& deliver)
  {
    std::lock_guard<std::mutex> guard(Lock);
    if (Owner == nullptr) return;
    QPointer<TNDInputLines> owner(Owner);
    QMetaObject::invokeMethod(
        Owner,
        [owner, deliver] {
          if (owner) deliver(*owner);
        },
        Qt::QueuedConnection);
  }
};

TNDInputLines::TNDInputLines() : FShared(std::make_shared<TShared>()) { FShared->Owner = this; }

TNDInputLines::~TNDInputLines()
{
  std::lock_guard<std::mutex> guard(FShared->Lock);
  FShared->Owner = nullptr;
}

void TNDInputLines::Start()
{
  // Reading would flush the tied output from this thread while the owner's thread writes to it.
  std::cin.tie(nullptr);
  // Detached: a read blocked in the keyboard cannot be interrupted portably, and the process
  // ends without waiting for it.
  std::thread([shared = FShared] {
    std::string line;
    while (std::getline(std::cin, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const QString text = QString::fromLocal8Bit(line);
      shared->Post([text](TNDInputLines& owner) { emit owner.LineRead(text); });
    }
    shared->Post([](TNDInputLines& owner) { emit owner.Finished(); });
  }).detach();
}

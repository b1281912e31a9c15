#pragma once

#include <QObject>
#include <QString>

#include <memory>

// Standard input as lines for the GUI thread: a thread of its own blocks in the read, so the
// event loop (and the network with it) never waits on the keyboard or the pipe. Each line
// arrives as LineRead, the end of input as Finished, both queued to the owner's thread.
class TNDInputLines : public QObject {
  Q_OBJECT

public:
  TNDInputLines();
  // Lines still read afterwards are dropped; the reading thread is left to end with the process.
  ~TNDInputLines() override;

  void Start();

signals:
  void LineRead(const QString& line);
  void Finished();

private:
  struct TShared;
  std::shared_ptr<TShared> FShared;
};

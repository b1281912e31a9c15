/*
 * flush runs first, and && skips commit when it fails.
 */
#include "platform/WholeFileCommit.h"

#include <QSaveFile>

bool CommitWhole(QSaveFile& file) { return file.flush() && file.commit(); }

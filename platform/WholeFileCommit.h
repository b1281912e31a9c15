#pragma once

class QSaveFile;

// Commits what was written to FILE only when all of it reached the file. QSaveFile's commit on
// its own takes a buffered write that a full disk cut short for a whole one and renames the cut
// file over the old one; here the buffer is flushed first, and when that fails nothing is
// committed (the temporary file goes with the object), false is returned and errorString() says
// why.
bool CommitWhole(QSaveFile& file);

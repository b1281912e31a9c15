#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

// What went wrong with a project file, so that the user can be told in their own language;
// the exception's text stays the reader's or the writer's own English wording.
enum class TProjectFileFault {
  pffMissing,       // there is no file of that name
  pffFolder,        // the name is a folder's
  pffNoPermission,  // the system refuses access
  pffUnreadable,    // reading failed otherwise
  pffEmpty,         // the file holds nothing
  pffNotXml,        // not an XML document, or one broken at some place
  pffCutOff,        // XML that ends before its elements are closed
  pffNotProject,    // an XML document, but no project
  pffDamaged,       // a project whose content the reader refuses
  pffNoFolder,      // saving into a folder that does not exist
  pffUnwritable,    // writing failed otherwise
  pffUnstorable,    // the project holds what a file cannot keep
};

// A failure while reading or writing a project file: the reason, the file and, for a damaged
// file, the line where the fault sits (0 when unknown).
class ETVCBProjectFileError : public std::runtime_error {
public:
  explicit ETVCBProjectFileError(const std::string& message, TProjectFileFault fault = TProjectFileFault::pffDamaged,
                                 std::string fileName = {}, std::int64_t line = 0)
      : std::runtime_error(message), Fault(fault), FileName(std::move(fileName)), Line(line)
  {
  }

  TProjectFileFault Fault;
  std::string FileName;
  std::int64_t Line;
};

// A failure while writing a project file; carries the cause's message.
class ETVCBProjectSaveError : public ETVCBProjectFileError {
public:
  using ETVCBProjectFileError::ETVCBProjectFileError;
};

// A failure while reading a project file; carries the cause's message.
class ETVCBProjectLoadError : public ETVCBProjectFileError {
public:
  using ETVCBProjectFileError::ETVCBProjectFileError;
};

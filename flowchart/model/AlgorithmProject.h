#pragma once

#include "flowchart/model/FunctionFlowchartList.h"
#include "flowchart/model/ProjectFileError.h"

#include <QDateTime>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

class ITVCBAlgorithmEditor;

// Words no function, parameter, variable or constant may be called ("on" stands twice).
extern const std::array<const char*, 75> IdentifierReservedWords;

// The document the user edits: its header, its functions and the file it lives in.
class TTVCBAlgorithmProject {
public:
  explicit TTVCBAlgorithmProject(ITVCBAlgorithmEditor* editor);
  ~TTVCBAlgorithmProject();

  TTVCBAlgorithmProject(const TTVCBAlgorithmProject&) = delete;
  TTVCBAlgorithmProject& operator=(const TTVCBAlgorithmProject&) = delete;

  std::string Author;
  QDateTime DateCreated;
  QDateTime DateModified;
  std::string Description;
  ITVCBAlgorithmEditor* Editor;
  std::unique_ptr<TTVCBFunctionFlowchartList> Flowcharts;
  std::string FileName;
  bool Modified = true;
  std::string Name;
  // Counts the times the whole content was replaced (reset, read): a window that kept something
  // of the chart shown before (its scroll position) can tell whether it still belongs to it.
  std::uint64_t Generation = 0;
  // How many characters the last successful read replaced by U+FFFD because the writer would
  // refuse them (what XML cannot hold, bytes that are no UTF-8); 0 after a reset. The window
  // that opened the file tells the user.
  std::int64_t ReplacedCharacters = 0;

  // Store the trimmed text and report a change when the text differs from the stored one.
  void SetName(const std::string& text);
  void SetAuthor(const std::string& text);
  void SetDescription(const std::string& text);

  // A new, empty project with one function "main", shown from its top.
  void Reset();
  // Writes the file through a temporary beside it, so a failure never destroys the old file.
  // Throws ETVCBProjectSaveError; the project is then left as it was.
  void SaveToFile(const std::string& fileName);
  // Reads the file into a project of its own, which replaces this one's header and functions
  // only when it loaded completely. Throws ETVCBProjectLoadError otherwise; this project, its
  // file name, its flag and the editor are then left exactly as they were.
  void LoadFromFile(const std::string& fileName);
  // Reads a project document held in memory (with or without an XML declaration, LF or CR LF
  // line ends) by the same reader and with the same checks and errors as LoadFromFile; the
  // errors carry sourceName as their file name. A failure leaves this project untouched. On
  // success the header and functions are taken over and the editor refreshed as by
  // LoadFromFile, but FileName stays as it was and the project counts as modified: the text is
  // no file's, so what is on disk under FileName (if anything) differs from what is loaded.
  void LoadFromString(const std::string& text, const std::string& sourceName = {});
  // The project document as text (no XML declaration); empty on failure.
  std::string SaveToString() const;

  bool IsValidIdentifier(const std::string& name, std::int64_t functionIndex) const;

private:
  // The whole document; throws std::runtime_error when something in it could not be read back.
  void BuildDocument(pugi::xml_document& document) const;
  void StoreText(std::string& field, const std::string& text);
  // The reader behind both loads: parses the text into a project of its own and takes it over
  // only when it read completely, then sets FileName and Modified; throws ETVCBProjectLoadError
  // naming sourceName otherwise.
  void LoadDocument(std::string_view text, const std::string& sourceName, const std::string& fileName, bool modified);
  // Takes over the header and the functions of a project read without an editor.
  void Adopt(TTVCBAlgorithmProject& loaded);
};

// The user's name from USERNAME, or USER where that is not set.
std::string DefaultAuthor();
// Dates of the project file: "13.12.2026 11:22:23".
std::string FormatProjectDate(const QDateTime& value);

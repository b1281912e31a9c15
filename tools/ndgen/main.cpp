// ndgen --lang pascal|cpp|csharp|java|javascript|python FILE.ndproj
//
// Writes the program generated from the project in the chosen language to standard output: the
// text the code preview shows, its CR LF line ends written as LF, the line end of the platform.
//
// Exit status: 0 written, 2 the file could not be read or the arguments were wrong.

#include "flowchart/codegen/program/ProgramCode.h"
#include "flowchart/interp/HeadlessScriptEditor.h"
#include "flowchart/model/AlgorithmProject.h"

#include <QCoreApplication>

#include <iostream>
#include <string>

namespace {

constexpr const char* LanguageWords[ProgrammingLanguageCount] = {"pascal", "cpp",        "csharp",
                                                                 "java",   "javascript", "python"};

int Usage(const std::string& message)
{
  std::cerr << "ndgen: " << message << "\n"
            << "usage: ndgen --lang pascal|cpp|csharp|java|javascript|python FILE.ndproj\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv)
{
  // The interpreter behind the editor keeps a timer, which needs an application object.
  QCoreApplication application(argc, argv);

  std::string file;
  int language = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--lang") {
      if (i + 1 >= argc) return Usage("--lang needs a language");
      const std::string word = argv[++i];
      for (int l = 0; l < ProgrammingLanguageCount; ++l)
        if (word == LanguageWords[l]) language = l;
      if (language < 0) return Usage("unknown language " + word);
    } else if (!argument.empty() && argument[0] == '-') {
      return Usage("unknown option " + argument);
    } else if (file.empty()) {
      file = argument;
    } else {
      return Usage("only one project file can be translated");
    }
  }
  if (language < 0) return Usage("no language given");
  if (file.empty()) return Usage("no project file given");

  TTVCBHeadlessScriptEditor editor;
  try {
    editor.Project()->LoadFromFile(file);
  } catch (const std::exception& failure) {
    std::cerr << "ndgen: cannot read " << file << ": " << failure.what() << "\n";
    return 2;
  }
  const std::string text = GenerateProgram(editor, static_cast<TTVCBProgrammingLanguage>(language));
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  std::cout << out;
  std::cout.flush();
  return std::cout ? 0 : 2;
}

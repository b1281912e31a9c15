/*
 * Looks up texts, colours and the project through the host at each call, falling back to the
 * default texts, the light palette and a fixed accent when the host leaves a hook empty.
 */
#include "windows/funcsmng/PageContext.h"

#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/EditorLink.h"

#include <QDateTime>

QString TFuncsMngPageContext::Text(std::uint64_t id) const
{
  return Host->Text ? Host->Text(id) : DefaultFuncsMngText(id);
}

TTVCBPalette TFuncsMngPageContext::Scheme() const { return Host->ColorScheme ? Host->ColorScheme() : LightPalette(); }

TColor TFuncsMngPageContext::Accent() const
{
  if (Host->AccentColor) return Host->AccentColor();
  const TTVCBPalette scheme = Scheme();
  // The ribbon's own accent stands in for clDefault.
  return scheme.AccentColor == clDefault ? TColor{0x0083FF} : scheme.AccentColor;
}

TTVCBAlgorithmProject* TFuncsMngPageContext::Project() const
{
  // Null when the host has no editor, so every caller of Project() checks for null.
  return Host->Editor ? Host->Editor->Project() : nullptr;
}

void TFuncsMngPageContext::MarkProjectModified() const
{
  // With no project this does nothing; otherwise it flags the project and stamps the current time.
  if (TTVCBAlgorithmProject* project = Project()) {
    project->Modified = true;
    project->DateModified = QDateTime::currentDateTime();
  }
}

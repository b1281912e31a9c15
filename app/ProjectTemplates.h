#pragma once

#include <QString>

#include <array>

class TTVCBAlgorithmProject;

// The built-in project templates of the file menu's New Project page, in list order.
enum TNDProjectTemplate {
  ptEmpty = 0,
  ptThreeConditions = 1,
  ptLoop = 2,
  ptNestedLoop = 3,
  ptFunctionCall = 4,
  ptAbsoluteValue = 5,
};
inline constexpr int ProjectTemplateCount = 6;

// One template's content, built into a project that was just reset: blocks at the end of the
// main program's body, variables at the end of the main function's declarations. Every block
// keeps its kind's default style and locks.
void BuildEmptyTemplate(TTVCBAlgorithmProject& project);
void BuildThreeConditionsTemplate(TTVCBAlgorithmProject& project);
void BuildLoopTemplate(TTVCBAlgorithmProject& project);
void BuildNestedLoopTemplate(TTVCBAlgorithmProject& project);
void BuildFunctionCallTemplate(TTVCBAlgorithmProject& project);
void BuildAbsoluteValueTemplate(TTVCBAlgorithmProject& project);

// The template of that index; an index outside 0..5 builds the empty one.
void BuildProjectTemplate(TTVCBAlgorithmProject& project, int index);

// The first template whose name equals the caption, ignoring the case of ASCII letters only;
// 0 when none does.
int TemplateIndexOf(const QString& caption, const std::array<QString, ProjectTemplateCount>& names);

#pragma once
// The project manager's first page: the project's name, author and description.

#include "windows/funcsmng/PageContext.h"

#include <QWidget>

#include <cstdint>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TPaintPanel;

class TProjectPage : public QWidget {
  Q_OBJECT
public:
  explicit TProjectPage(const TFuncsMngPageContext& context, QWidget* parent = nullptr);

  // Shows the project's texts, trimmed.
  void Load();
  // Writes the edits, trimmed, into the project.
  void Store();
  void ApplyLanguage();
  void ApplyColorMode();

  QLineEdit* edtName;
  QLineEdit* edtAuthor;
  QPlainTextEdit* edtDesc;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  const TFuncsMngPageContext& FContext;
  TPaintPanel* FFramePanel = nullptr;
  std::vector<std::pair<QLabel*, std::uint64_t>> FLabelTexts;
};

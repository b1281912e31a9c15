/*
 * Keeps at most one Qt library translator installed. The translator and its language code live in
 * function-local statics, so they persist between calls and LibraryTranslationCode can report the
 * code.
 */
#include "app/LibraryTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace {

// The one installed catalogue; replaced on every change so translators never pile up.
std::unique_ptr<QTranslator>& Current()
{
  static std::unique_ptr<QTranslator> translator;
  return translator;
}

QString& CurrentCode()
{
  static QString code;
  return code;
}

}  // namespace

bool LoadLibraryTranslation(const QString& languageCode)
{
  std::unique_ptr<QTranslator>& current = Current();
  // The old translator is removed before the new one loads. A failed load therefore leaves none
  // installed, and Qt falls back to its English texts.
  if (current) {
    QCoreApplication::removeTranslator(current.get());
    current.reset();
  }
  CurrentCode().clear();
  // English needs no catalogue, so the code stays empty and the call succeeds.
  if (languageCode == QLatin1String("en")) return true;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QStringLiteral("qtbase_") + languageCode, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  if (!QCoreApplication::installTranslator(translator.get())) return false;
  // Ownership moves to the static only after installation succeeds; on a failure the local
  // unique_ptr deletes the unused translator.
  current = std::move(translator);
  CurrentCode() = languageCode;
  return true;
}

QString LibraryTranslationCode() { return CurrentCode(); }

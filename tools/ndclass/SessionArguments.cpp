/*
 * Reads options as name-value pairs: Take records login, password and project and flags each as
 * seen, which is what Complete checks, so an empty value still counts as given.
 */
#include "SessionArguments.h"

bool TNDSessionArguments::Take(const QString& option, const QString& value)
{
  if (option == QLatin1String("--login")) {
    Login = value;
    FHasLogin = true;
  } else if (option == QLatin1String("--password")) {
    Password = value;
    FHasPassword = true;
  } else if (option == QLatin1String("--project")) {
    ProjectFile = value;
    FHasProject = true;
  } else {
    return false;
  }
  return true;
}

bool ForEachOption(const QStringList& arguments, QString& error,
                   const std::function<bool(const QString& option, const QString& value)>& take)
{
  // Steps by two: ["--login","a","--port"] hands over the first pair, then fails with "--port
  // needs a value".
  for (qsizetype i = 0; i < arguments.size(); i += 2) {
    const QString& option = arguments.at(i);
    if (i + 1 >= arguments.size()) {
      error = option + QStringLiteral(" needs a value");
      return false;
    }
    if (!take(option, arguments.at(i + 1))) return false;
  }
  return true;
}

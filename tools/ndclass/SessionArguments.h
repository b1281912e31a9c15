#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// What both classroom subcommands take: who logs in, and the project they work on.
struct TNDSessionArguments {
  QString Login;
  QString Password;
  QString ProjectFile;

  // Takes --login, --password or --project; false for any other option.
  bool Take(const QString& option, const QString& value);
  bool Complete() const { return FHasLogin && FHasPassword && FHasProject; }

private:
  bool FHasLogin = false;
  bool FHasPassword = false;
  bool FHasProject = false;
};

// Hands each option with its value to TAKE, which returns false with ERROR set to stop. False,
// with ERROR, for an option without a value too.
bool ForEachOption(const QStringList& arguments, QString& error,
                   const std::function<bool(const QString& option, const QString& value)>& take);

// The expression language keeps its texts as UTF-8 std::string; the windows show QString.
#pragma once

#include <QString>

#include <string>

inline QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
inline std::string Utf8(const QString& text) { return text.toUtf8().toStdString(); }

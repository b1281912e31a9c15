#include "app/ExceptionDialogTrace.h"

#include <QStringList>

#include <array>
#include <cstdlib>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <memory>

// Records the stack at every throw of this program's code, so the exception dialog can show
// where an error was raised and not only where it was caught. The program's own definition
// of the C++ runtime's throw entry runs first and hands on to the runtime's.

namespace {

struct TThrowRecord {
  const void* Object = nullptr;
  int Count = 0;
  std::array<void*, 48> Frames{};
};

// A few records per thread: an exception may be caught and another raised before the first
// reaches the dialog.
constexpr int RecordCount = 8;
thread_local std::array<TThrowRecord, RecordCount> Records;
thread_local int NextRecord = 0;
thread_local int LatestRecord = -1;

using TThrowFunction = void (*)(void*, std::type_info*, void (*)(void*));

TThrowFunction RuntimeThrow()
{
  static const auto next = reinterpret_cast<TThrowFunction>(dlsym(RTLD_NEXT, "__cxa_throw"));
  return next;
}

// "module(mangled+0x12) [0x4004]" with the function name readable.
QString FrameText(const char* symbol)
{
  QString text = QString::fromLocal8Bit(symbol);
  const qsizetype open = text.indexOf(QLatin1Char('('));
  const qsizetype plus = text.indexOf(QLatin1Char('+'), open);
  if (open < 0 || plus <= open + 1) return text;
  const QByteArray mangled = text.mid(open + 1, plus - open - 1).toLocal8Bit();
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled.constData(), nullptr, nullptr, &status),
                                                   &std::free);
  if (status != 0 || !name) return text;
  return text.left(open + 1) + QString::fromUtf8(name.get()) + text.mid(plus);
}

}  // namespace

namespace __cxxabiv1 {
extern "C" void __cxa_throw(void* thrown, std::type_info* type, void(_GLIBCXX_CDTOR_CALLABI* destroy)(void*))
{
  TThrowRecord& record = Records[NextRecord];
  record.Object = thrown;
  record.Count = backtrace(record.Frames.data(), static_cast<int>(record.Frames.size()));
  LatestRecord = NextRecord;
  NextRecord = (NextRecord + 1) % RecordCount;
  RuntimeThrow()(thrown, type, destroy);
  std::abort();  // the runtime's throw never returns
}
}  // namespace __cxxabiv1

QString ExceptionTraceFor(const void* thrown)
{
  const TThrowRecord* found = nullptr;
  for (const TThrowRecord& record : Records)
    if (thrown != nullptr && record.Object == thrown && record.Count > 0) found = &record;
  if (found == nullptr && thrown == nullptr && LatestRecord >= 0) found = &Records[LatestRecord];
  if (found == nullptr || found->Count <= 1) return {};
  // Frame 0 is the recording itself; the raising function comes next.
  std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(found->Frames.data() + 1, found->Count - 1),
                                                       &std::free);
  if (!symbols) return {};
  QStringList lines;
  for (int i = 0; i < found->Count - 1; ++i)
    lines << FrameText(symbols.get()[i]);
  return lines.join(QStringLiteral("\r\n"));
}

#include "fuzz_support.h"

#include <QByteArray>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "form/detail/runtime.h"

namespace fuzz {

void StartToolkit() {
  if (QCoreApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The decoders' warnings about every damaged input would bury the fuzzer's own report.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtFatalMsg) return;
    std::fprintf(stderr, "%s\n", qPrintable(message));
    std::abort();
  });
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  // Kept for the life of the process, as a program's own is.
  new QGuiApplication(argc, argv);
  form::detail::Runtime::get().throw_errors = true;
}

}  // namespace fuzz

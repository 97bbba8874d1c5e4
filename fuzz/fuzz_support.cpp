#include "fuzz_support.h"

#include <QApplication>
#include <QByteArray>
#include <cstdio>
#include <cstdlib>

#include "form/detail/session.h"
#include "form/detail/toolkit.h"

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
  form::detail::PrepareToolkit();
  // Kept for the life of the process, as a program's own is.
  form::detail::SetupToolkit(*new QApplication(argc, argv));
  // Run-time errors reach the fuzzer as exceptions.
  new form::detail::Session(form::detail::RaiseToOwner());
}

}  // namespace fuzz

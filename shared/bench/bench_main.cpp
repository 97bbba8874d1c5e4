// main() for benchmarks: Qt on its offscreen platform and the forms' look, as the harness needs,
// then Google Benchmark.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "form/detail/toolkit.h"

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  form::detail::PrepareToolkit();
  QApplication app(argc, argv);
  form::detail::SetupToolkit(app);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// main() for test programs: Qt on its offscreen platform and sound on SDL's null driver unless the
// environment names others, the forms' look, then GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>

#include "form/detail/toolkit.h"

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (!qEnvironmentVariableIsSet("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
  form::detail::PrepareToolkit();
  QApplication app(argc, argv);
  form::detail::SetupToolkit(app);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

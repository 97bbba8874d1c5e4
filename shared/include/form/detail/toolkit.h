// The look every form shares, for the real program and the harness alike.
#pragma once

#include <memory>
#include <string>

class QApplication;

namespace form::detail {

// The QApplication on the user's display. Without a display it prints one line that says which
// display it tried, and the program exits with code 1.
std::unique_ptr<QApplication> OpenToolkit(int& argc, char** argv, const std::string& title);
// Before the QApplication exists: whole-factor scaling on high-density screens.
void PrepareToolkit();
// After: the classic style and palette, the default control font, no Alt-key menu navigation.
void SetupToolkit(QApplication& app);

}  // namespace form::detail

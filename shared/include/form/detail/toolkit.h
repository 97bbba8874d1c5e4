// The look every form shares, for the real program and the harness alike.
#pragma once

#include <memory>
#include <string>

class QApplication;
class QFont;
class QInputDialog;
class QMessageBox;
class QString;
class QWidget;

namespace form::detail {

// The QApplication on the user's display. Without a display it prints one line that says which
// display it tried, and the program exits with code 1. `beside`, where given, is called just before
// the toolkit starts, once the environment is set for it (for work on a thread of its own).
std::unique_ptr<QApplication> OpenToolkit(int& argc, char** argv, const std::string& title, void (*beside)() = nullptr);
// Before the QApplication exists: whole-factor scaling on high-density screens.
void PrepareToolkit();
// After: the classic style and palette, the default control font, no Alt-key menu navigation.
void SetupToolkit(QApplication& app);

// A scale-factor setting ("1.5", "DP-1=1.25;HDMI-1=2") with every factor made whole.
std::string WholeScaleFactors(const std::string& spec);

// The message and input boxes, as the runtime shows them: wide enough for their title as well as
// their prompt and buttons. `buttons` takes the classic button and icon bits.
std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* parent, const std::string& prompt, int buttons,
                                            const std::string& title);
std::unique_ptr<QInputDialog> MakeInputBox(QWidget* parent, const std::string& prompt, const std::string& title,
                                           const std::string& default_text);
// The width a window manager's title bar needs to show this title whole, in the font such a title
// bar writes it in (and the runtime's own title bars do).
int TitleBarWidth(const QString& title);
QFont TitleBarFont();

}  // namespace form::detail

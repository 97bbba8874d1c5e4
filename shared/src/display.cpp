// Opening the toolkit on the user's display, or saying in one line why there is none.
#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "form/detail/toolkit.h"

namespace form::detail {

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// What the toolkit tried, in the words of the variables that chose it.
std::string Tried() {
  std::string platforms = Env("QT_QPA_PLATFORM");
  const bool chosen = !platforms.empty();
  // Left to itself the toolkit tries X, and Wayland first in a Wayland session.
  if (!chosen) platforms = Env("XDG_SESSION_TYPE") == "wayland" ? "wayland;xcb" : "xcb";
  std::string tried;
  for (const QString& p : QString::fromStdString(platforms).split(';', Qt::SkipEmptyParts)) {
    const std::string name = p.trimmed().toStdString();
    std::string one;
    if (name == "xcb") {
      const std::string display = Env("DISPLAY");
      one = display.empty() ? "the X display, but DISPLAY is not set" : "the X display \"" + display + "\" (DISPLAY)";
    } else if (name.rfind("wayland", 0) == 0) {
      const std::string display = Env("WAYLAND_DISPLAY");
      one = display.empty() ? "Wayland, but WAYLAND_DISPLAY is not set"
                            : "the Wayland display \"" + display + "\" (WAYLAND_DISPLAY)";
    } else {
      one = "the platform \"" + name + "\"";
    }
    tried += (tried.empty() ? "" : ", then ") + one;
  }
  if (chosen) tried += "; QT_QPA_PLATFORM is \"" + Env("QT_QPA_PLATFORM") + "\"";
  return tried;
}

struct Startup {
  std::string title;
  QtMessageHandler previous{nullptr};
  struct Message {
    QtMsgType type;
    std::string category;
    QString text;
  };
  std::vector<Message> held;
};
Startup* g_startup = nullptr;

// While the toolkit starts, its complaints are held back: when it cannot start at all they are its
// advice to reinstall, and the user gets one line instead.
void HoldBack(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "%s needs a graphical display and could not open one: tried %s.\n", g_startup->title.c_str(),
                 Tried().c_str());
    std::fflush(stderr);
    std::_Exit(1);
  }
  g_startup->held.push_back({type, context.category ? context.category : "", text});
}

}  // namespace

std::unique_ptr<QApplication> OpenToolkit(int& argc, char** argv, const std::string& title) {
  Startup startup{title, nullptr, {}};
  g_startup = &startup;
  startup.previous = qInstallMessageHandler(&HoldBack);
  auto app = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(startup.previous);
  g_startup = nullptr;
  // It started: what it had to say is said after all.
  for (const Startup::Message& m : startup.held) {
    const QMessageLogContext context(nullptr, 0, nullptr, m.category.empty() ? nullptr : m.category.c_str());
    if (startup.previous)
      startup.previous(m.type, context, m.text);
    else
      std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(m.type, context, m.text)));
  }
  return app;
}

}  // namespace form::detail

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

// The platforms to try, in order, and whether the user chose them.
struct Platforms {
  std::string list;  // as QT_QPA_PLATFORM takes it: "xcb;wayland"
  bool chosen{false};
};

// A platform the user names (QT_QPA_PLATFORM) stands. Otherwise a session that offers an X server
// (DISPLAY set, as every Wayland desktop with XWayland sets it) gets the windows through it: there the
// window manager frames and places them as their layouts say. Wayland comes next where the session
// offers it, and alone where it is all there is.
Platforms ChoosePlatforms() {
  if (const std::string chosen = Env("QT_QPA_PLATFORM"); !chosen.empty()) return {chosen, true};
  const bool x = !Env("DISPLAY").empty();
  const bool wayland = !Env("WAYLAND_DISPLAY").empty() || Env("XDG_SESSION_TYPE") == "wayland";
  if (x) return {wayland ? "xcb;wayland" : "xcb"};
  return {wayland ? "wayland" : "xcb"};
}

// What the toolkit tried, in the words of the variables that chose it.
std::string Tried(const Platforms& platforms) {
  std::string tried;
  for (const QString& p : QString::fromStdString(platforms.list).split(';', Qt::SkipEmptyParts)) {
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
  if (platforms.chosen) tried += "; QT_QPA_PLATFORM is \"" + platforms.list + "\"";
  return tried;
}

struct Startup {
  std::string title;
  Platforms platforms;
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
                 Tried(g_startup->platforms).c_str());
    std::fflush(stderr);
    std::_Exit(1);
  }
  g_startup->held.push_back({type, context.category ? context.category : "", text});
}

}  // namespace

std::unique_ptr<QApplication> OpenToolkit(int& argc, char** argv, const std::string& title, void (*beside)()) {
  Startup startup{title, ChoosePlatforms(), nullptr, {}};
  g_startup = &startup;
  startup.previous = qInstallMessageHandler(&HoldBack);
  // The toolkit reads its platform from the environment; the user's own setting is left as it was.
  if (!startup.platforms.chosen) qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(startup.platforms.list));
  if (beside) beside();
  auto app = std::make_unique<QApplication>(argc, argv);
  if (!startup.platforms.chosen) qunsetenv("QT_QPA_PLATFORM");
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

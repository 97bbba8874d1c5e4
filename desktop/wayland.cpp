#include "wayland.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace desktop {

namespace {

constexpr uint32_t kDesktop = 0x203040;  // the desktop's colour
constexpr int kLeastRun = 40;            // pixels a row or column of a window has at least; a pointer has fewer

}  // namespace

Compositor::Compositor(Session& s, int width, int height) : s_(s), width_(width), height_(height) {
  char tmpl[] = "/tmp/desktop-wayland-XXXXXX";
  if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
  dir_ = tmpl;  // the compositor's runtime folder, the user's alone (mkdtemp makes it 0700)
  socket_ = "wayland-check";
  const std::string config = dir_ + "/weston.ini";
  // Ctrl is the modifier of weston's own keys here: Ctrl+Shift+M maximises the focused window,
  // Ctrl+Shift+F shows it full screen, as a desktop's keys do.
  std::ofstream(config) << "[core]\nidle-time=0\nrequire-input=false\nxwayland=false\n"
                        << "[shell]\npanel-position=none\nbackground-color=0xff203040\nbinding-modifier=ctrl\n"
                        << "animation=none\nclose-animation=none\nstartup-animation=none\nfocus-animation=none\n";
  weston_ = StartProcess({"weston", "--backend=x11-backend.so", "--width=" + std::to_string(width),
                          "--height=" + std::to_string(height), "--config=" + config, "--socket=" + socket_},
                         {{"DISPLAY", s.display()}, {"XDG_RUNTIME_DIR", dir_}, {"WAYLAND_DISPLAY", ""}},
                         dir_ + "/weston.log");
  // Up once its desktop shows.
  const bool up = Eventually(
      [&] {
        const QImage out = Grab();
        return std::filesystem::exists(dir_ + "/" + socket_) &&
               (out.pixel(width / 2, height / 2) & 0xffffffu) == kDesktop;
      },
      10);
  if (!up) throw std::runtime_error("weston did not start (is the package weston installed?)");
}

Compositor::~Compositor() {
  StopProcess(weston_);
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

std::map<std::string, std::string> Compositor::WaylandAlone() const {
  std::map<std::string, std::string> env{{"DISPLAY", ""},
                                         {"WAYLAND_DISPLAY", socket_},
                                         {"XDG_RUNTIME_DIR", dir_},
                                         {"XDG_SESSION_TYPE", "wayland"},
                                         {"QT_QPA_PLATFORM", ""}};
  // Under the sanitizers: the toolkit's Wayland platform keeps objects until the process ends, which
  // the leak check is told of by the library that makes them; only a whole stack names it.
  if (const char* asan = std::getenv("ASAN_OPTIONS"); asan && *asan)
    env["ASAN_OPTIONS"] = std::string(asan) + ":fast_unwind_on_malloc=0";
  return env;
}

std::map<std::string, std::string> Compositor::WaylandWithX() const {
  auto env = WaylandAlone();
  env["DISPLAY"] = s_.display();
  return env;
}

QImage Compositor::Grab() { return s_.Grab({0, 0, width_, height_}); }

Rect Compositor::Windows() {
  const QImage out = Grab();
  std::vector<int> rows(size_t(out.height())), cols(size_t(out.width()));
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x)
      if ((out.pixel(x, y) & 0xffffffu) != kDesktop) ++rows[size_t(y)], ++cols[size_t(x)];
  Rect r{-1, -1, 0, 0};
  int x1 = -1, y1 = -1;
  for (int y = 0; y < out.height(); ++y)
    if (rows[size_t(y)] >= kLeastRun) r.y = r.y < 0 ? y : r.y, y1 = y;
  for (int x = 0; x < out.width(); ++x)
    if (cols[size_t(x)] >= kLeastRun) r.x = r.x < 0 ? x : r.x, x1 = x;
  if (r.x < 0 || r.y < 0) return {};
  return {r.x, r.y, x1 - r.x + 1, y1 - r.y + 1};
}

void Compositor::PointerAway() { s_.MoveTo(width_ - 1, height_ - 1); }

Rect Compositor::WaitForWindow(double seconds) {
  Rect last = Windows();
  const bool steady = Eventually(
      [&] {
        Pause(0.5);
        const Rect now = Windows();
        const bool same = now == last && now.w > 0;
        last = now;
        return same;
      },
      seconds);
  if (!steady) throw std::runtime_error("no window showed steadily on the compositor");
  return last;
}

}  // namespace desktop

#include "session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xtest.h>

#include <QDir>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>

#ifndef DESKTOP_BUILD_DIR
#error "DESKTOP_BUILD_DIR names the build folder that holds the programs"
#endif

namespace desktop {

namespace {

using Clock = std::chrono::steady_clock;

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <class T>
Reply<T> Own(T* p) {
  return Reply<T>(p, &std::free);
}

// Starts `argv` with `env` added to (or, for an empty value, taken from) this process's
// environment, in `folder`, its output into `log` (or nowhere). Returns its pid.
pid_t Spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
            const std::string& folder, const std::string& log, const std::vector<int>& keep_fds = {}) {
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid > 0) return pid;
  for (const auto& [k, v] : env) v.empty() ? unsetenv(k.c_str()) : setenv(k.c_str(), v.c_str(), 1);
  if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(127);
  const int out = open(log.empty() ? "/dev/null" : log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  const int in = open("/dev/null", O_RDONLY);
  if (out >= 0) dup2(out, 1), dup2(out, 2);
  if (in >= 0) dup2(in, 0);
  for (int fd = 3; fd < 1024; ++fd)
    if (std::find(keep_fds.begin(), keep_fds.end(), fd) == keep_fds.end()) close(fd);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

// Ends a child: asked first, then told.
void Stop(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  int status = 0;
  const auto end = Clock::now() + std::chrono::seconds(3);
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() > end) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  pid = -1;
}

// Key names the checks use, as X keysyms.
uint32_t Keysym(const std::string& name) {
  static const std::map<std::string, uint32_t> named{
      {"Return", 0xff0d},   {"Escape", 0xff1b}, {"Tab", 0xff09},     {"BackSpace", 0xff08}, {"Left", 0xff51},
      {"Up", 0xff52},       {"Right", 0xff53},  {"Down", 0xff54},    {"Insert", 0xff63},    {"Delete", 0xffff},
      {"F10", 0xffc7},      {"F1", 0xffbe},     {"Shift_L", 0xffe1}, {"Control_L", 0xffe3}, {"Alt_L", 0xffe9},
      {"space", 0x20},      {"equal", 0x3d},    {"minus", 0x2d},     {"period", 0x2e},      {"colon", 0x3a},
      {"KP_Enter", 0xff8d},
  };
  if (auto it = named.find(name); it != named.end()) return it->second;
  if (name.size() == 1) return uint32_t(static_cast<unsigned char>(name[0]));
  throw std::runtime_error("no keysym known for " + name);
}

}  // namespace

bool Eventually(const std::function<bool()>& done, double seconds) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    if (done()) return true;
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
}

void Pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// --- Session ------------------------------------------------------------------------------------
Session::Session() : Session(Options{}) {}

Session::Session(Options options) : options_(options) {
  StartServer();
  if (options_.window_manager) StartWindowManager();
}

Session::~Session() {
  ContinueServer();
  Uncover();
  Stop(wm_);
  if (c_) xcb_disconnect(c_);
  Stop(server_);
}

void Session::StartServer() {
  // The server picks a free display itself and tells us which.
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  const std::string screen = std::to_string(options_.width) + "x" + std::to_string(options_.height) + "x24";
  server_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                   options_.network ? "-listen" : "-nolisten", "tcp", "-noreset"},
                  {}, {}, {}, {fds[1]});
  close(fds[1]);
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  while (poll(&p, 1, 10000) > 0) {
    char ch;
    if (read(fds[0], &ch, 1) != 1 || ch == '\n') break;
    number += ch;
  }
  close(fds[0]);
  if (number.empty()) throw std::runtime_error("Xvfb did not start (is the package xvfb installed?)");
  display_ = (options_.network ? "127.0.0.1:" : ":") + number;
  c_ = xcb_connect((":" + number).c_str(), nullptr);  // the checks' own look stays on this machine
  if (xcb_connection_has_error(c_)) throw std::runtime_error("cannot connect to " + display_);
  root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
  // The answers to pings come to whoever listens on the root window.
  const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
  Sync();
}

void Session::StartWindowManager() {
  wm_ = Spawn({"openbox", "--sm-disable"}, {{"DISPLAY", display_}}, {}, {});
  // Up once it announces itself on the root window by a window of its own (the one a window
  // manager killed before it named is gone).
  const bool up = Eventually(
      [&] {
        const auto check = CardinalProperty(root_, "_NET_SUPPORTING_WM_CHECK", "WINDOW");
        if (check.empty() || !WindowExists(check[0])) return false;
        if (CardinalProperty(root_, "_NET_WORKAREA").empty()) return false;
        wm_check_ = check[0];
        return true;
      },
      10);
  if (!up) throw std::runtime_error("openbox did not start (is the package openbox installed?)");
}

void Session::KillWindowManager() {
  if (wm_ > 0) kill(wm_, SIGKILL), waitpid(wm_, nullptr, 0);
  wm_ = -1;
  // Gone once the server has destroyed its windows; its properties on the root stay behind.
  Eventually([&] { return !WindowExists(wm_check_); }, 2);
}

bool Session::WindowExists(xcb_window_t w) {
  if (!c_ || !w) return false;
  return bool(Own(xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr)));
}

void Session::KillServer() {
  if (server_ > 0) kill(server_, SIGKILL), waitpid(server_, nullptr, 0);
  server_ = -1;
  server_stopped_ = false;
  if (c_) xcb_disconnect(c_);
  c_ = nullptr;
  cover_ = 0;
}

void Session::StopServer() {
  if (server_ > 0) kill(server_, SIGSTOP);
  server_stopped_ = true;
}

void Session::ContinueServer() {
  if (server_ > 0 && server_stopped_) kill(server_, SIGCONT);
  server_stopped_ = false;
}

Rect Session::WorkArea() {
  const auto a = CardinalProperty(root_, "_NET_WORKAREA");
  if (a.size() < 4) return {0, 0, options_.width, options_.height};
  return {int(a[0]), int(a[1]), int(a[2]), int(a[3])};
}

void Session::Sync() {
  if (!c_) return;
  Own(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
}

// The server queues faked input and handles it in its own time, moves of the pointer sooner than
// buttons: each step waits until the server's pointer shows it, so they happen in the order given.
bool Session::PointerIs(const std::function<bool(const xcb_query_pointer_reply_t&)>& done) {
  return Eventually(
      [&] {
        auto p = Own(xcb_query_pointer_reply(c_, xcb_query_pointer(c_, root_), nullptr));
        return p && done(*p);
      },
      2);
}

void Session::MoveTo(int x, int y) {
  xcb_test_fake_input(c_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, int16_t(x), int16_t(y), 0);
  PointerIs([&](const xcb_query_pointer_reply_t& p) { return p.root_x == x && p.root_y == y; });
}

void Session::Press(int button) {
  xcb_test_fake_input(c_, XCB_BUTTON_PRESS, uint8_t(button), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  PointerIs([&](const xcb_query_pointer_reply_t& p) { return p.mask & (XCB_BUTTON_MASK_1 << (button - 1)); });
}

void Session::Release(int button) {
  xcb_test_fake_input(c_, XCB_BUTTON_RELEASE, uint8_t(button), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  PointerIs([&](const xcb_query_pointer_reply_t& p) { return !(p.mask & (XCB_BUTTON_MASK_1 << (button - 1))); });
}

void Session::Click(int x, int y, int button) {
  MoveTo(x, y);
  Press(button);
  Release(button);
}

void Session::Drag(int x, int y, int dx, int dy, double step_seconds, double grab_seconds) {
  MoveTo(x, y);
  Press(1);
  Pause(grab_seconds);
  for (int i = 1; i <= 10; ++i) {
    MoveTo(x + dx * i / 10, y + dy * i / 10);
    Pause(step_seconds);
  }
  Release(1);
}

uint8_t Session::Keycode(const std::string& name) {
  const uint32_t sym = Keysym(name);
  const xcb_setup_t* setup = xcb_get_setup(c_);
  const int count = setup->max_keycode - setup->min_keycode + 1;
  auto map = Own(
      xcb_get_keyboard_mapping_reply(c_, xcb_get_keyboard_mapping(c_, setup->min_keycode, uint8_t(count)), nullptr));
  if (!map) throw std::runtime_error("no keyboard mapping");
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
  const int per = map->keysyms_per_keycode;
  for (int k = 0; k < count; ++k)
    for (int j = 0; j < std::min(per, 2); ++j)
      if (syms[k * per + j] == sym) return uint8_t(setup->min_keycode + k);
  throw std::runtime_error("no key gives " + name);
}

void Session::KeyDown(const std::string& name) {
  xcb_test_fake_input(c_, XCB_KEY_PRESS, Keycode(name), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  Sync();
}

void Session::KeyUp(const std::string& name) {
  xcb_test_fake_input(c_, XCB_KEY_RELEASE, Keycode(name), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  Sync();
}

void Session::Key(const std::string& name, const std::vector<std::string>& modifiers) {
  for (const auto& m : modifiers) KeyDown(m);
  KeyDown(name);
  KeyUp(name);
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) KeyUp(*it);
}

QImage Session::Grab(const Rect& r) {
  QImage out(std::max(1, r.w), std::max(1, r.h), QImage::Format_RGB32);
  out.fill(0);
  const int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
  const int x1 = std::min(options_.width, r.x + r.w), y1 = std::min(options_.height, r.y + r.h);
  if (!c_ || x1 <= x0 || y1 <= y0) return out;
  auto img = Own(xcb_get_image_reply(c_,
                                     xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, int16_t(x0), int16_t(y0),
                                                   uint16_t(x1 - x0), uint16_t(y1 - y0), ~0u),
                                     nullptr));
  if (!img) return out;
  const uint8_t* data = xcb_get_image_data(img.get());
  const int w = x1 - x0;
  for (int y = 0; y < y1 - y0; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(out.scanLine(y0 - r.y + y)) + (x0 - r.x);
    const auto* src = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(w) * 4);
    for (int x = 0; x < w; ++x) row[x] = 0xff000000u | (src[x] & 0xffffffu);
  }
  return out;
}

void Session::Cover(const Rect& r, uint32_t rgb) {
  Uncover();
  cover_ = xcb_generate_id(c_);
  const uint32_t values[] = {rgb, 1};
  xcb_create_window(c_, XCB_COPY_FROM_PARENT, cover_, root_, int16_t(r.x), int16_t(r.y), uint16_t(r.w), uint16_t(r.h),
                    0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                    XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
  xcb_map_window(c_, cover_);
  Sync();
}

void Session::Uncover() {
  if (!cover_ || !c_) return;
  xcb_destroy_window(c_, cover_);
  cover_ = 0;
  Sync();
}

xcb_atom_t Session::Atom(const char* name) {
  if (auto it = atoms_.find(name); it != atoms_.end()) return it->second;
  auto r = Own(xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(std::strlen(name)), name), nullptr));
  const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
  atoms_[name] = a;
  return a;
}

std::vector<uint32_t> Session::CardinalProperty(xcb_window_t w, const char* name, const char* type) {
  if (!c_) return {};
  auto r = Own(xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, Atom(name), Atom(type), 0, 4096), nullptr));
  if (!r || r->format != 32) return {};
  const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
  return {v, v + xcb_get_property_value_length(r.get()) / 4};
}

std::string Session::TextProperty(xcb_window_t w, const char* name) {
  if (!c_) return {};
  auto r =
      Own(xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, Atom(name), Atom("UTF8_STRING"), 0, 4096), nullptr));
  if (!r || r->format != 8) return {};
  return {static_cast<const char*>(xcb_get_property_value(r.get())), size_t(xcb_get_property_value_length(r.get()))};
}

bool Session::Answers(xcb_window_t w, double seconds) {
  if (!c_ || !w) return false;
  const xcb_atom_t protocols = Atom("WM_PROTOCOLS"), ping = Atom("_NET_WM_PING");
  const uint32_t stamp = ++pings_;
  xcb_client_message_event_t e{};
  e.response_type = XCB_CLIENT_MESSAGE;
  e.format = 32;
  e.window = w;
  e.type = protocols;
  e.data.data32[0] = ping;
  e.data.data32[1] = stamp;
  e.data.data32[2] = w;
  xcb_send_event(c_, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
  xcb_flush(c_);
  // The answer is the same message, sent back to the root window.
  return Eventually(
      [&] {
        while (auto ev = Own(xcb_poll_for_event(c_))) {
          if ((ev->response_type & 0x7f) != XCB_CLIENT_MESSAGE) continue;
          const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(ev.get());
          if (m->type == protocols && m->data.data32[0] == ping && m->data.data32[1] == stamp && m->data.data32[2] == w)
            return true;
        }
        return false;
      },
      seconds);
}

void Session::Place(xcb_window_t w, int x, int y) {
  // Gravity north-west: (x, y) is the frame's outer corner. Asked as a pager (source 2).
  SendToRoot(w, "_NET_MOVERESIZE_WINDOW", {1u | 1u << 8 | 1u << 9 | 2u << 12, uint32_t(x), uint32_t(y), 0, 0});
}

bool Session::Framed(xcb_window_t w) {
  if (!c_ || !w) return false;
  auto tree = Own(xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr));
  return tree && tree->parent != root_;
}

SlowServer::SlowServer(Session& s, double running_ms, double stopped_ms) : s_(s) {
  thread_ = std::thread([this, running_ms, stopped_ms] {
    while (!done_) {
      s_.StopServer();
      Pause(stopped_ms / 1000);
      s_.ContinueServer();
      Pause(running_ms / 1000);
    }
  });
}

SlowServer::~SlowServer() {
  done_ = true;
  thread_.join();
}

void Session::SendToRoot(xcb_window_t w, const char* message, std::vector<uint32_t> data) {
  xcb_client_message_event_t e{};
  e.response_type = XCB_CLIENT_MESSAGE;
  e.format = 32;
  e.window = w;
  e.type = Atom(message);
  data.resize(5);
  std::copy(data.begin(), data.end(), e.data.data32);
  xcb_send_event(c_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&e));
  Sync();
}

// --- Program ------------------------------------------------------------------------------------
Program::Program(Session& s, const std::string& executable, std::map<std::string, std::string> env) : s_(s) {
  char tmpl[] = "/tmp/desktop-check-XXXXXX";
  if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
  folder_ = tmpl;
  log_ = folder_ + "/output.log";
  std::map<std::string, std::string> all{{"DISPLAY", s.display()},     {"QT_QPA_PLATFORM", "xcb"},
                                         {"SDL_AUDIODRIVER", "dummy"}, {"WAYLAND_DISPLAY", ""},
                                         {"XDG_SESSION_TYPE", "x11"},  {"XDG_DATA_HOME", folder_ + "/data"},
                                         {"QT_ACCESSIBILITY", ""}};
  for (auto& [k, v] : env) all[k] = v;
  pid_ = Spawn({executable}, all, folder_, log_);
}

Program::~Program() {
  if (exit_code_ < 0) Stop(pid_);
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

std::vector<xcb_window_t> Program::Windows() {
  std::vector<std::pair<long, xcb_window_t>> found;
  xcb_connection_t* c = s_.connection();
  if (!c) return {};
  std::vector<uint32_t> candidates = s_.CardinalProperty(s_.root(), "_NET_CLIENT_LIST", "WINDOW");
  if (candidates.empty()) {  // no window manager: the top-level windows are the root's children
    auto tree = Own(xcb_query_tree_reply(c, xcb_query_tree(c, s_.root()), nullptr));
    if (tree) {
      const xcb_window_t* kids = xcb_query_tree_children(tree.get());
      candidates.assign(kids, kids + xcb_query_tree_children_length(tree.get()));
    }
  }
  for (uint32_t w : candidates) {
    const auto pid = s_.CardinalProperty(w, "_NET_WM_PID");
    if (pid.empty() || pid_t(pid[0]) != pid_) continue;
    auto a = Own(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
    if (!a || a->map_state != XCB_MAP_STATE_VIEWABLE) continue;
    auto g = Own(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
    if (g) found.emplace_back(long(g->width) * g->height, w);
  }
  std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.first > b.first; });
  std::vector<xcb_window_t> out;
  for (auto& f : found) out.push_back(f.second);
  return out;
}

xcb_window_t Program::MainWindow() {
  const auto w = Windows();
  return w.empty() ? 0 : w.front();
}

xcb_window_t Program::WaitForWindow(double seconds) {
  xcb_window_t w = 0;
  Eventually(
      [&] {
        w = MainWindow();
        // Framed by the window manager once it has said how (a frameless window has no margins).
        return w && (s_.CardinalProperty(s_.root(), "_NET_SUPPORTING_WM_CHECK", "WINDOW").empty() || Frame(w));
      },
      seconds);
  if (!w) throw std::runtime_error("the program showed no window; it printed:\n" + Output());
  Pause(0.3);  // its first paint
  return w;
}

Rect Program::Client(xcb_window_t w) {
  if (!w) w = MainWindow();
  xcb_connection_t* c = s_.connection();
  if (!w || !c) return {};
  auto g = Own(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
  auto t = Own(xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, s_.root(), 0, 0), nullptr));
  if (!g || !t) return {};
  return {t->dst_x, t->dst_y, g->width, g->height};
}

std::optional<Margins> Program::Frame(xcb_window_t w) {
  if (!w) w = MainWindow();
  const auto e = s_.CardinalProperty(w, "_NET_FRAME_EXTENTS");
  if (e.size() < 4) return std::nullopt;
  return Margins{int(e[0]), int(e[1]), int(e[2]), int(e[3])};
}

void Program::Click(int x, int y, int button) {
  const Rect r = Client();
  s_.Click(r.x + x, r.y + y, button);
}

void Program::MoveTo(int x, int y) {
  const Rect r = Client();
  s_.MoveTo(r.x + x, r.y + y);
}

QImage Program::Shot(xcb_window_t w) { return s_.Grab(Client(w)); }

uint32_t Program::Pixel(int x, int y) {
  const Rect r = Client();
  return s_.Grab({r.x + x, r.y + y, 1, 1}).pixel(0, 0) & 0xffffffu;
}

void Program::Close(xcb_window_t w) {
  if (!w) w = MainWindow();
  s_.SendToRoot(w, "_NET_CLOSE_WINDOW", {XCB_CURRENT_TIME, 2});
}

void Program::Minimise() {
  const xcb_window_t w = MainWindow();
  s_.SendToRoot(w, "WM_CHANGE_STATE", {3});  // IconicState
  Eventually([&] { return MainWindow() != w; }, 3);
}

void Program::Restore() {
  // The window is no longer shown, so it is found by the window manager's list.
  for (uint32_t w : s_.CardinalProperty(s_.root(), "_NET_CLIENT_LIST", "WINDOW")) {
    const auto pid = s_.CardinalProperty(w, "_NET_WM_PID");
    if (!pid.empty() && pid_t(pid[0]) == pid_) s_.SendToRoot(w, "_NET_ACTIVE_WINDOW", {2, XCB_CURRENT_TIME, 0});
  }
  Eventually([&] { return MainWindow() != 0; }, 3);
}

void Program::Signal(int sig) { kill(pid_, sig); }

Usage Program::Use() {
  Usage u;
  // The first field of each thread's schedstat: nanoseconds it has run.
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/task", ec)) {
    std::ifstream f(task.path() / "schedstat");
    double ns = 0;
    if (f >> ns) u.cpu_ms += ns / 1e6;
  }
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) u.rss_kb = std::atol(line.c_str() + 6);
  return u;
}

bool Program::Running() { return WaitForExit(0) < 0; }

int Program::WaitForExit(double seconds) {
  if (exit_code_ >= 0) return exit_code_;
  Eventually(
      [&] {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
        exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
      },
      seconds);
  return exit_code_;
}

std::string Program::Output() {
  std::ifstream f(log_);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// --- helpers --------------------------------------------------------------------------------------
pid_t StartProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                   const std::string& log) {
  return Spawn(argv, env, {}, log);
}

void StopProcess(pid_t& pid) { Stop(pid); }

std::string ProgramPath(const std::string& name) {
  const std::string dir = name == "radud" ? "runes" : name == "desktop_animation" ? "desktop" : name;
  // Another build's programs may be checked the same way (an older one, to see a check fail).
  const char* other = std::getenv("DESKTOP_PROGRAMS");
  return std::string(other && *other ? other : DESKTOP_BUILD_DIR) + "/" + dir + "/" + name;
}

QImage Settled(Program& p, double seconds) {
  constexpr int kCursor = 40;  // a blinking text cursor's pixels
  QImage last = p.Shot();
  Eventually(
      [&] {
        Pause(0.5);
        QImage now = p.Shot();
        const bool same = DifferentPixels(now, last) <= kCursor;
        last = now;
        return same;
      },
      seconds);
  return last;
}

int DifferentPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return a.width() * a.height() + 1;
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if ((a.pixel(x, y) & 0xffffffu) != (b.pixel(x, y) & 0xffffffu)) ++n;
  return n;
}

int DifferentPixelsOf(const QImage& a, const QImage& b, uint32_t rgb) {
  if (a.size() != b.size()) return a.width() * a.height() + 1;
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      n += ((a.pixel(x, y) & 0xffffffu) == rgb) != ((b.pixel(x, y) & 0xffffffu) == rgb);
  return n;
}

int PixelsOf(const QImage& image, uint32_t rgb) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xffffffu) == rgb;
  return n;
}

std::string Keep(const QImage& image, const std::string& name) {
  const QString dir = qEnvironmentVariable("FORM_TEST_SHOTS", QDir::temp().filePath("form-test-shots"));
  QDir().mkpath(dir);
  const QString path = QDir(dir).filePath(QString::fromStdString("desktop." + name + ".png"));
  image.save(path, "PNG");
  return path.toStdString();
}

}  // namespace desktop

// Real-window checks: a private X server with a window manager, the programs started in it, and
// the user's mouse and keyboard played through the X test extension. What the offscreen platform
// cannot show (the window manager's frame and placement, closing, focus, real mouse buttons,
// signals, the pixels that reach the screen) is checked here, as a user would see it.
#pragma once

#include <sys/types.h>
#include <xcb/xcb.h>

#include <QImage>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace desktop {

// Waits until `done` holds, looking again every few milliseconds; false if it still does not after
// `seconds`. The checks wait for what the user would see, never for a fixed time.
bool Eventually(const std::function<bool()>& done, double seconds = 5);
// Lets the programs run for a while when nothing can be looked for (input that must arrive while a
// program is busy).
void Pause(double seconds);

struct Rect {
  int x{0}, y{0}, w{0}, h{0};
  bool operator==(const Rect&) const = default;
};
struct Margins {
  int left{0}, right{0}, top{0}, bottom{0};
};

// Xvfb on a display of its own, with openbox managing it. Everything it starts ends with it.
class Session {
 public:
  struct Options {
    int width{1280}, height{1024};
    bool window_manager{true};
    // The server also listens on the network, and the programs reach it there (display()
    // names it so), as a remote display does.
    bool network{false};
  };
  Session();
  explicit Session(Options options);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  const std::string& display() const { return display_; }
  xcb_connection_t* connection() const { return c_; }
  xcb_window_t root() const { return root_; }
  int width() const { return options_.width; }
  int height() const { return options_.height; }
  // The work area the window manager offers (the screen less any panels).
  Rect WorkArea();

  // The window manager: stopped and started again (a user's desktop restarting it).
  void KillWindowManager();
  void StartWindowManager();
  void KillServer();  // the X server goes away under the programs
  // The X server stops answering (a hung server) and goes on again. While it is stopped the check
  // itself must ask it nothing: every request would wait.
  void StopServer();
  void ContinueServer();

  // The user's input, at screen coordinates.
  void MoveTo(int x, int y);
  void Press(int button);
  void Release(int button);
  void Click(int x, int y, int button = 1);
  // A drag with the left button from (x, y) by (dx, dy) in ten steps, as a hand makes it: held
  // `grab_seconds` after the press (for a window manager to take the drag over), then a step each
  // `step_seconds`.
  void Drag(int x, int y, int dx, int dy, double step_seconds, double grab_seconds = 0);
  // A key by its X name ("Return", "F10", "equal", "a", "Shift_L"), pressed and released; with
  // `modifiers` ("Shift_L", "Control_L") held around it.
  void Key(const std::string& name, const std::vector<std::string>& modifiers = {});
  void KeyDown(const std::string& name);
  void KeyUp(const std::string& name);
  // What the screen shows in `r` (root coordinates), as the user sees it.
  QImage Grab(const Rect& r);
  // A plain window of one colour over `r`, shown until Uncover: another program's window.
  void Cover(const Rect& r, uint32_t rgb = 0xff00ff);
  void Uncover();
  void Sync();

  // Atoms and properties, for the windows' own checks.
  xcb_atom_t Atom(const char* name);
  std::vector<uint32_t> CardinalProperty(xcb_window_t w, const char* name, const char* type = "CARDINAL");
  std::string TextProperty(xcb_window_t w, const char* name);  // a UTF-8 text, as _NET_WM_NAME
  void SendToRoot(xcb_window_t w, const char* message, std::vector<uint32_t> data);
  // Whether the program behind `w` answers the window manager's ping within `seconds`: its
  // toolkit answers from the program's own thread, so an answer means its events are handled.
  bool Answers(xcb_window_t w, double seconds = 2);
  // Moves a window's frame to (x, y), as a pager asks the window manager to.
  void Place(xcb_window_t w, int x, int y);
  // Whether a window manager holds the window in a frame of its own (a window it left behind, or
  // one it does not manage, stands on the root window).
  bool Framed(xcb_window_t w);

 private:
  void StartServer();
  bool WindowExists(xcb_window_t w);
  uint8_t Keycode(const std::string& name);
  bool PointerIs(const std::function<bool(const xcb_query_pointer_reply_t&)>& done);
  Options options_;
  pid_t server_{-1}, wm_{-1};
  std::atomic<bool> server_stopped_{false};  // SlowServer stops and continues it from a thread of its own
  xcb_window_t wm_check_{0};                 // the window by which the window manager shows it runs
  uint32_t pings_{0};
  std::string display_;
  xcb_connection_t* c_{nullptr};
  xcb_window_t root_{0};
  xcb_window_t cover_{0};
  std::map<std::string, xcb_atom_t> atoms_;
};

// While it lives, the X server runs for `running_ms` of every `running_ms + stopped_ms`: a server
// starved by a busy machine or reached over a slow link. The check asks it nothing meanwhile.
class SlowServer {
 public:
  SlowServer(Session& s, double running_ms, double stopped_ms);
  ~SlowServer();
  SlowServer(const SlowServer&) = delete;
  SlowServer& operator=(const SlowServer&) = delete;

 private:
  Session& s_;
  std::atomic<bool> done_{false};
  std::thread thread_;
};

// What a program costs: processor time of all its threads, exact to the scheduler's nanosecond,
// and the memory it holds.
struct Usage {
  double cpu_ms{0};
  long rss_kb{0};
};

// A program started in a session, as from the user's desktop: its own temporary working folder,
// the X platform, the null sound driver unless told otherwise.
class Program {
 public:
  Program(Session& s, const std::string& executable, std::map<std::string, std::string> env = {});
  ~Program();  // ends it if it still runs
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  pid_t pid() const { return pid_; }
  // Its largest shown top-level window (the main window; a dialog is smaller): 0 until it shows.
  xcb_window_t MainWindow();
  // Every shown top-level window of the program, the largest first.
  std::vector<xcb_window_t> Windows();
  // Waits until the main window is shown and its frame drawn; fails the check if it never is.
  xcb_window_t WaitForWindow(double seconds = 10);

  // The client area of a window (the toolkit's window: for a window with a menu bar, the bar
  // included) in root coordinates, and the frame's margins as the window manager gives them.
  Rect Client(xcb_window_t w = 0);
  std::optional<Margins> Frame(xcb_window_t w = 0);

  // Input at coordinates in the main window's client area.
  void Click(int x, int y, int button = 1);
  void MoveTo(int x, int y);
  QImage Shot(xcb_window_t w = 0);  // the client area as shown
  uint32_t Pixel(int x, int y);     // 0xRRGGBB as shown at (x, y) of the client area

  // The window manager's close button; minimising and restoring through the window manager.
  void Close(xcb_window_t w = 0);
  void Minimise();
  void Restore();
  void Place(int x, int y) { s_.Place(MainWindow(), x, y); }
  bool Framed() { return s_.Framed(MainWindow()); }
  bool Answers(double seconds = 2) { return s_.Answers(MainWindow(), seconds); }
  std::string Title() { return s_.TextProperty(MainWindow(), "_NET_WM_NAME"); }
  Usage Use();  // so far, while it runs

  void Signal(int sig);
  bool Running();
  // The exit code once the program has ended, or -1 if it has not within `seconds`; a program
  // ended by a signal gives 128 + the signal.
  int WaitForExit(double seconds = 5);
  std::string Output();  // what it printed (stdout and stderr)
  const std::string& folder() const { return folder_; }

 private:
  Session& s_;
  pid_t pid_{-1};
  int exit_code_{-1};
  std::string folder_, log_;
};

// Another program of the session's (a compositor, a bus): started with `env` added to this
// process's environment (an empty value unsets a variable), its output into `log`; ended, asked
// first and then told, by StopProcess.
pid_t StartProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                   const std::string& log);
void StopProcess(pid_t& pid);

// The programs under test, as built (or as built in the folder DESKTOP_PROGRAMS names).
// "radud", "orbalon", "brikkon", "horolux", or "desktop_animation" (the checks' own animated form)
std::string ProgramPath(const std::string& name);

// Waits until the program's window has looked the same for half a second (glides and fades over;
// a text cursor may blink) and gives what it shows.
QImage Settled(Program& p, double seconds = 10);
// Pixels of `a` and `b` that differ (images of different sizes differ everywhere).
int DifferentPixels(const QImage& a, const QImage& b);
// Pixels where one of `a` and `b` shows `rgb` (0xRRGGBB) and the other does not: what is drawn in
// that colour moved, came or went, whatever else changed around it.
int DifferentPixelsOf(const QImage& a, const QImage& b, uint32_t rgb);
// Pixels of `image` that show `rgb` (0xRRGGBB).
int PixelsOf(const QImage& image, uint32_t rgb);
// Saves a picture beside the test's output for a failed check, and says where.
std::string Keep(const QImage& image, const std::string& name);

}  // namespace desktop

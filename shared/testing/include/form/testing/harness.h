// The test harness: drives a real form on Qt's offscreen platform with a manual clock, scripted
// dialogs and recorded sound. Nothing in the product knows it is under test.
#pragma once

#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "form/detail/session.h"
#include "form/form.h"
#include "form/services.h"

class QAccessibleInterface;
class QImage;

namespace form::testing {

struct SoundEvent {
  std::string file;  // the file name without its folder
  std::string path;  // as asked for
  bool async{true};
  double at{0};        // ms since the harness started
  double duration{0};  // from the wave header
  double cut_at{-1};   // when a newer sound cut it off; -1 if it played to its end
  bool played{false};  // false for a missing or unplayable file (and PlaySound returned false)
};

struct HoldSeen {
  double at{0};  // ms since the harness started, as it began
  double ms{0};  // how long the program asked for (a close under way may cut it short)
};

struct DialogSeen {
  enum Kind { Message, Input } kind;
  std::string prompt, title, default_text;
  int buttons{0};
};

// The data files a program finds beside it (its generated pictures and sounds, as installed with
// it): the folder the build wrote them into and their names. A program's tests get theirs as
// PROGRAM_FILES, from the list the build installs.
struct ProgramFiles {
  ProgramFiles() = default;
  ProgramFiles(std::string folder, const std::string& names);  // names separated by spaces
  std::string folder;
  std::vector<std::string> names;
};
#if defined(PROGRAM_FOLDER) && defined(PROGRAM_DATA_FILES)
#define PROGRAM_FILES (::form::testing::ProgramFiles(PROGRAM_FOLDER, PROGRAM_DATA_FILES))
#endif

class Harness {
 public:
  // Makes a temporary program folder holding copies of the program's data files (a file named but
  // missing fails the test), installs the manual clock, recorded sound and scripted dialogs.
  // `title` is the program's title (the default caption of its message boxes). Each harness makes
  // the runtime's one session, so only one lives at a time: a second one fails at once.
  explicit Harness(const ProgramFiles& files = {}, const std::string& title = "Program");
  ~Harness();  // saves the surface as a PNG when the current test has failed

  template <class F, class... A>
  F& Start(A&&... args) {
    auto f = std::make_unique<F>(std::forward<A>(args)...);
    F& ref = *f;
    Adopt(std::move(f));
    return ref;
  }
  Form& form() { return *form_; }
  const std::string& program_folder() const { return folder_; }

  // --- time ---
  // Runs the program for ms: due timers fire in order and queued input arrives at its time, each
  // only between handlers. A handler that holds moves the clock on by its hold.
  void Advance(double ms);
  double Now() const;  // ms since the harness started
  void SetWallClock(int year, int month, int day, int hour, int minute, int second, int millisecond = 0);
  void SetTickCount(uint32_t ms);
  // Runs the program for `pieces` times `piece_ms`; with `stepped`, the wall clock is stepped four
  // times on the way, as a time server or a resume from sleep does: back three days, on seven years,
  // back to 1996, each at a quarter of the way. A program on its own timers runs the same either way.
  void AdvanceSteppingTheWallClock(int pieces, double piece_ms, bool stepped);
  // The holds the program has made (waits, pauses, synchronous sounds) in order, and whether one
  // is under way.
  const std::vector<HoldSeen>& holds() const;
  bool holding() const;
  // `watch` is called as each hold begins, before the clock moves on, with its length: what the
  // program shows and holds then is what the user sees through the pause. One watcher at a time;
  // an empty one stops watching.
  void WatchHolds(std::function<void(double ms)> watch);
  // Input that arrives at absolute time `at_ms` (ms since start). Like real input it waits while a
  // handler runs (a hold, a glide) and is handled after it, in order, before any timer.
  void At(double at_ms, std::function<void()> input);
  size_t pending_input() const;  // input given to At that has not come yet
  // The user closes the window at `at_ms`: a hold under way then ends the program at once.
  void CloseAt(double at_ms);

  // --- input, in the form's units where positions are asked ---
  // A left click on the control's centre, given to whatever lies on top there (a widget covering
  // a button takes its click). A heavy control must be visible and enabled (else nothing happens)
  // and takes the focus.
  void Click(VisualControl& c);
  void ClickAt(float x, float y);
  void DblClickAt(float x, float y);
  // A mouse button on a control's centre, as from the window system: a heavy control's widget takes
  // the press and the release itself. Press alone raises MouseDown; Release alone MouseUp, and
  // Click after a left press on the same control; PressAndRelease both, so a left one clicks. A
  // heavy control must be visible and enabled (else nothing happens), and a press gives it the focus.
  void Press(VisualControl& c, int button = kLeftButton, int shift = 0);
  void Release(VisualControl& c, int button = kLeftButton, int shift = 0);
  void PressAndRelease(VisualControl& c, int button = kLeftButton, int shift = 0);
  void MouseMove(float x, float y, int buttons = 0, int shift = 0);
  // Keys go to an open menu while one is open (it takes Enter, Escape and the arrows), else to the
  // focused control when one has the focus (its widget takes Space and Enter as from the keyboard),
  // else to the form's KeyDown/KeyUp. A held Shift, Ctrl or Alt repeats while time advances.
  void KeyDown(int keycode, int shift = 0);
  void KeyUp(int keycode, int shift = 0);
  void PressKey(int keycode, int shift = 0);          // down then up
  void Type(TextBox& box, const std::string& text);   // one change a character, appended
  void Paste(TextBox& box, const std::string& text);  // the whole text replaced, one change
  void Choose(Menu& item);                            // must be reachable: visible and enabled
  static bool CanChoose(const Menu& item);            // it and every menu above it are visible and enabled
  // As the user's drag of a sizable frame: the window takes the size, and the form hears of it.
  void ResizeWindow(float outer_width_twips, float outer_height_twips);
  // The window manager leaves the window at this outer size whatever it was asked, and says nothing
  // (as while it drags the frame itself); the runtime finds out when it looks.
  void WindowManagerKeeps(float outer_width_twips, float outer_height_twips);
  void CloseWindow();
  // The window system maximises the window, or shows it full screen, on its own (a key of the
  // desktop's, a window menu), whatever the layout says; its answers to the window are handed on.
  void MaximiseWindow();
  void ShowWindowFullScreen();
  // The program has ended (End, EXIT, the window closed). The harness call during which it ended
  // returns normally; later input and Advance do nothing.
  bool ended() const { return ended_; }

  // --- dialogs ---
  void AnswerInputBox(const std::string& answer);
  void CancelInputBox();
  void AnswerMsgBox(int result = vbOK);
  const std::vector<DialogSeen>& dialogs() const;

  // --- sound ---
  void SetWaveDevices(int n);
  const std::vector<SoundEvent>& sounds() const;  // every sound asked for, in order
  std::vector<std::string> SoundFiles() const;    // their file names
  int SoundsOf(const std::string& file) const;    // how many of them were of this file
  int beeps() const;
  void ClearSounds();  // forgets the sounds and beeps so far

  // --- reading ---
  Colour Point(float x, float y) { return form_->Point(x, y); }
  bool SaveSurface(const std::string& png_path);
  // The surface's pixels as they stand: repaints asked for and not yet done are left undone.
  const QImage& surface_image() const;
  // Does the repaints asked for, as the next paint of the window would.
  void FinishRepaints();

  // --- the window as the runtime holds it, in pixels ---
  int client_width() const;
  int client_height() const;
  int menu_bar_height() const;
  detail::Margins frame_margins() const;

  // --- what a screen reader finds, through the toolkit's accessibility interface ---
  // The window's accessible objects: the window first, then depth first in their order.
  std::vector<QAccessibleInterface*> AccessibleTree();
  // The one object with this role (a QAccessible::Role) and name that shows, or else the one hidden;
  // null, and the test fails, unless there is exactly one.
  QAccessibleInterface* Accessible(int role, const std::string& name);
  // A reader's action on it ("Press", "Toggle"), taken as the user's input.
  void AccessibleAction(QAccessibleInterface* object, const std::string& action);

 private:
  void Adopt(std::unique_ptr<Form> f);
  void CopyProgramFiles(const ProgramFiles& files);
  void MouseButton(VisualControl& c, int button, int shift, bool press, bool release);
  void WindowSystemStates(int states);
  void Deliver(const std::function<void()>& input);

  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::unique_ptr<Form> form_;
  std::string folder_;
  bool ended_{false};
};

// An environment variable set to `value` (nullptr: unset) while this lives, then as it was.
class VariableSetTo {
 public:
  VariableSetTo(const char* name, const char* value) : name_(name) {
    if (const char* was = std::getenv(name)) saved_ = was, had_ = true;
    Set(value);
  }
  ~VariableSetTo() {
    if (had_)
      ::setenv(name_.c_str(), saved_.c_str(), 1);
    else
      ::unsetenv(name_.c_str());
  }
  VariableSetTo(const VariableSetTo&) = delete;
  VariableSetTo& operator=(const VariableSetTo&) = delete;
  // Another value while it lives (nullptr: unset).
  void Set(const char* value) {
    if (value)
      ::setenv(name_.c_str(), value, 1);
    else
      ::unsetenv(name_.c_str());
  }
  void Set(const std::string& value) { Set(value.c_str()); }

 private:
  std::string name_, saved_;
  bool had_{false};
};

}  // namespace form::testing

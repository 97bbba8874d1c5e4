// A program's session: the runtime's replaceable services (the clock, sound, dialogs, the screen
// writer), what to do with an error, and the program's running state. The Application makes the
// program's, with the system's services; the test harness makes one of its own for each test.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "form/basics.h"

class QImage;
class QPoint;
class QRect;

namespace form {
class Form;
class Timer;
}  // namespace form

namespace form::detail {

using form::WallTime;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual double Now() = 0;          // milliseconds, monotonic
  virtual WallTime Wall() = 0;       // local date and time
  virtual uint32_t TickCount() = 0;  // milliseconds since the system started
  virtual void Hold(double ms) = 0;  // see form::Hold
};

class SoundBackend {
 public:
  virtual ~SoundBackend() = default;
  virtual int DeviceCount() = 0;
  virtual bool Play(const std::string& path, bool async) = 0;
  virtual void Beep() = 0;
};
// Set by the sound library where a program links it: starts mapping the system's sound library
// on a thread of its own, ready for the first sound (Starts::kSounding).
extern void (*load_sound_early)();

class DialogBackend {
 public:
  virtual ~DialogBackend() = default;
  virtual int MsgBox(const std::string& prompt, int buttons, const std::string& title) = 0;
  virtual std::string InputBox(const std::string& prompt, const std::string& title,
                               const std::string& default_text) = 0;
};

// Puts changed surface pixels straight onto one window, past the toolkit's backing store: the X
// server's, where the window's pixels are plain 32-bit true colour. Tests may stand in for it.
class ScreenWriter {
 public:
  virtual ~ScreenWriter() = default;
  virtual void Put(const QImage& image, const QRect& src, QPoint to) = 0;  // `to`: in the window
  virtual void Flush() {}
  // Whether a pixel sent costs more than telling it from a copy of what the window shows: so over
  // a network. To an X server on this machine a pixel costs less than comparing it with a copy.
  virtual bool PixelsAreDear() const { return true; }
};

// Thrown by End(); caught where the outermost handler was entered.
struct ProgramEnded {
  int code{0};
};
// A run-time error on its way out of the handler that raised it.
struct RuntimeFailure {
  int number;
  std::string message;
};

// Back to the random generator's fixed start: each session begins as a fresh program does.
void ResetRandom();

// The window system's events while a handler holds: painting, resizes and the window manager's
// close go through at once; the user's clicks and keys wait and are handed on, in order, once the
// outermost handler has returned. With `wait`, sleeps until something arrives (a timer wakes it).
void ProcessEventsDuringHold(bool wait);
// The outermost handler has returned: input that waited is handed on, one event at a time.
void ReleaseHeldInput();

// Where the install layout puts a program's own files: the data folder for PROGRAM that lies
// `bin_to_data` away from the folder of the executable .../PROGRAM. By default the build's layout
// for programs, or its layout for games where only that one's data folder is there.
std::string InstalledDataFolder(const std::string& executable);
std::string InstalledDataFolder(const std::string& executable, const std::string& bin_to_data);

// The user's data folder by the base-directory rules: $XDG_DATA_HOME when it is an absolute path,
// else HOME/.local/share, with HOME from the environment when it is absolute, else from the
// user's account entry. Empty when there is no such home (never the file-system root by default).
std::string UserDataHome();
// The same rules over given values (nullptr: unset), for the account's home `account_home`.
std::string UserDataHome(const char* xdg_data_home, const char* home, const std::string& account_home);

class Session;

// What ends the program early: End, a run-time error, or anything else that escapes a handler.
class ErrorPolicy {
 public:
  virtual ~ErrorPolicy() = default;
  // It ended the outermost handler; the runtime's own frames are left, the toolkit's may not be.
  virtual void HandlerEnded(Session& session, std::exception_ptr what) = 0;
  // It came outside any handler (End or an error in the program's own start-up code). Never
  // returns to the code that raised it.
  [[noreturn]] virtual void Outside(Session& session, std::exception_ptr what) = 0;
};

// The program's: a run-time error shows the run-time error box, and the program ends with code 1
// once it is closed; End ends the program.
ErrorPolicy& ShowErrorAndEnd();
// The owner's to see: what ended a handler is kept in `escaped`, for the owner to rethrow once the
// toolkit's own frames are left; outside any handler it is thrown on at once.
ErrorPolicy& RaiseToOwner();

// Only one session lives at a time: a second one made while another lives fails at once (it
// throws std::logic_error), and so does asking for the session when none lives.
class Session {
 public:
  explicit Session(ErrorPolicy& errors);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  // The session that lives.
  static Session& Current();
  static bool Exists();

  ErrorPolicy* errors;
  Clock* clock{nullptr};
  SoundBackend* sound{nullptr};                // unset: the sound library makes the system's at the first sound
  std::unique_ptr<SoundBackend> system_sound;  // that one, which ends with the session
  DialogBackend* dialogs{nullptr};
  // The writer for a native window, when there is one; unset: the X server's, where it can.
  std::function<std::unique_ptr<ScreenWriter>(uintptr_t window)> screen_writer;
  // Windows draw their own frames, where the window system draws none fit for them (Wayland).
  bool own_frames{false};
  // A window system that frames the windows, tells their frames' margins and raises and activates a
  // window when asked. Without one (an offscreen screen) the default margins stand for good.
  bool window_manager{false};
  std::string title;
  std::string app_folder;   // empty: the executable's folder
  std::string data_folder;  // installed data folder, searched after the program's folder; empty: none
  Form* main_form{nullptr};
  int depth{0};  // handlers running (nested ones count)
  bool closing{false};
  int closing_code{0};            // the exit code once `closing` ends the program
  std::function<void()> on_idle;  // re-arms the real scheduler when the outermost handler ends

  // Runs an event handler. Nested raises run inside the statement that raised them.
  void Dispatch(const std::function<void()>& handler);
  // Fires every timer of the main form that is due at the clock's time, in due order; only between
  // handlers. Returns the time the next timer is due (infinity when none runs).
  double RunDueTimers();
  double NextDue() const;
  // A timer was switched, restarted or given a new interval.
  void TimersChanged();
  // The window was closed or the program was told to end (a signal): it ends at once between
  // handlers, else as soon as the hold or dialog under way returns to it (an open dialog is closed).
  void RequestEnd(int code);
  // What ended the outermost handler, kept by an error policy that leaves it to the owner; no
  // handler runs while one is kept.
  std::exception_ptr escaped;
  std::function<void()> on_timers_changed;
  bool ended{false};
  int exit_code{0};

 private:
  std::vector<Timer*> due_;  // RunDueTimers' round
};

}  // namespace form::detail

// The runtime's replaceable services: the clock, sound, dialogs and the error policy.
// The real program uses the system's; the test harness installs its own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace form {
class Form;
}

namespace form::detail {

struct WallTime {
  int year, month, day, hour, minute, second, weekday;  // weekday 1 = Sunday
};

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

class DialogBackend {
 public:
  virtual ~DialogBackend() = default;
  virtual int MsgBox(const std::string& prompt, int buttons, const std::string& title) = 0;
  virtual std::string InputBox(const std::string& prompt, const std::string& title,
                               const std::string& default_text) = 0;
};

// Thrown by End(); caught where the outermost handler was entered.
struct ProgramEnded {
  int code{0};
};
// Thrown for a run-time error when `throw_errors` is set (tests); the real program shows the
// message and exits with a non-zero code instead.
struct RuntimeFailure {
  int number;
  std::string message;
};

// Back to the generator's fixed start (each harness begins as a fresh program would).
void ResetRandom();

// Where the install layout puts a program's own files: the data folder for PROGRAM that lies
// `bin_to_data` away from the folder of the executable .../PROGRAM. The build's layout by default.
std::string InstalledDataFolder(const std::string& executable);
std::string InstalledDataFolder(const std::string& executable, const std::string& bin_to_data);

struct Runtime {
  static Runtime& get();

  Clock* clock{nullptr};
  SoundBackend* sound{nullptr};
  DialogBackend* dialogs{nullptr};
  bool throw_errors{false};
  std::string title;
  std::string app_folder;   // empty: the executable's folder
  std::string data_folder;  // installed data folder, searched after the program's folder; empty: none
  Form* main_form{nullptr};
  int depth{0};  // handlers running (nested ones count)
  bool closing{false};
  std::function<void()> on_idle;  // re-arms the real scheduler when the outermost handler ends

  // Runs an event handler. Nested raises run inside the statement that raised them.
  void Dispatch(const std::function<void()>& handler);
  // Fires every timer of the main form that is due at the clock's time, in due order; only between
  // handlers. Returns the time the next timer is due (infinity when none runs).
  double RunDueTimers();
  double NextDue() const;
  // A timer was switched, restarted or given a new interval.
  void TimersChanged();
  std::function<void()> on_timers_changed;
  bool ended{false};
  int exit_code{0};
};

}  // namespace form::detail

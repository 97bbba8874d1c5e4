// A random soak of one program through the harness: a seeded stream of what a user, the window
// system, the clock and the file system can do to it (clicks, drags, keys, menu choices, dialog
// answers, resizes, time, files changed beside the program), with what must always hold checked
// after every event. When something fails, the events are cut down to the shortest list that
// still fails the same way, printed as a script that Replay runs again: it becomes a test.
//
// A script is one event a line; texts are in double quotes with C escapes (\" \\ \n \xNN):
//   advance MS                 time passes
//   click NAME | click NAME(I) a left click on a control (skipped while it is hidden)
//   press NAME BUTTON          a press and release of mouse button 1, 2 or 4 on a control
//   clickat X Y | dblclickat X Y    on the form, in its units
//   move X Y BUTTONS           the mouse moves, with these buttons held
//   drag X0 Y0 X1 Y1 STEPS     moves with the left button held, then one without
//   key CODE SHIFT | keydown CODE SHIFT | keyup CODE SHIFT
//   type NAME "TEXT" | paste NAME "TEXT"    into a text box
//   choose NAME(I)             a menu item (skipped while it cannot be reached)
//   resize W H | wmkeeps W H   the user drags the frame; the window manager keeps another size
//   answer "TEXT" | cancel | msg RESULT     how the next input box or message box is answered
//   devices N                  wave-output devices from now on
//   wall Y M D h m s | ticks N the wall clock or the tick count is set
//   write FILE HEX | remove FILE | restore FILE    a file beside the program changes
//   close                      the user closes the window
//   closein MS                 ... MS from now, even while the program holds
//   later MS EVENT             an input event that comes MS from now: it waits while the program
//                              is busy (a hold, a glide), and is handled in its turn
//   NAME ARGS...               an event of the program's own (Program::custom)
// The program ends by EXIT, by closing or by a run-time error it may meet (Program::named_error); the next
// event starts it again over the same folder, as a user would.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "form/form.h"
#include "form/testing/harness.h"

namespace form::testing {

class Soak {
 public:
  using Rng = std::mt19937_64;

  // What the runs reached, for the summary: counts and highest values by name.
  struct Coverage {
    std::map<std::string, long> counts;
    void Add(const std::string& what, long n = 1) { counts[what] += n; }
    void Max(const std::string& what, long v) {
      auto [it, fresh] = counts.emplace(what, v);
      if (!fresh && v > it->second) it->second = v;
    }
  };

  // What the soak has done to the program's surroundings, and what came before this event.
  struct World {
    // The files beside the program, over its starts.
    std::map<std::string, std::string> written;  // what it last wrote into a file, by name, while it stands
    std::set<std::string> damaged;               // files written or removed, not yet restored
    // This start of the program.
    double wm_kept_at{-1};                       // harness time the window manager last kept a size
    size_t sounds_before{0};                     // how many sounds had come before this event
    float width_before{0}, height_before{0};     // the window's outer size before this event
    bool queued_input_came{false};               // input queued by an earlier event came during this one
    mutable std::map<std::string, double> kept;  // what a check keeps from one event to the next
  };

  struct Custom {
    std::string name;
    double weight;
    std::function<std::string(Rng&, Form&)> make;  // the arguments, as text
    std::function<void(Harness&, Form&, const std::string& args)> apply;
  };

  struct Program {
    std::string title;   // its message boxes' caption
    ProgramFiles files;  // its generated pictures and sounds
    std::function<Form&(Harness&)> start;
    // How often each kind of event comes, relative to the others; kinds not named never come.
    std::map<std::string, double> weights;
    // How often a control is clicked or pressed, or a menu item chosen, against 1 for the others
    // (EXIT rarely).
    std::map<std::string, double> control_weights;
    std::vector<int> keys;           // the key codes it takes (others come now and then)
    std::vector<std::string> texts;  // texts worth typing, pasting and answering
    // The files the program itself writes beside it (Orbalon's HS): no other may appear there.
    std::set<std::string> own_files;
    // Files beside the program that change, and what to write into them (random bytes if unset).
    std::vector<std::string> changing_files;
    std::function<std::string(Rng&, const std::string& file)> contents;
    std::function<std::string(Rng&, Form&)> wall_time;  // "Y M D h m s" worth setting (random if unset)
    std::vector<Custom> custom;
    // Nothing moves when the window is resized: a layout that is not laid out anew.
    bool layout_stays{false};
    // What must hold after every event: empty when all does, else "what must hold: what is".
    std::function<std::string(Harness&, Form&, const std::string& event, const World&)> check;
    // A run-time error that the program's design names (a picture the soak damaged), which ends the
    // program as it would; any other is a failure.
    std::function<bool(int number, const std::string& message, const World&)> named_error;
    std::function<void(Harness&, Form&, Coverage&)> observe;  // after every event
  };

  explicit Soak(Program program);

  // The seeded stream, for at most `events` events or `seconds` of real time. Empty when all held;
  // else what failed, where, and the cut-down script.
  std::string Run(uint64_t seed, long events, double seconds);
  // Runs a script. Empty when all held; else what failed and at which line.
  std::string Replay(const std::string& script);

  const Coverage& coverage() const { return coverage_; }
  std::string Summary() const;  // the coverage, one "what: n" a line

  // The seed, event count and time bound of a run: the defaults, or FORM_SOAK_SEED,
  // FORM_SOAK_EVENTS and FORM_SOAK_SECONDS; FORM_SOAK_SHRINK_SECONDS bounds the cutting down.
  struct Bounds {
    uint64_t seed;
    long events;
    double seconds;
  };
  static Bounds FromEnvironment(Bounds defaults);
  // Run with the bounds the environment sets, the defaults otherwise; prints what it covered.
  std::string Run(Bounds defaults);

  // For checks: "NAME within LO..HI: VALUE" for the first value outside its bounds, else empty.
  struct Bound {
    const char* name;
    double value, lo, hi;
  };
  static std::string OutOfBounds(std::initializer_list<Bound> bounds);
  static std::string RandomBytes(Rng& rng, size_t longest);  // 0 to `longest` of them

 private:
  struct Failure {
    long at{-1};  // index of the event after which it showed
    std::string what;
    std::string kind() const;  // what must hold, without the particulars
  };
  class Session;
  Failure Play(const std::vector<std::string>& events, Rng* rng, long count, double seconds,
               std::vector<std::string>* made);
  bool Apply(Session& s, const std::string& event);
  std::string StrayFile(Harness& h, const World& world) const;
  std::vector<std::string> Shrink(std::vector<std::string> events, const Failure& failure, double seconds);

  Program program_;
  std::set<std::string> art_;  // the names of its pictures and sounds
  Coverage coverage_;
};

}  // namespace form::testing

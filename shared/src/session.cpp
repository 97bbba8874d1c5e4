// One thread, one handler at a time: dispatching events, firing timers between handlers, ending
// the program, run-time errors.
#include "form/detail/session.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>

#include "form/controls.h"
#include "form/detail/form_internals.h"
#include "form/detail/toolkit.h"
#include "form/form.h"
#include "form/services.h"
#include "window.h"

namespace form::detail {

namespace {

Session* g_current = nullptr;

constexpr int kCriticalIcon = 16;  // the classic button word's stop sign

// The run-time error box while it is open, and the code the program ends with when it closes.
QMessageBox* g_fatal_box = nullptr;
int g_fatal_code = 1;

[[noreturn]] void Fatal(Session& rt, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", rt.title.c_str(), message.c_str());
  std::fflush(stderr);
  // The box runs an event loop of its own. From here on nothing of the program may run in it: no
  // timer, no input, no handler and so no second error; a second one that comes anyway ends here.
  static bool shown = false;
  rt.ended = true;
  rt.exit_code = 1;
  if (QApplication::instance() && !shown) {
    shown = true;
    // The runtime's own message box, as wide as its title and framed as the program's windows are.
    const auto box = MakeMessageBox(nullptr, message, vbOKOnly | kCriticalIcon, rt.title);
    g_fatal_box = box.get();
    box->exec();
    g_fatal_box = nullptr;
  }
  std::_Exit(g_fatal_code);
}

void Finish(Session& rt, int code) {
  rt.ended = true;
  rt.exit_code = code;
  if (rt.main_form) detail::Internals(*rt.main_form).window().top()->hide();
  if (QCoreApplication::instance()) QCoreApplication::exit(code);
}

struct DepthGuard {
  int& d;
  explicit DepthGuard(int& depth) : d(depth) { ++d; }
  ~DepthGuard() { --d; }
};

// End ends the program (at once, outside any handler: no event loop is left to return to); any
// other ending shows the run-time error box, and the program ends when it closes.
void FinishOrShow(Session& session, std::exception_ptr what, bool outside) {
  try {
    std::rethrow_exception(what);
  } catch (const ProgramEnded& e) {
    Finish(session, e.code);
    if (outside) std::_Exit(e.code);
  } catch (const RuntimeFailure& f) {
    Fatal(session, "Run-time error " + std::to_string(f.number) + ":\n\n" + f.message);
  } catch (const std::exception& e) {
    Fatal(session, std::string("Internal error: ") + e.what());
  } catch (...) {
    Fatal(session, "Internal error");
  }
}

class ShowError : public ErrorPolicy {
 public:
  void HandlerEnded(Session& session, std::exception_ptr what) override { FinishOrShow(session, what, false); }
  [[noreturn]] void Outside(Session& session, std::exception_ptr what) override {
    FinishOrShow(session, what, true);
    std::abort();  // it has ended the program
  }
};

class Raise : public ErrorPolicy {
 public:
  void HandlerEnded(Session& session, std::exception_ptr what) override { session.escaped = what; }
  [[noreturn]] void Outside(Session&, std::exception_ptr what) override { std::rethrow_exception(what); }
};

}  // namespace

void (*load_sound_early)() = nullptr;

ErrorPolicy& ShowErrorAndEnd() {
  static ShowError policy;
  return policy;
}

ErrorPolicy& RaiseToOwner() {
  static Raise policy;
  return policy;
}

Session::Session(ErrorPolicy& policy) : errors(&policy) {
  if (g_current)
    throw std::logic_error("a second session of the form runtime while one lives: only one may live at a time");
  g_current = this;
  ResetRandom();
}

Session::~Session() {
  if (g_current == this) g_current = nullptr;
}

Session& Session::Current() {
  if (!g_current)
    throw std::logic_error("the form runtime was used with no session living (an Application, or a test harness)");
  return *g_current;
}

bool Session::Exists() { return g_current != nullptr; }

void Session::Dispatch(const std::function<void()>& handler) {
  if (!handler || ended || escaped) return;
  if (depth > 0) {  // nested: whatever ends it ends the outermost handler too
    DepthGuard g(depth);
    handler();
    return;
  }
  // The outermost handler: nothing may escape into the toolkit.
  try {
    DepthGuard g(depth);
    handler();
  } catch (...) {
    errors->HandlerEnded(*this, std::current_exception());
    return;
  }
  ReleaseHeldInput();
  if (on_idle) on_idle();
}

void Session::RequestEnd(int code) {
  if (g_fatal_box) {  // a signal while the error is shown: the box goes, and the program with it
    g_fatal_code = code;
    g_fatal_box->reject();
    return;
  }
  if (ended) return;
  if (depth > 0) {
    closing = true;
    closing_code = code;
    // A dialog under way returns at once; the hold loop sees `closing` itself.
    while (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      dialog->reject();
      if (QApplication::activeModalWidget() == dialog) break;
    }
    return;
  }
  Dispatch([code] { throw ProgramEnded{code}; });
}

double Session::NextDue() const {
  double next = HUGE_VAL;
  if (!main_form || ended) return next;
  const auto form = detail::Internals(*main_form);
  for (const Timer* t : form.timers())
    if (t->running()) next = std::min(next, t->due());
  return std::min(next, form.key_repeat_due());
}

double Session::RunDueTimers() {
  if (depth > 0 || !main_form || ended) return NextDue();
  const double now = clock->Now();
  // Each timer that is due fires once, in due order; a timer made due again by a slow handler
  // waits for the next round, so input and painting get their turn.
  // The list is kept from one round to the next (rounds never nest): a game's rounds come every
  // few milliseconds. A timer goes in after those due no later, so ties keep the layout's order.
  std::vector<Timer*>& due = due_;
  due.clear();
  for (Timer* t : detail::Internals(*main_form).timers())
    if (t->running() && t->due() <= now)
      due.insert(std::upper_bound(due.begin(), due.end(), t,
                                  [](const Timer* a, const Timer* b) { return a->due() < b->due(); }),
                 t);
  bool repeat = detail::Internals(*main_form).key_repeat_due() <= now;
  for (Timer* t : due) {
    if (ended || !main_form) break;
    if (repeat && detail::Internals(*main_form).key_repeat_due() <= t->due()) {
      detail::Internals(*main_form).FireKeyRepeat();
      repeat = false;
    }
    const auto& timers = detail::Internals(*main_form).timers();
    if (std::find(timers.begin(), timers.end(), t) == timers.end()) continue;
    if (t->running() && t->due() <= now) t->Fire(clock->Now());
  }
  if (repeat && !ended && main_form && detail::Internals(*main_form).key_repeat_due() <= now)
    detail::Internals(*main_form).FireKeyRepeat();
  return NextDue();
}

void Session::TimersChanged() {
  if (on_timers_changed) on_timers_changed();
}

}  // namespace form::detail

namespace form {

using detail::Session;

namespace {
// Out of the handler under way, or out of the program where none is.
template <class Ending>
[[noreturn]] void Leave(Ending ending) {
  auto& session = Session::Current();
  if (session.depth > 0) throw ending;
  session.errors->Outside(session, std::make_exception_ptr(ending));
  std::abort();  // a policy's Outside never returns
}
}  // namespace

void RuntimeError(int number, const std::string& message) { Leave(detail::RuntimeFailure{number, message}); }

void End() { Leave(detail::ProgramEnded{0}); }

void Hold(double ms) {
  auto& rt = Session::Current();
  if (rt.main_form) {
    // A pause during Load (a game setting up its first wave) is shown, not spent on a blank screen.
    const auto form = detail::Internals(*rt.main_form);
    if (form.loaded()) form.ShowWindow();
    form.Flush();
  }
  rt.clock->Hold(std::max(0.0, ms));
  if (rt.closing) throw detail::ProgramEnded{rt.closing_code};
}

}  // namespace form

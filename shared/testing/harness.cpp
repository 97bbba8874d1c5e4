#include "form/testing/harness.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "form/detail/form_internals.h"
#include "form/detail/sound.h"
#include "form/services.h"

namespace form::testing {

using detail::Session;

namespace {

class ManualClock : public detail::Clock {
 public:
  double now{0};
  // A wall clock of its own, with no time zone: reading it looks nothing up on the machine, and
  // no summer time makes it jump.
  QDateTime wall0{QDate(2026, 12, 13), QTime(14, 5, 9), Qt::UTC};
  uint32_t tick0{5'000'000};
  double close_at{-1};

  double Now() override { return now; }
  detail::WallTime Wall() override {
    const QDateTime t = wall0.addMSecs(qint64(std::floor(now)));
    const QDate d = t.date();
    const QTime tm = t.time();
    return {d.year(), d.month(), d.day(), tm.hour(), tm.minute(), tm.second(), d.dayOfWeek() % 7 + 1, tm.msec()};
  }
  uint32_t TickCount() override { return tick0 + uint32_t(int64_t(std::floor(now))); }
  int holding{0};  // holds under way
  std::vector<HoldSeen> holds;
  std::function<void(double)> watch;
  void Hold(double ms) override {
    holds.push_back({now, ms});
    if (watch) watch(ms);
    ++holding;
    struct Left {
      int& n;
      ~Left() { --n; }
    } left{holding};
    const double until = now + ms;
    if (close_at >= 0 && close_at <= until) {
      now = std::max(now, close_at);
      close_at = -1;
      Session::Current().closing = true;
      return;
    }
    now = until;
  }
};

class RecordingSound : public detail::SoundBackend {
 public:
  explicit RecordingSound(ManualClock& c) : clock_(c) {}
  int devices{1};
  std::vector<SoundEvent> events;
  int beeps{0};

  int DeviceCount() override { return devices; }
  bool Play(const std::string& path, bool async) override {
    SoundEvent e;
    e.path = path;
    e.file = QFileInfo(QString::fromStdString(path)).fileName().toStdString();
    e.async = async;
    e.at = clock_.now;
    detail::WaveInfo info;
    e.played = devices > 0 && detail::ReadWaveInfo(path, info);
    if (e.played) {
      e.duration = info.duration_ms;
      for (SoundEvent& old : events)
        if (old.played && old.cut_at < 0 && old.at + old.duration > e.at) old.cut_at = e.at;
    }
    events.push_back(e);
    if (e.played && !async) Hold(e.duration);
    return e.played;
  }
  void Beep() override { ++beeps; }

 private:
  ManualClock& clock_;
};

class ScriptedDialogs : public detail::DialogBackend {
 public:
  std::vector<DialogSeen> seen;
  std::deque<std::optional<std::string>> inputs;
  std::deque<int> messages;

  int MsgBox(const std::string& prompt, int buttons, const std::string& title) override {
    seen.push_back({DialogSeen::Message, prompt, title, {}, buttons});
    if (messages.empty()) return vbOK;
    const int r = messages.front();
    messages.pop_front();
    return r;
  }
  std::string InputBox(const std::string& prompt, const std::string& title, const std::string& def) override {
    seen.push_back({DialogSeen::Input, prompt, title, def, 0});
    if (inputs.empty()) return {};
    auto r = inputs.front();
    inputs.pop_front();
    return r.value_or(std::string());
  }
};

}  // namespace

struct Harness::Impl {
  // The one session that lives; it fails at once if another does (a harness inside a harness).
  detail::Session session{detail::RaiseToOwner()};
  ManualClock clock;
  RecordingSound sound{clock};
  ScriptedDialogs dialogs;
  QTemporaryDir dir;
  struct Pending {
    double at;
    long seq;
    std::function<void()> input;
  };
  std::vector<Pending> queue;  // kept in (at, seq) order
  long seq{0};
};

ProgramFiles::ProgramFiles(std::string folder, const std::string& names) : folder(std::move(folder)) {
  for (const QString& name : QString::fromStdString(names).split(' ', Qt::SkipEmptyParts))
    this->names.push_back(name.toStdString());
}

Harness::Harness(const ProgramFiles& files, const std::string& title) : impl_(std::make_unique<Impl>()) {
  auto& rt = impl_->session;
  rt.clock = &impl_->clock;
  rt.sound = &impl_->sound;
  rt.dialogs = &impl_->dialogs;
  rt.window_manager = false;  // the offscreen screen frames no window: the default margins stand
  rt.title = title;
  folder_ = impl_->dir.path().toStdString();
  CopyProgramFiles(files);
  rt.app_folder = folder_;
}

Harness::~Harness() {
  if (form_ && ::testing::Test::HasFailure()) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    QString dir = qEnvironmentVariable("FORM_TEST_SHOTS", QDir::temp().filePath("form-test-shots"));
    QDir().mkpath(dir);
    QString name = info ? QString("%1.%2.png").arg(info->test_suite_name(), info->name()) : "surface.png";
    const QString path = QDir(dir).filePath(name.replace('/', '_'));
    if (SaveSurface(path.toStdString())) std::fprintf(stderr, "surface saved to %s\n", qPrintable(path));
  }
  form_.reset();  // the session ends with the harness's services, after the form
}

// The program's data files, and nothing else of the folder they were built in.
void Harness::CopyProgramFiles(const ProgramFiles& files) {
  const QDir from(QString::fromStdString(files.folder)), to(impl_->dir.path());
  for (const std::string& name : files.names) {
    const QString file = QString::fromStdString(name);
    if (!QFile::copy(from.filePath(file), to.filePath(file)))
      ADD_FAILURE() << "the program's data file " << name << " is not in " << files.folder
                    << " (the build generates it beside the program) or cannot be copied";
  }
}

void Harness::Adopt(std::unique_ptr<Form> f) {
  form_ = std::move(f);
  impl_->session.main_form = form_.get();
  Deliver([this] { detail::Internals(*form_).Show(); });
}

void Harness::Deliver(const std::function<void()>& input) {
  if (ended_) return;
  auto& rt = impl_->session;
  try {
    input();
    // What ended a handler reached through the toolkit was kept rather than thrown through it.
    if (rt.escaped) std::rethrow_exception(std::exchange(rt.escaped, nullptr));
  } catch (const detail::ProgramEnded&) {
    ended_ = true;
  }
  if (rt.ended || rt.closing) ended_ = true;
  if (ended_) rt.ended = true;
}

// --- time -------------------------------------------------------------------------------------
double Harness::Now() const { return impl_->clock.now; }
const std::vector<HoldSeen>& Harness::holds() const { return impl_->clock.holds; }
bool Harness::holding() const { return impl_->clock.holding > 0; }
void Harness::WatchHolds(std::function<void(double ms)> watch) { impl_->clock.watch = std::move(watch); }

void Harness::Advance(double ms) {
  auto& rt = impl_->session;
  auto& clock = impl_->clock;
  const double target = clock.now + ms;
  while (!ended_) {
    const double next_timer = rt.NextDue();
    const double next_input = impl_->queue.empty() ? HUGE_VAL : impl_->queue.front().at;
    // Input that waited behind a handler goes first, as the window system's queue has it.
    if (next_input <= target && next_input <= std::max(clock.now, next_timer)) {
      auto p = std::move(impl_->queue.front());
      impl_->queue.erase(impl_->queue.begin());
      clock.now = std::max(clock.now, p.at);
      Deliver(p.input);
      continue;
    }
    if (next_timer > target) break;
    clock.now = std::max(clock.now, next_timer);
    Deliver([&] { rt.RunDueTimers(); });
  }
  clock.now = std::max(clock.now, target);
}

void Harness::SetWallClock(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  impl_->clock.wall0 = QDateTime(QDate(year, month, day), QTime(hour, minute, second, millisecond), Qt::UTC)
                           .addMSecs(-qint64(std::floor(impl_->clock.now)));
}

void Harness::AdvanceSteppingTheWallClock(int pieces, double piece_ms, bool stepped) {
  struct Step {
    int year, month, day, hour, minute, second;
  };
  static const Step steps[] = {
      {2026, 12, 13, 19, 5, 9}, {2026, 12, 10, 19, 5, 9}, {2033, 12, 10, 4, 0, 0}, {1996, 1, 1, 0, 0, 0}};
  for (int i = 0; i < pieces; ++i) {
    const int quarter = std::max(1, pieces / 4);
    if (stepped && i % quarter == quarter / 2 && i / quarter < 4) {
      const Step& s = steps[i / quarter];
      SetWallClock(s.year, s.month, s.day, s.hour, s.minute, s.second);
    }
    Advance(piece_ms);
  }
}

void Harness::SetTickCount(uint32_t ms) { impl_->clock.tick0 = ms - uint32_t(int64_t(std::floor(impl_->clock.now))); }

void Harness::At(double at_ms, std::function<void()> input) {
  Impl::Pending p{at_ms, impl_->seq++, std::move(input)};
  auto it = std::upper_bound(impl_->queue.begin(), impl_->queue.end(), p,
                             [](const Impl::Pending& a, const Impl::Pending& b) { return a.at < b.at; });
  impl_->queue.insert(it, std::move(p));
}

size_t Harness::pending_input() const { return impl_->queue.size(); }

void Harness::CloseAt(double at_ms) { impl_->clock.close_at = at_ms; }

// --- input ------------------------------------------------------------------------------------
namespace {
bool Reachable(WidgetControl& w) { return w.visible() && w.enabled() && w.widget(); }
}  // namespace

void Harness::Click(VisualControl& c) {
  if (c.IsHeavy()) {
    // The mouse lands on whatever widget lies on top at the control's centre.
    const PixelRect b = c.Bounds();
    const int px = (b.x0 + b.x1 - 1) / 2, py = (b.y0 + b.y1 - 1) / 2;
    for (VisualControl* o : detail::Internals(*form_).stacking()) {
      if (o == &c) break;
      if (!o->IsHeavy() || !o->visible()) continue;
      const PixelRect ob = o->Bounds();
      if (px >= ob.x0 && px < ob.x1 && py >= ob.y0 && py < ob.y1) return Click(*o);
    }
    return PressAndRelease(c, kLeftButton, 0);
  }
  if (auto* b = dynamic_cast<BoxControl*>(&c)) {
    ClickAt(b->Left + b->Width / 2, b->Top + b->Height / 2);
  } else if (auto* l = dynamic_cast<form::Line*>(&c)) {
    ClickAt((l->X1 + l->X2) / 2, (l->Y1 + l->Y2) / 2);
  }
}

void Harness::ClickAt(float x, float y) {
  const auto f = detail::Internals(*form_);
  const int px = f.ToPixel(x), py = f.ToPixel(y);
  for (VisualControl* c : f.stacking()) {
    if (!c->IsHeavy() || !c->visible()) continue;
    const PixelRect b = c->Bounds();
    if (px >= b.x0 && px < b.x1 && py >= b.y0 && py < b.y1) return Click(*c);
  }
  Deliver([&] { f.InputClick(px, py); });
}

void Harness::DblClickAt(float x, float y) {
  const auto f = detail::Internals(*form_);
  Deliver([&] { f.InputDblClick(f.ToPixel(x), f.ToPixel(y)); });
}

namespace {
Qt::KeyboardModifiers Modifiers(int shift) {
  return (shift & kShiftMask ? Qt::ShiftModifier : Qt::NoModifier) |
         (shift & kCtrlMask ? Qt::ControlModifier : Qt::NoModifier) |
         (shift & kAltMask ? Qt::AltModifier : Qt::NoModifier);
}
Qt::MouseButton QtButton(int button) {
  return button == kRightButton ? Qt::RightButton : button == kMiddleButton ? Qt::MiddleButton : Qt::LeftButton;
}
}  // namespace

// The real widget takes the press and the release at its centre, as from the window system. A light
// control takes the two together as its own (as a reader's Press does), and either alone through the
// form, which pairs a press with its release as it does the window's. Shapes and lines take no mouse
// events.
void Harness::MouseButton(VisualControl& c, int button, int shift, bool press, bool release) {
  if (c.IsHeavy()) {
    auto& w = static_cast<WidgetControl&>(c);
    if (!Reachable(w)) return;
    Deliver([&] {
      const Qt::MouseButton b = QtButton(button);
      const auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
        QWidget* widget = w.widget();
        const QPointF at(widget->width() / 2, widget->height() / 2);
        QMouseEvent e(type, at, widget->mapToGlobal(at), b, held, Modifiers(shift));
        QCoreApplication::sendEvent(widget, &e);
      };
      if (press) {
        w.SetFocus();
        send(QEvent::MouseButtonPress, b);
        if (!w.widget() || !Reachable(w)) return;
      }
      if (release) send(QEvent::MouseButtonRelease, Qt::NoButton);
    });
    return;
  }
  auto* m = dynamic_cast<MouseBox*>(&c);
  if (!m) return;
  if (press && release) {
    Deliver([&] { m->PressCentre(button, shift); });
    return;
  }
  const auto f = detail::Internals(*form_);
  const PixelRect b = m->Bounds();
  Deliver([&] {
    f.InputMouseOn(m, press ? MouseKind::Down : MouseKind::Up, button, shift, (b.x0 + b.x1 - 1) / 2,
                   (b.y0 + b.y1 - 1) / 2);
  });
}

void Harness::Press(VisualControl& c, int button, int shift) { MouseButton(c, button, shift, true, false); }
void Harness::Release(VisualControl& c, int button, int shift) { MouseButton(c, button, shift, false, true); }
void Harness::PressAndRelease(VisualControl& c, int button, int shift) { MouseButton(c, button, shift, true, true); }

void Harness::MouseMove(float x, float y, int buttons, int shift) {
  const auto f = detail::Internals(*form_);
  Deliver([&] { f.InputMouse(MouseKind::Move, buttons, shift, f.ToPixel(x), f.ToPixel(y)); });
}

namespace {
// The keys a focused control acts on itself; it ignores the others.
Qt::Key ControlKey(int keycode) {
  return keycode == 13 ? Qt::Key_Return : keycode == 32 ? Qt::Key_Space : Qt::Key_unknown;
}
// The keys an open menu acts on.
Qt::Key MenuKey(int keycode) {
  switch (keycode) {
    case 13:
      return Qt::Key_Return;
    case 27:
      return Qt::Key_Escape;
    case 37:
      return Qt::Key_Left;
    case 38:
      return Qt::Key_Up;
    case 39:
      return Qt::Key_Right;
    case 40:
      return Qt::Key_Down;
    default:
      return Qt::Key_unknown;
  }
}
// An open menu takes the keys while it is open.
bool ToOpenMenu(QEvent::Type type, int keycode, int shift) {
  QWidget* menu = QApplication::activePopupWidget();
  if (!menu) return false;
  if (const Qt::Key k = MenuKey(keycode); k != Qt::Key_unknown) {
    QKeyEvent e(type, k, Modifiers(shift));
    QCoreApplication::sendEvent(menu, &e);
  }
  return true;
}
}  // namespace

void Harness::KeyDown(int keycode, int shift) {
  Form& f = *form_;
  Deliver([&] {
    if (ToOpenMenu(QEvent::KeyPress, keycode, shift)) return;
    if (WidgetControl* w = f.ActiveControl()) {
      if (const Qt::Key k = ControlKey(keycode); k != Qt::Key_unknown) {
        QKeyEvent press(QEvent::KeyPress, k, Modifiers(shift), k == Qt::Key_Space ? " " : "\r");
        QCoreApplication::sendEvent(w->widget(), &press);
      }
      return;
    }
    detail::Internals(f).InputKey(true, keycode, shift);
  });
}

void Harness::KeyUp(int keycode, int shift) {
  Form& f = *form_;
  Deliver([&] {
    if (ToOpenMenu(QEvent::KeyRelease, keycode, shift)) return;
    if (WidgetControl* w = f.ActiveControl()) {
      if (const Qt::Key k = ControlKey(keycode); k != Qt::Key_unknown) {
        QKeyEvent release(QEvent::KeyRelease, k, Modifiers(shift), k == Qt::Key_Space ? " " : "\r");
        QCoreApplication::sendEvent(w->widget(), &release);
      }
      return;
    }
    detail::Internals(f).InputKey(false, keycode, shift);
  });
}

void Harness::PressKey(int keycode, int shift) {
  KeyDown(keycode, shift);
  const int own = keycode == 16 ? kShiftMask : keycode == 17 ? kCtrlMask : keycode == 18 ? kAltMask : 0;
  KeyUp(keycode, shift & ~own);
}

void Harness::Type(TextBox& box, const std::string& text) {
  if (!Reachable(box)) return;
  Deliver([&] { box.SetFocus(); });
  const QString q = QString::fromStdString(text);
  for (QChar ch : q) {
    if (ended_) return;
    Deliver([&] { box.UserEdit(std::string(box.Text) + QString(ch).toStdString()); });
  }
}

void Harness::Paste(TextBox& box, const std::string& text) {
  if (!Reachable(box)) return;
  Deliver([&] {
    box.SetFocus();
    box.UserEdit(text);
  });
}

bool Harness::CanChoose(const Menu& item) {
  bool reachable = item.visible() && item.enabled();
  for (Menu* m = item.parent(); m; m = m->parent()) reachable = reachable && m->visible() && m->enabled();
  return reachable;
}

void Harness::Choose(Menu& item) {
  if (!CanChoose(item)) {
    ADD_FAILURE() << "menu item " << item.Name() << " cannot be reached: it or its menu is hidden or disabled";
    return;
  }
  Deliver([&] { item.RaiseClick(); });
}

namespace {
// An outer size in twips as the window's own size in pixels: the frame's margins off, the menu bar kept.
QSize WindowPixels(const Form& f, float outer_width_twips, float outer_height_twips) {
  const detail::Margins m = detail::Internals(f).margins();
  return {std::max(1, int(std::lround(outer_width_twips / 15.0f)) - m.left - m.right),
          std::max(1, int(std::lround(outer_height_twips / 15.0f)) - m.top - m.bottom)};
}
}  // namespace

void Harness::ResizeWindow(float outer_width_twips, float outer_height_twips) {
  const auto f = detail::Internals(*form_);
  const QSize size = WindowPixels(*form_, outer_width_twips, outer_height_twips);
  Deliver([&] { f.WindowResizedByFrame(size.width(), size.height()); });
}

void Harness::WindowManagerKeeps(float outer_width_twips, float outer_height_twips) {
  const auto f = detail::Internals(*form_);
  const QSize size = WindowPixels(*form_, outer_width_twips, outer_height_twips);
  Deliver([&] { f.WindowKeptAt(size.width(), size.height()); });
}

void Harness::CloseWindow() {
  Deliver([&] { detail::Internals(*form_).CloseRequested(); });
}

void Harness::MaximiseWindow() { WindowSystemStates(Qt::WindowMaximized); }
void Harness::ShowWindowFullScreen() { WindowSystemStates(Qt::WindowFullScreen); }

void Harness::WindowSystemStates(int states) {
  QWindow* window = detail::Internals(*form_).client_widget()->window()->windowHandle();
  if (!window) return;
  Deliver([&] {
    window->setWindowStates(Qt::WindowStates(states));
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
  });
}

// --- dialogs and sound --------------------------------------------------------------------------
void Harness::AnswerInputBox(const std::string& answer) { impl_->dialogs.inputs.push_back(answer); }
void Harness::CancelInputBox() { impl_->dialogs.inputs.push_back(std::nullopt); }
void Harness::AnswerMsgBox(int result) { impl_->dialogs.messages.push_back(result); }
const std::vector<DialogSeen>& Harness::dialogs() const { return impl_->dialogs.seen; }

void Harness::SetWaveDevices(int n) { impl_->sound.devices = n; }
const std::vector<SoundEvent>& Harness::sounds() const { return impl_->sound.events; }
std::vector<std::string> Harness::SoundFiles() const {
  std::vector<std::string> files;
  for (const SoundEvent& e : impl_->sound.events) files.push_back(e.file);
  return files;
}
int Harness::SoundsOf(const std::string& file) const {
  const auto& events = impl_->sound.events;
  return int(std::count_if(events.begin(), events.end(), [&](const SoundEvent& e) { return e.file == file; }));
}
int Harness::beeps() const { return impl_->sound.beeps; }
void Harness::ClearSounds() {
  impl_->sound.events.clear();
  impl_->sound.beeps = 0;
}

const QImage& Harness::surface_image() const { return detail::Internals(*form_).image(); }
void Harness::FinishRepaints() { detail::Internals(*form_).Flush(); }
int Harness::client_width() const { return detail::Internals(*form_).client_width(); }
int Harness::client_height() const { return detail::Internals(*form_).client_height(); }
int Harness::menu_bar_height() const { return detail::Internals(*form_).menu_bar_height(); }
detail::Margins Harness::frame_margins() const { return detail::Internals(*form_).margins(); }

bool Harness::SaveSurface(const std::string& png_path) {
  if (!form_) return false;
  detail::Internals(*form_).Flush();
  return detail::Internals(*form_).image().save(QString::fromStdString(png_path), "PNG");
}

// --- accessibility ------------------------------------------------------------------------------
std::vector<QAccessibleInterface*> Harness::AccessibleTree() {
  std::vector<QAccessibleInterface*> out;
  if (!form_) return out;
  std::vector<QAccessibleInterface*> todo{
      QAccessible::queryAccessibleInterface(detail::Internals(*form_).client_widget()->window())};
  while (!todo.empty()) {
    QAccessibleInterface* next = todo.back();
    todo.pop_back();
    if (!next) continue;
    out.push_back(next);
    for (int i = next->childCount() - 1; i >= 0; --i) todo.push_back(next->child(i));
  }
  return out;
}

QAccessibleInterface* Harness::Accessible(int role, const std::string& name) {
  std::vector<QAccessibleInterface*> shown, hidden;
  for (QAccessibleInterface* o : AccessibleTree())
    if (o->role() == QAccessible::Role(role) && o->text(QAccessible::Name).toStdString() == name)
      (o->state().invisible ? hidden : shown).push_back(o);
  const auto& found = shown.empty() ? hidden : shown;
  if (found.size() != 1) {
    ADD_FAILURE() << found.size() << (shown.empty() ? " hidden" : " shown") << " accessible objects of role 0x"
                  << std::hex << role << " are named \"" << name << "\"";
    return nullptr;
  }
  return found.front();
}

void Harness::AccessibleAction(QAccessibleInterface* object, const std::string& action) {
  if (!object || !object->actionInterface()) {
    ADD_FAILURE() << "no object, or one that takes no action, for " << action;
    return;
  }
  Deliver([&] { object->actionInterface()->doAction(QString::fromStdString(action)); });
}

}  // namespace form::testing

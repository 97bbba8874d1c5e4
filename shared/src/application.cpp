// Starting a program: the toolkit, the system clock and dialogs, and the timer loop.
#include "form/application.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QSocketNotifier>
#include <QStyleFactory>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <ctime>

#include "form/detail/form_internals.h"
#include "form/detail/session.h"
#include "form/detail/system_time.h"
#include "form/detail/toolkit.h"
#include "form/form.h"
#include "frame.h"
#include "qt_util.h"
#include "window.h"

namespace form {

namespace detail {

namespace {

// The classic look, but Alt alone never takes the keyboard into the menu bar: the games use Alt.
class ClassicStyle : public QProxyStyle {
 public:
  ClassicStyle() : QProxyStyle(QStyleFactory::create("Windows")) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* ret) const override {
    if (hint == SH_MenuBar_AltKeyNavigation) return 0;
    return QProxyStyle::styleHint(hint, option, widget, ret);
  }
  // The chevron of a menu bar too narrow for its items, drawn here: the toolkit's own is a picture
  // file whose reading looks through every picture decoder it has, at each start of a program with
  // a menu bar.
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
    if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
      return QProxyStyle::standardIcon(icon, option, widget);
    const bool across = icon == SP_ToolBarHorizontalExtensionButton;
    const QColor ink = (widget ? widget->palette() : QApplication::palette()).color(QPalette::ButtonText);
    QIcon chevron;
    for (const int side : {8, 16, 32}) {
      QPixmap pixmap(side, side);
      pixmap.fill(Qt::transparent);
      QPainter p(&pixmap);
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(QPen(ink, side / 8.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
      // Two arrowheads pointing on, a quarter of the side apart.
      const qreal s = side, half = s / 2, reach = s / 4;
      for (const qreal at : {s * 0.3, s * 0.55}) {
        const QPointF a(at, half - reach), tip(at + reach, half), b(at, half + reach);
        const auto turned = [&](QPointF q) { return across ? q : QPointF(q.y(), q.x()); };
        const QPointF line[] = {turned(a), turned(tip), turned(b)};
        p.drawPolyline(line, 3);
      }
      p.end();
      chevron.addPixmap(pixmap);
    }
    return chevron;
  }
};

class SystemClock : public Clock {
 public:
  SystemClock() { timer_.start(); }
  double Now() override { return double(timer_.nsecsElapsed()) / 1e6; }
  WallTime Wall() override { return LocalWallTime(); }
  uint32_t TickCount() override { return SystemTickCount(); }
  void Hold(double ms) override {
    // Paint, stay alive for the window system and hear its close, but fire no timer and take no
    // input: input waits and is handled, in order, once the handler has returned. Between
    // events the hold sleeps until its end.
    auto& rt = Session::Current();
    const double end = Now() + ms;
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    for (bool wait = false;; wait = true) {
      ProcessEventsDuringHold(wait);
      if (rt.closing) return;
      const double left = end - Now();
      if (left <= 0) return;
      wake.start(int(std::ceil(left)));
    }
  }

 private:
  QElapsedTimer timer_;
};

class SystemDialogs : public DialogBackend {
 public:
  int MsgBox(const std::string& prompt, int buttons, const std::string& title) override {
    auto box = MakeMessageBox(Parent(), prompt, buttons, title);
    switch (box->exec()) {
      case QMessageBox::Ok:
        return 1;
      case QMessageBox::Cancel:
        return 2;
      case QMessageBox::Abort:
        return 3;
      case QMessageBox::Retry:
        return 4;
      case QMessageBox::Ignore:
        return 5;
      case QMessageBox::Yes:
        return 6;
      case QMessageBox::No:
        return 7;
      default:
        return (buttons & 7) == 0 ? 1 : 2;
    }
  }
  std::string InputBox(const std::string& prompt, const std::string& title, const std::string& def) override {
    auto box = MakeInputBox(Parent(), prompt, title, def);
    if (box->exec() != QDialog::Accepted) return {};
    return S(box->textValue());
  }

 private:
  static QWidget* Parent() {
    Form* main = Session::Current().main_form;
    return main ? detail::Internals(*main).window().top() : nullptr;
  }
};

QString DialogText(const std::string& s) {
  QString q = Q(s);
  q.replace("\r\n", "\n");
  q.replace('\r', '\n');
  return q;
}

// Ending on SIGINT and SIGTERM: the handler only writes the signal into a pipe, and the event loop
// (or the hold under way) reads it and ends the program as closing the window does.
int g_signal_pipe[2] = {-1, -1};
volatile std::sig_atomic_t g_signalled = 0;

// The orderly end hides the window and lets the toolkit go, which waits for the X server: one that
// has stopped answering would keep the program from ending at all. It gets this long.
constexpr unsigned kEndGraceSeconds = 2;

extern "C" void OnEndSignal(int sig) {
  if (g_signalled) _exit(128 + sig);  // told twice: the program is not answering, so end it now
  g_signalled = sig;
  const unsigned char b = static_cast<unsigned char>(sig);
  [[maybe_unused]] const ssize_t n = write(g_signal_pipe[1], &b, 1);
  alarm(kEndGraceSeconds);
}

extern "C" void OnEndOverdue(int) { _exit(128 + g_signalled); }

void EndOnSignals(QObject* owner) {
  if (g_signal_pipe[0] < 0 && pipe2(g_signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(g_signal_pipe[0], QSocketNotifier::Read, owner);
  QObject::connect(notifier, &QSocketNotifier::activated, [] {
    unsigned char b = 0;
    int sig = 0;
    while (read(g_signal_pipe[0], &b, 1) == 1) sig = b;
    if (sig) Session::Current().RequestEnd(128 + sig);
  });
  struct sigaction sa {};
  sa.sa_handler = OnEndSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  sa.sa_handler = OnEndOverdue;
  sigaction(SIGALRM, &sa, nullptr);
}

void DefaultSignals() {
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  // Once an end is under way, the rest of it (the toolkit going) keeps its time limit.
  if (!g_signalled) std::signal(SIGALRM, SIG_DFL);
}

}  // namespace

namespace {
// Makes a dialog's layout at least `width` wide, margins included: the dialogs size themselves to
// their layout and would undo a plain minimum width.
void AddStrut(QDialog& dialog, int width) {
  QLayout* layout = dialog.layout();
  if (!layout) return;
  const QMargins m = layout->contentsMargins();
  auto* strut = new QSpacerItem(std::max(0, width - m.left() - m.right()), 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
  if (auto* grid = qobject_cast<QGridLayout*>(layout))
    grid->addItem(strut, grid->rowCount(), 0, 1, grid->columnCount());
  else
    layout->addItem(strut);
}
}  // namespace

QFont TitleBarFont() {
  QFont font = QApplication::font();
  font.setBold(true);
  font.setPixelSize(std::max(font.pixelSize(), 13));
  return font;
}

int TitleBarWidth(const QString& title) {
  // A window manager's caption: the title in a bold font of about 10 points, an icon, three
  // buttons and some padding.
  return QFontMetrics(TitleBarFont()).horizontalAdvance(title) + 112;
}

std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* parent, const std::string& prompt, int buttons,
                                            const std::string& title) {
  auto box = std::make_unique<Unbounded<QMessageBox>>(parent);
  box->setWindowTitle(Q(title));
  box->setText(DialogText(prompt));
  switch (buttons & 7) {
    case 1:
      box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      break;
    case 2:
      box->setStandardButtons(QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
      break;
    case 3:
      box->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
    case 4:
      box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      break;
    case 5:
      box->setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
      break;
    default:
      box->setStandardButtons(QMessageBox::Ok);
      break;
  }
  switch (buttons & 0x70) {
    case 16:
      box->setIcon(QMessageBox::Critical);
      break;
    case 32:
      box->setIcon(QMessageBox::Question);
      break;
    case 48:
      box->setIcon(QMessageBox::Warning);
      break;
    case 64:
      box->setIcon(QMessageBox::Information);
      break;
    default:
      break;
  }
  // The box sizes itself to its text and buttons; a strut makes room for the title as well.
  AddStrut(*box, TitleBarWidth(box->windowTitle()));
  FrameDialog(*box);
  return box;
}

std::unique_ptr<QInputDialog> MakeInputBox(QWidget* parent, const std::string& prompt, const std::string& title,
                                           const std::string& default_text) {
  auto box = std::make_unique<Unbounded<QInputDialog>>(parent);
  box->setWindowTitle(Q(title));
  box->setLabelText(DialogText(prompt));
  box->setTextValue(Q(default_text));
  box->setInputMode(QInputDialog::TextInput);
  // As wide as the classic input box at least, and wider for a long title.
  box->sizeHint();  // lays the dialog out
  AddStrut(*box, std::max(360, TitleBarWidth(box->windowTitle())));
  FrameDialog(*box);
  return box;
}

std::string WholeScaleFactors(const std::string& spec) {
  QStringList entries = Q(spec).split(';');
  for (QString& entry : entries) {
    const qsizetype eq = entry.indexOf('=');
    bool ok = false;
    const double factor = entry.mid(eq + 1).trimmed().toDouble(&ok);
    if (!ok || !(factor > 0)) continue;  // left for the toolkit to ignore, as it would
    entry = entry.left(eq + 1) + QString::number(std::max(1.0, std::floor(factor + 0.5)));
  }
  return S(entries.join(';'));
}

void PrepareToolkit() {
  // Between paints only small areas change: sending their pixels to the X server costs less than
  // the shared-memory handshake it waits for at every paint. A user's own setting stands.
  if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
  // Every form pixel must be an equal square of screen pixels: the scale factors the desktop asks
  // for are rounded to whole ones (halves up), and so is the factor the screen's density gives.
  for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"})
    if (qEnvironmentVariableIsSet(name))
      qputenv(name, QByteArray::fromStdString(WholeScaleFactors(qgetenv(name).toStdString())));
  qputenv("QT_SCALE_FACTOR_ROUNDING_POLICY", "Round");
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
  // A menu bar is the window's own, drawn in it, never handed to a desktop's global menu: so the
  // toolkit does not ask the desktop's message bus for one as the bar is made, a wait at start.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
}

void SetupToolkit(QApplication& app) {
  app.setStyle(new ClassicStyle());
  QPalette pal = app.style()->standardPalette();
  const QColor face(212, 208, 200);
  pal.setColor(QPalette::Window, face);
  pal.setColor(QPalette::Button, face);
  pal.setColor(QPalette::Base, Qt::white);
  pal.setColor(QPalette::Text, Qt::black);
  pal.setColor(QPalette::WindowText, Qt::black);
  pal.setColor(QPalette::ButtonText, Qt::black);
  pal.setColor(QPalette::Highlight, QColor(10, 36, 106));
  pal.setColor(QPalette::HighlightedText, Qt::white);
  pal.setColor(QPalette::Light, Qt::white);
  pal.setColor(QPalette::Midlight, face);
  pal.setColor(QPalette::Mid, QColor(128, 128, 128));
  pal.setColor(QPalette::Dark, QColor(128, 128, 128));
  pal.setColor(QPalette::Shadow, QColor(64, 64, 64));
  // The colours above are set for every group; a disabled control must still look disabled.
  for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text})
    pal.setColor(QPalette::Disabled, role, QColor(128, 128, 128));
  app.setPalette(pal);
  app.setFont(DefaultControlFont());
}

}  // namespace detail

namespace {
// When to wake for the timers: when the next one is due, or a little later when others fall due
// within a millisecond of it (two timers started together), so that they all fire in one wake-up
// rather than two. None fires before its time.
double WakeTime(const detail::Session& r) {
  const double first = r.NextDue();
  if (!std::isfinite(first) || !r.main_form) return first;
  double wake = first;
  for (const Timer* t : detail::Internals(*r.main_form).timers())
    if (t->running() && t->due() < first + 1.0) wake = std::max(wake, t->due());
  const double repeat = detail::Internals(*r.main_form).key_repeat_due();
  if (repeat < first + 1.0) wake = std::max(wake, repeat);
  return wake;
}

struct System {
  detail::SystemClock clock;
  detail::SystemDialogs dialogs;
  QTimer scheduler;
  int period{0};       // ms the scheduler repeats at
  double fires_at{0};  // when it fires next, on the runtime's clock
  bool firing{false};  // the due timers are firing
};
std::unique_ptr<System> g_system;
}  // namespace

Application::Application(int& argc, char** argv, const std::string& title, Starts starts)
    : session_(std::make_unique<detail::Session>(detail::ShowErrorAndEnd())) {
  auto& rt = *session_;
  rt.title = title;
  detail::PrepareToolkit();
  app_ = detail::OpenToolkit(argc, argv, title, starts == Starts::kSounding ? detail::load_sound_early : nullptr);
  const QString platform = QGuiApplication::platformName();
  // On Wayland the windows draw their frames themselves (see frame.h).
  rt.own_frames = platform.startsWith("wayland");
  // An offscreen screen has no window manager: no frame, no margins to wait for.
  rt.window_manager = platform != "offscreen";
  app_->setApplicationName(Q(title));
  // Ties the window to its launcher (Wayland's app id; the launcher's file is named so).
  QGuiApplication::setDesktopFileName(QStringLiteral(FORM_APP_ID_PREFIX ".") + Q(title));
  app_->setQuitOnLastWindowClosed(false);
  detail::SetupToolkit(*app_);
  g_system = std::make_unique<System>();
  rt.data_folder = detail::InstalledDataFolder(S(QCoreApplication::applicationFilePath()));
  rt.clock = &g_system->clock;
  rt.dialogs = &g_system->dialogs;
  QTimer& t = g_system->scheduler;
  t.setTimerType(Qt::PreciseTimer);
  // The toolkit's timer repeats: while the next due timer comes one period after the last, as a
  // clock's 25 ms tick does, it is left running, since starting it anew at every tick costs more
  // than many a tick itself. `fires_at` follows where the toolkit will fire it next, and the timer
  // is kept only when that is a little after the due time, never before it.
  auto arm = [] {
    auto& r = detail::Session::Current();
    if (r.depth > 0 || r.ended || !g_system) return;  // armed again when the handler ends
    System& sys = *g_system;
    if (sys.firing) return;  // the round of due timers arms once, at its end
    const double due = WakeTime(r);
    if (!std::isfinite(due)) {
      sys.scheduler.stop();
      return;
    }
    constexpr double kMargin = 0.05;  // ms: more than any error in following the toolkit's time
    if (sys.scheduler.isActive() && sys.fires_at >= due + kMargin && sys.fires_at < due + 1.0) return;
    const double now = r.clock->Now();
    double wait = std::ceil(std::min(std::max(0.0, due - now), 1.0e9));
    if (now + wait < due + kMargin) wait += 1;
    sys.period = int(wait);
    sys.fires_at = now + wait;
    sys.scheduler.start(sys.period);
  };
  QObject::connect(&t, &QTimer::timeout, [arm] {
    auto& r = detail::Session::Current();
    System& sys = *g_system;
    if (r.depth > 0) {
      sys.scheduler.stop();  // nothing fires during a handler; its end arms again
      return;
    }
    // The toolkit has set its next firing already: one period on, or one period from now when it
    // fired late.
    const double now = r.clock->Now();
    sys.fires_at += sys.period;
    if (sys.fires_at < now) sys.fires_at = now + sys.period;
    sys.firing = true;
    r.RunDueTimers();
    sys.firing = false;
    arm();
  });
  rt.on_idle = arm;
  rt.on_timers_changed = arm;
  detail::EndOnSignals(app_.get());
}

Application::~Application() {
  detail::DefaultSignals();
  auto& rt = *session_;
  rt.on_idle = nullptr;
  rt.on_timers_changed = nullptr;
  g_system.reset();
  rt.clock = nullptr;
  rt.sound = nullptr;
  rt.system_sound.reset();
  rt.dialogs = nullptr;
}

int Application::Run(Form& main_form) {
  auto& rt = *session_;
  rt.main_form = &main_form;
  detail::Internals(main_form).Show();
  if (rt.ended) return rt.exit_code;
  if (rt.on_idle) rt.on_idle();
  const int code = app_->exec();
  return rt.ended ? rt.exit_code : code;
}

}  // namespace form

// Starting a program: the toolkit, the system clock, sound and dialogs, and the timer loop.
#include "form/application.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QMessageBox>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QThread>
#include <QTimer>
#include <cmath>
#include <ctime>

#include "form/detail/runtime.h"
#include "form/detail/sound.h"
#include "form/detail/toolkit.h"
#include "form/form.h"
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
};

class SystemClock : public Clock {
 public:
  SystemClock() { timer_.start(); }
  double Now() override { return double(timer_.nsecsElapsed()) / 1e6; }
  WallTime Wall() override {
    const QDateTime t = QDateTime::currentDateTime();
    const QDate d = t.date();
    const QTime tm = t.time();
    return {d.year(), d.month(), d.day(), tm.hour(), tm.minute(), tm.second(), d.dayOfWeek() % 7 + 1};
  }
  uint32_t TickCount() override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint32_t(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u);
  }
  void Hold(double ms) override {
    // Paint and stay alive for the window system, but take no input and fire no timer: input
    // stays queued and is handled, in order, once the handler has returned.
    auto& rt = Runtime::get();
    const double end = Now() + ms;
    for (;;) {
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      if (rt.closing) return;
      const double left = end - Now();
      if (left <= 0) return;
      QThread::usleep(static_cast<unsigned long>(std::min(left, 2.0) * 1000));
    }
  }

 private:
  QElapsedTimer timer_;
};

class SystemDialogs : public DialogBackend {
 public:
  int MsgBox(const std::string& prompt, int buttons, const std::string& title) override {
    QWidget* parent = Runtime::get().main_form ? Runtime::get().main_form->window().top() : nullptr;
    QMessageBox box(parent);
    box.setWindowTitle(Q(title));
    box.setText(Text(prompt));
    const int kind = buttons & 7;
    switch (kind) {
      case 1:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
      case 2:
        box.setStandardButtons(QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
        break;
      case 3:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
      case 4:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
      case 5:
        box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
        break;
      default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    switch (buttons & 0x70) {
      case 16:
        box.setIcon(QMessageBox::Critical);
        break;
      case 32:
        box.setIcon(QMessageBox::Question);
        break;
      case 48:
        box.setIcon(QMessageBox::Warning);
        break;
      case 64:
        box.setIcon(QMessageBox::Information);
        break;
      default:
        break;
    }
    switch (box.exec()) {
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
        return kind == 0 ? 1 : 2;
    }
  }
  std::string InputBox(const std::string& prompt, const std::string& title, const std::string& def) override {
    QWidget* parent = Runtime::get().main_form ? Runtime::get().main_form->window().top() : nullptr;
    QInputDialog d(parent);
    d.setWindowTitle(Q(title));
    d.setLabelText(Text(prompt));
    d.setTextValue(Q(def));
    d.setInputMode(QInputDialog::TextInput);
    if (d.exec() != QDialog::Accepted) return {};
    return S(d.textValue());
  }

 private:
  static QString Text(const std::string& s) {
    QString q = Q(s);
    q.replace("\r\n", "\n");
    q.replace('\r', '\n');
    return q;
  }
};

}  // namespace

void PrepareToolkit() {
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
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
struct System {
  detail::SystemClock clock;
  detail::SdlSound sound;
  detail::SystemDialogs dialogs;
  QTimer scheduler;
};
std::unique_ptr<System> g_system;
}  // namespace

Application::Application(int& argc, char** argv, const std::string& title) {
  detail::PrepareToolkit();
  app_ = std::make_unique<QApplication>(argc, argv);
  app_->setApplicationName(Q(title));
  // Ties the window to its launcher (Wayland's app id; the launcher's file is named so).
  QGuiApplication::setDesktopFileName(QStringLiteral(FORM_APP_ID_PREFIX ".") + Q(title));
  app_->setQuitOnLastWindowClosed(false);
  detail::SetupToolkit(*app_);
  g_system = std::make_unique<System>();
  auto& rt = detail::Runtime::get();
  rt.title = title;
  rt.data_folder = detail::InstalledDataFolder(S(QCoreApplication::applicationFilePath()));
  rt.clock = &g_system->clock;
  rt.sound = &g_system->sound;
  rt.dialogs = &g_system->dialogs;
  QTimer& t = g_system->scheduler;
  t.setSingleShot(true);
  t.setTimerType(Qt::PreciseTimer);
  auto arm = [] {
    auto& r = detail::Runtime::get();
    if (r.depth > 0 || r.ended || !g_system) return;  // armed again when the handler ends
    const double due = r.NextDue();
    if (!std::isfinite(due)) {
      g_system->scheduler.stop();
      return;
    }
    const double wait = std::max(0.0, due - r.clock->Now());
    g_system->scheduler.start(int(std::ceil(std::min(wait, 1.0e9))));
  };
  QObject::connect(&t, &QTimer::timeout, [arm] {
    auto& r = detail::Runtime::get();
    if (r.depth == 0) r.RunDueTimers();
    arm();
  });
  rt.on_idle = arm;
  rt.on_timers_changed = arm;
}

Application::~Application() {
  auto& rt = detail::Runtime::get();
  rt.on_idle = nullptr;
  rt.on_timers_changed = nullptr;
  g_system.reset();
  rt.clock = nullptr;
  rt.sound = nullptr;
  rt.dialogs = nullptr;
}

int Application::Run(Form& main_form) {
  auto& rt = detail::Runtime::get();
  rt.main_form = &main_form;
  main_form.Show();
  if (rt.ended) return rt.exit_code;
  if (rt.on_idle) rt.on_idle();
  const int code = app_->exec();
  return rt.ended ? rt.exit_code : code;
}

}  // namespace form

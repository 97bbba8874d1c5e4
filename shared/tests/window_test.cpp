// The window system's side of a form: holds that hear the close but keep the input waiting, the
// size the window really has, the dialogs' width, whole scale factors, ending with a dialog open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <string>
#include <vector>

#include "form/detail/form_internals.h"
#include "form/detail/toolkit.h"
#include "test_form.h"

namespace {

using form_test::TestForm;

struct WindowSystem : ::testing::Test {
  form::testing::Harness h;
  TestForm& f = h.Start<TestForm>();
  std::vector<std::string> log;

  QWindow* window() { return form::detail::Internals(f).client_widget()->window()->windowHandle(); }
  // Input as the window system hands it to the window.
  void PostKey(Qt::Key key) {
    QCoreApplication::postEvent(window(), new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(window(), new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
  }
  void PostClick(QPoint at) {
    const QPointF global = window()->mapToGlobal(at);
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
      QCoreApplication::postEvent(
          window(), new QMouseEvent(type, at, global, Qt::LeftButton,
                                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier));
  }
  static void RunEventLoop() {
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  }
};

TEST_F(WindowSystem, InputDuringAHoldWaitsAndIsHandedOnInOrderOnceTheHandlerReturns) {
  bool first = true;
  f.on_key_down = [&](int k, int) { log.push_back("key " + std::to_string(k)); };
  f.on_click = [&] {
    if (!std::exchange(first, false)) return log.push_back("click");
    PostKey(Qt::Key_A);
    PostClick({5, 5});
    PostKey(Qt::Key_B);
    form::detail::ProcessEventsDuringHold(false);
    log.push_back("held");
  };
  h.ClickAt(150, 100);
  RunEventLoop();
  EXPECT_EQ(log, (std::vector<std::string>{"held", "key 65", "click", "key 66"}));
}

TEST_F(WindowSystem, TheWindowManagersCloseReachesAHoldAndEndsTheProgramThere) {
  f.on_key_down = [&](int k, int) { log.push_back("key " + std::to_string(k)); };
  f.on_click = [&] {
    PostKey(Qt::Key_A);
    QCoreApplication::postEvent(window(), new QCloseEvent());
    form::detail::ProcessEventsDuringHold(false);
    log.push_back(form::detail::Session::Current().closing ? "closing" : "still open");
    form::Hold(10);
    log.push_back("after the hold");
  };
  h.ClickAt(150, 100);
  RunEventLoop();
  EXPECT_TRUE(h.ended());
  EXPECT_EQ(log, std::vector<std::string>{"closing"}) << "the key waited, and the program ended first";
}

TEST_F(WindowSystem, AnEndAskedForWhileADialogIsOpenClosesTheDialogAndEndsTheProgram) {
  f.on_click = [&] {
    QTimer::singleShot(0, [] { form::detail::Session::Current().RequestEnd(143); });  // SIGTERM
    auto box = form::detail::MakeMessageBox(form::detail::Internals(f).client_widget()->window(), "OK?", form::vbOKOnly,
                                            "Program");
    box->exec();
    log.push_back(box->isVisible() ? "box still open" : "box closed");
    form::Hold(0);
    log.push_back("after");
  };
  h.ClickAt(150, 100);
  EXPECT_TRUE(h.ended());
  EXPECT_EQ(log, std::vector<std::string>{"box closed"});
  EXPECT_EQ(form::detail::Session::Current().closing_code, 143);
}

TEST_F(WindowSystem, TheFormReportsTheSizeTheWindowReallyHasAndAsksAgainWhenItDiffers) {
  f.BorderStyle = form::WindowBorder::Sizable;  // frame margins 4, 23, 4, 4
  f.on_resize = [&] { log.push_back(std::to_string(int(f.ScaleWidth)) + "x" + std::to_string(int(f.ScaleHeight))); };
  auto outer = [](int w, int h) { return std::pair{float(w + 8) * 15, float(h + 27) * 15}; };
  const auto [asked_w, asked_h] = outer(300, 200);
  const auto [kept_w, kept_h] = outer(250, 180);
  f.Width = asked_w;
  f.Height = asked_h;
  h.WindowManagerKeeps(kept_w, kept_h);  // as while it drags the frame itself
  EXPECT_EQ(f.Width, kept_w);
  EXPECT_EQ(f.ScaleHeight, 180.0f);
  EXPECT_EQ(log.back(), "250x180");
  f.Width = asked_w;  // the same size as before, asked again, must reach the window
  EXPECT_EQ(form::detail::Internals(f).client_widget()->width(), 300);
  EXPECT_EQ(f.ScaleWidth, 300.0f);

  // A program that insists on a size the window manager never grants is heard a few times, then
  // keeps the size it was given: no endless fight with the window manager.
  f.on_resize = [&] { f.Width = asked_w; };
  for (int i = 0; i < 12; ++i) h.WindowManagerKeeps(kept_w, kept_h);
  EXPECT_EQ(form::detail::Internals(f).client_widget()->width(), 250);
  EXPECT_EQ(f.ScaleWidth, 250.0f);
}

TEST(Dialogs, MessageAndInputBoxesAreWideEnoughForTheirTitle) {
  form::testing::Harness h;
  // A caption as a window manager draws it: the title in bold, an icon and three buttons.
  auto caption = [](const QString& title) {
    QFont bold = QApplication::font();
    bold.setBold(true);
    bold.setPixelSize(13);
    return QFontMetrics(bold).horizontalAdvance(title) + 4 * 20;
  };
  for (const char* title : {"Orbalon", "!!! High score !!!", "A much longer title than any prompt below it"}) {
    SCOPED_TRACE(title);
    auto message = form::detail::MakeMessageBox(nullptr, "OK?", form::vbOKOnly, title);
    auto input = form::detail::MakeInputBox(nullptr, "Enter your name ...\r\rMax 10 Characters.", title, "");
    message->show();
    input->show();
    QCoreApplication::processEvents();
    EXPECT_GE(message->width(), caption(title));
    EXPECT_GE(input->width(), std::max(caption(title), 360));
  }
}

TEST(Scaling, EveryScaleFactorBecomesAWholeOne) {
  const std::pair<const char*, const char*> cases[] = {
      {"1.5", "2"},     {"1.25", "1"}, {"1.75", "2"},
      {"2", "2"},       {"0.5", "1"},  {"DP-1=1.5;HDMI-1=1.2", "DP-1=2;HDMI-1=1"},  // per screen, by name
      {"junk", "junk"},                                                             // left for the toolkit to ignore
  };
  for (const auto& [given, whole] : cases) EXPECT_EQ(form::detail::WholeScaleFactors(given), whole) << given;
}

}  // namespace

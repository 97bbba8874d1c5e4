// Window states a window does not take, and the frame a window draws itself where the window
// system draws none fit for it (Wayland): its buttons, its title, its share of the outer size.
#include "frame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QMessageBox>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "form/detail/form_internals.h"
#include "form/detail/toolkit.h"
#include "test_form.h"

using form_test::TestForm;

namespace {

using Button = form::detail::OwnFrame;

struct Layout {
  form::WindowBorder border;
  bool max_button, min_button;
};

struct LaidOutForm : TestForm {
  explicit LaidOutForm(Layout l) {
    MaxButton = l.max_button;
    MinButton = l.min_button;
    BorderStyle = l.border;
    SetClientArea(200 * 15, 150 * 15);
  }
};

// Started with the window's own frame where `own_frames` says so.
struct Started {
  form::testing::Harness h;
  LaidOutForm& f;
  Started(Layout l, bool own_frames) : f(Start(h, l, own_frames)) {}
  static LaidOutForm& Start(form::testing::Harness& h, Layout l, bool own_frames) {
    form::detail::Session::Current().own_frames = own_frames;
    return h.Start<LaidOutForm>(l);
  }
  QWidget* top() { return form::detail::Internals(f).client_widget()->window(); }
  form::detail::OwnFrame* frame() { return top()->findChild<form::detail::OwnFrame*>(); }
  void ClickOn(QWidget* w, QPoint at) {
    const QPointF global = w->mapToGlobal(QPointF(at));
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent e(type, QPointF(at), global, Qt::LeftButton,
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(w, &e);
    }
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
  }
  // The program ended in a handler reached through the toolkit (the end is kept for the harness).
  static bool Ended() {
    auto& rt = form::detail::Session::Current();
    if (!rt.escaped) return false;
    try {
      std::rethrow_exception(std::exchange(rt.escaped, nullptr));
    } catch (const form::detail::ProgramEnded&) {
      return true;
    } catch (...) {
    }
    return false;
  }
};

constexpr Layout kFixed{form::WindowBorder::FixedSingle, false, false};
constexpr Layout kSizable{form::WindowBorder::Sizable, false, true};
constexpr Layout kMaximisable{form::WindowBorder::Sizable, true, true};
constexpr Layout kBorderless{form::WindowBorder::None, false, false};

TEST(WindowStates, AMaximisedOrFullScreenStateTheWindowDoesNotTakeIsUndoneBeforeTheFormHearsOfIt) {
  struct Case {
    const char* what;
    Layout layout;
    bool full_screen, taken;
  } cases[] = {
      {"a fixed window, maximised", kFixed, false, false},
      {"a sizable window with no maximise button, maximised", kSizable, false, false},
      {"a borderless window, full screen", kBorderless, true, false},
      {"a window with a maximise button, full screen", kMaximisable, true, false},
      {"a window with a maximise button, maximised", kMaximisable, false, true},
  };
  for (bool own_frames : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (own_frames ? ", its own frame" : ""));
      Started s(c.layout, own_frames);
      std::vector<std::string> heard;
      s.f.on_resize = [&] { heard.push_back(std::to_string(int(s.f.ScaleWidth))); };
      const QSize before = s.top()->size();
      // Horolux keeps itself square every second: a request made meanwhile must not reach the window.
      s.f.on_click = [&] { s.f.Width = s.f.Width + 15; };
      if (c.full_screen)
        s.h.ShowWindowFullScreen();
      else
        s.h.MaximiseWindow();
      if (c.taken) {
        EXPECT_TRUE(s.top()->isMaximized());
        EXPECT_FALSE(heard.empty()) << "the form hears the maximised size";
        continue;
      }
      EXPECT_FALSE(s.top()->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
      EXPECT_EQ(s.top()->size(), before);
      EXPECT_TRUE(heard.empty()) << heard.front();
      EXPECT_EQ(form::detail::Internals(s.f).client_width(), 200);
      EXPECT_EQ(form::detail::Internals(s.f).client_height(), 150);
    }
}

TEST(OwnFrame, OffersTheButtonsTheLayoutGivesAndEachDoesWhatItSays) {
  struct Case {
    const char* what;
    Layout layout;
    bool minimise, maximise;
  } cases[] = {
      {"fixed, neither button", kFixed, false, false},
      {"fixed with a minimise button", {form::WindowBorder::FixedSingle, true, true}, true, false},
      {"sizable, minimise only", kSizable, true, false},
      {"sizable with both", kMaximisable, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Started s(c.layout, true);
    form::detail::OwnFrame* frame = s.frame();
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->ButtonRect(Button::kClose).isEmpty());
    EXPECT_EQ(!frame->ButtonRect(Button::kMinimise).isEmpty(), c.minimise);
    EXPECT_EQ(!frame->ButtonRect(Button::kMaximise).isEmpty(), c.maximise);
    // Every button lies in the title bar, clear of the title and of the others.
    const QRect title = frame->TitleRect();
    std::vector<QRect> shown;
    for (auto b : {Button::kMinimise, Button::kMaximise, Button::kClose})
      if (QRect r = frame->ButtonRect(b); !r.isEmpty()) {
        EXPECT_FALSE(r.intersects(title));
        EXPECT_TRUE(QRect(0, 0, s.top()->width(), frame->margins().top()).contains(r));
        for (const QRect& o : shown) EXPECT_FALSE(r.intersects(o));
        shown.push_back(r);
      }
    if (c.maximise) {
      s.ClickOn(frame, frame->ButtonRect(Button::kMaximise).center());
      EXPECT_TRUE(s.top()->isMaximized());
    }
    if (c.minimise) {
      s.ClickOn(frame, frame->ButtonRect(Button::kMinimise).center());
      EXPECT_TRUE(s.top()->isMinimized());
    }
    s.ClickOn(frame, frame->ButtonRect(Button::kClose).center());
    EXPECT_TRUE(s.Ended()) << "the close button closes the window, which ends the program";
  }
  Started borderless(kBorderless, true);
  EXPECT_FALSE(borderless.frame()) << "a borderless window has no frame at all";
}

// As a window manager's frame, the window's own takes its clicks while the program holds: the
// close button ends the program at once, as closing a window does during any hold.
TEST(OwnFrame, ItsCloseButtonEndsTheProgramDuringAHold) {
  Started s(kFixed, true);
  form::detail::OwnFrame* frame = s.frame();
  ASSERT_TRUE(frame);
  std::vector<std::string> log;
  s.f.on_click = [&] {
    QWindow* window = s.top()->windowHandle();
    const QPointF at = frame->mapTo(s.top(), frame->ButtonRect(Button::kClose).center());
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
      QCoreApplication::postEvent(
          window, new QMouseEvent(type, at, window->mapToGlobal(at), Qt::LeftButton,
                                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier));
    form::detail::ProcessEventsDuringHold(false);
    log.push_back(form::detail::Session::Current().closing ? "closing" : "still open");
  };
  s.h.ClickAt(100, 100);
  EXPECT_EQ(log, std::vector<std::string>{"closing"});
  EXPECT_TRUE(s.h.ended());
}

TEST(OwnFrame, TheFormKeepsItsClientAreaAndCountsTheFrameInItsOuterSize) {
  for (const auto& [layout, margins] : {std::pair{kFixed, QMargins(3, 22, 3, 3)}, {kSizable, QMargins(4, 23, 4, 4)}}) {
    Started s(layout, true);
    EXPECT_EQ(form::detail::Internals(s.f).client_widget()->geometry(), QRect(margins.left(), margins.top(), 200, 150));
    EXPECT_EQ(s.top()->size(), QSize(200 + margins.left() + margins.right(), 150 + margins.top() + margins.bottom()));
    EXPECT_EQ(s.f.Width, float(200 + margins.left() + margins.right()) * 15);
    EXPECT_EQ(s.f.Height, float(150 + margins.top() + margins.bottom()) * 15);
    // The program sets its outer size; the client area is what the frame leaves.
    s.f.Width = float(300 + margins.left() + margins.right()) * 15;
    EXPECT_EQ(form::detail::Internals(s.f).client_width(), 300);
    EXPECT_EQ(form::detail::Internals(s.f).client_widget()->width(), 300);
  }
  // A fixed window that the window system gives another size takes its own again.
  Started fixed(kFixed, true);
  fixed.h.ResizeWindow(500 * 15, 400 * 15);
  EXPECT_EQ(fixed.top()->size(), QSize(206, 175));
  EXPECT_EQ(form::detail::Internals(fixed.f).client_width(), 200);
}

TEST(OwnFrame, ADialogShowsItsWholeTitleACloseButtonAndNoBoundFromAbove) {
  form::testing::Harness h;
  form::detail::Session::Current().own_frames = true;
  for (const char* title : {"Orbalon", "!!! High score !!!"}) {
    SCOPED_TRACE(title);
    auto message = form::detail::MakeMessageBox(nullptr, "OK?", form::vbOKOnly, title);
    auto input = form::detail::MakeInputBox(nullptr, "Enter your name ...", title, "");
    for (QDialog* d : std::vector<QDialog*>{message.get(), input.get()}) {
      d->show();
      for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
      auto* frame = d->findChild<form::detail::OwnFrame*>();
      ASSERT_TRUE(frame);
      EXPECT_GE(frame->TitleRect().width(), QFontMetrics(form::detail::TitleBarFont()).horizontalAdvance(title));
      EXPECT_TRUE(frame->ButtonRect(Button::kMaximise).isEmpty());
      EXPECT_TRUE(frame->ButtonRect(Button::kMinimise).isEmpty());
      EXPECT_EQ(d->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
      // The contents lie inside the frame.
      for (QWidget* child : d->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child != frame && child->isVisible()) {
          EXPECT_TRUE(d->rect().marginsRemoved(frame->margins()).contains(child->geometry()));
        }
      }
      d->hide();
    }
  }
}

}  // namespace

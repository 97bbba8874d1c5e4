// Horolux in a real window: a square frame from the start and through drags, the stop-watch and the
// check boxes under every mouse button, signals while it sounds.
#include <gtest/gtest.h>
#include <signal.h>

#include <utility>

#include "session.h"

namespace desktop {
namespace {

class HoroluxWindow : public ::testing::Test {
 protected:
  Session session;
  Program horolux{session, ProgramPath("horolux")};
  void SetUp() override { horolux.WaitForWindow(); }

  // The frame as the user sees it: the client area and the window manager's margins.
  Rect Frame() {
    const Rect c = horolux.Client();
    const Margins m = horolux.Frame().value_or(Margins{});
    return {c.x - m.left, c.y - m.top, c.w + m.left + m.right, c.h + m.top + m.bottom};
  }
  bool Square() {
    const Rect f = Frame();
    return f.w == f.h;
  }
  // The frame as it stands once it has stopped changing for a fifth of a second: the window
  // manager's last resize and the clock's squaring after it may come some time apart on a loaded
  // machine, and a hand aims at the corner where it stands.
  Rect StillFrame() {
    Rect last = Frame();
    Eventually(
        [&] {
          Pause(0.2);
          const Rect now = Frame();
          return std::exchange(last, now) == now;
        },
        5);
    return last;
  }
  // The side controls stand in the corners, pinned to the client area's size.
  struct Spot {
    int x, y;
  };
  Spot Start() {
    const Rect c = horolux.Client();
    return {5 + 24, c.h - 5 - 17 - 21 + 10};
  }
  Spot SecondsBox() {
    const Rect c = horolux.Client();
    return {c.w - 5 - 5, c.h - 5 - 7};
  }
  QImage Around(Spot s, int w, int h) { return horolux.Shot().copy(s.x - w / 2, s.y - h / 2, w, h); }
};

TEST_F(HoroluxWindow, IsSquareAsSoonAsTheFrameIsKnown) {
  // Well before its one-second timer squares it again.
  EXPECT_TRUE(Square()) << Frame().w << " x " << Frame().h;
}

TEST_F(HoroluxWindow, StaysSquareWhenTheFrameIsDragged) {
  struct Drag {
    int dx, dy;
  };
  for (Drag d : {Drag{120, 20}, Drag{0, 90}, Drag{-60, -40}}) {
    const Rect f = StillFrame();
    // The bottom right corner of the frame, dragged in steps as a hand does.
    int x = f.x + f.w - 2, y = f.y + f.h - 2;
    session.Drag(x, y, d.dx, d.dy, 0.02);
    EXPECT_TRUE(Eventually([&] { return Square() && Frame().h != f.h; }, 3))
        << "dragged by " << d.dx << "," << d.dy << ": " << Frame().w << " x " << Frame().h;
  }
}

TEST_F(HoroluxWindow, TheStopWatchButtonStepsOnAnyMouseButton) {
  const QImage start = Around(Start(), 40, 16);
  horolux.Click(Start().x, Start().y, 3);  // START -> STOP
  ASSERT_TRUE(Eventually([&] { return DifferentPixels(Around(Start(), 40, 16), start) > 0; }));
  const QImage stop = Around(Start(), 40, 16);
  horolux.Click(Start().x, Start().y, 2);  // STOP -> RESET
  ASSERT_TRUE(Eventually([&] { return DifferentPixels(Around(Start(), 40, 16), stop) > 0; }));
  EXPECT_GT(DifferentPixels(Around(Start(), 40, 16), start), 0);
  horolux.Click(Start().x, Start().y, 1);  // RESET -> START
  EXPECT_TRUE(Eventually([&] { return DifferentPixels(Around(Start(), 40, 16), start) == 0; }));
}

TEST_F(HoroluxWindow, OtherButtonsNeitherTickABoxNorReachTheFace) {
  // The alarm caption at the top left shows while the side controls do.
  auto caption = [&] { return horolux.Shot().copy(5, 0, 73, 17); };
  // A press of any button gives the box the focus, which shows in the box: it is looked at with the
  // focus. Had that first press ticked it, the next would clear it again, and the check sees it.
  horolux.Click(SecondsBox().x, SecondsBox().y, 2);
  Pause(0.3);
  const QImage box = Around(SecondsBox(), 9, 13), shown = caption();
  for (int button : {3, 2}) {
    horolux.Click(SecondsBox().x, SecondsBox().y, button);
    Pause(0.3);
    EXPECT_EQ(DifferentPixels(Around(SecondsBox(), 9, 13), box), 0) << "button " << button << " ticked the box";
    EXPECT_EQ(DifferentPixels(caption(), shown), 0) << "button " << button << " hid the controls";
  }
  horolux.Click(SecondsBox().x, SecondsBox().y, 1);
  EXPECT_TRUE(Eventually([&] { return DifferentPixels(Around(SecondsBox(), 9, 13), box) > 0; }));
}

TEST_F(HoroluxWindow, APasteOfNothingIntoTheAlarmTimeDoesNothing) {
  horolux.Click(20, 23);  // the alarm time, top left
  session.Key("v", {"Control_L"});
  session.Key("Insert", {"Shift_L"});
  horolux.Click(20, 23, 2);
  Pause(0.3);
  EXPECT_TRUE(horolux.Running()) << horolux.Output();
}

// With the seconds chime on, the sound device is in use when the signal comes.
class HoroluxSignals : public HoroluxWindow, public ::testing::WithParamInterface<int> {};

TEST_P(HoroluxSignals, EndItWhileItChimes) {
  horolux.Click(SecondsBox().x, SecondsBox().y, 1);
  Pause(1.5);
  horolux.Signal(GetParam());
  EXPECT_EQ(horolux.WaitForExit(2), 128 + GetParam()) << horolux.Output();
}

INSTANTIATE_TEST_SUITE_P(Horolux, HoroluxSignals, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGINT"); });

}  // namespace
}  // namespace desktop

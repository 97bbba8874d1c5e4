// Orbalon in a real window: the menu bar hidden and shown again, keys, placement.
#include <gtest/gtest.h>

#include "session.h"

namespace desktop {
namespace {

constexpr int kBar = 20;  // the menu bar's height
constexpr int kWidth = 627;

class OrbalonWindow : public ::testing::Test {
 protected:
  Session session;
  Program orbalon{session, ProgramPath("orbalon")};
  void SetUp() override { orbalon.WaitForWindow(); }
  QImage Bar() { return orbalon.Shot().copy(0, 0, kWidth, kBar); }
};

TEST_F(OrbalonWindow, TheMenuBarComesBackWholeWithTheGameBelowIt) {
  // Once the game has written the score line (the stored captions stand until its first wave is set up).
  const QImage first = orbalon.Shot();
  ASSERT_TRUE(Eventually(
      [&] {
        return DifferentPixelsOf(orbalon.Shot().copy(0, kBar, kWidth, 24), first.copy(0, kBar, kWidth, 24), 0x00ff00);
      },
      10));
  Pause(0.5);
  const QImage shown = orbalon.Shot();
  const Rect before = orbalon.Client();
  session.Key("Return");  // hides the menu bar
  ASSERT_TRUE(Eventually([&] { return DifferentPixels(Bar(), shown.copy(0, 0, kWidth, kBar)) > 0; }))
      << Keep(orbalon.Shot(), "orbalon-bar-hidden");
  Pause(0.5);             // as a user takes a moment: the window system has confirmed the size by now
  session.Key("Return");  // shows it again
  EXPECT_TRUE(Eventually([&] { return DifferentPixels(Bar(), shown.copy(0, 0, kWidth, kBar)) == 0; }))
      << Keep(orbalon.Shot(), "orbalon-bar-shown");
  EXPECT_EQ(orbalon.Client(), before);
  // The score line (green on the night sky, where stars twinkle) stands just below the bar again.
  const QImage again = orbalon.Shot();
  EXPECT_EQ(DifferentPixelsOf(again.copy(0, kBar, 320, 24), shown.copy(0, kBar, 320, 24), 0x00ff00), 0)
      << Keep(again, "orbalon-bar-game");
}

TEST_F(OrbalonWindow, F10EntersTheMenuBarSoAGameStartsFromTheKeyboard) {
  const QImage shown = Bar();
  // The Game menu opens under the bar, in the menus' face colour, over the score line.
  const auto menu_open = [&] {
    return PixelsOf(session.Grab(Rect{orbalon.Client().x, orbalon.Client().y + kBar, 60, 30}), 0xd4d0c8) > 300;
  };
  session.Key("F10");
  ASSERT_TRUE(Eventually(menu_open)) << "no menu opened: " << Keep(orbalon.Shot(), "orbalon-f10");
  session.Key("Down");  // Start
  session.Key("Return");
  // Start closes the menu and hides the bar: the game shows where it was.
  EXPECT_TRUE(Eventually([&] { return !menu_open() && DifferentPixels(Bar(), shown) > 0; }))
      << Keep(orbalon.Shot(), "orbalon-f10-start");
  EXPECT_TRUE(orbalon.Running()) << orbalon.Output();
}

TEST_F(OrbalonWindow, ClosingDuringTheFirstWavesPauseEndsAtOnce) {
  orbalon.Close();
  EXPECT_EQ(orbalon.WaitForExit(1.5), 0) << orbalon.Output();
}

TEST_F(OrbalonWindow, OpensCentred) {
  const Rect c = orbalon.Client();
  const Rect area = session.WorkArea();
  EXPECT_NEAR(c.x, area.x + (area.w - c.w) / 2, 1);
  EXPECT_NEAR(c.y, area.y + (area.h - c.h) / 2, 1);
}

// Moved by the user (a drag with Alt held, a pager), the bare window stays where it was put: its
// first move used to snap it back to the centre.
TEST_F(OrbalonWindow, StaysWhereItIsMoved) {
  orbalon.Place(40, 30);
  ASSERT_TRUE(Eventually([&] { return orbalon.Client().x == 40; }, 3)) << orbalon.Client().x;
  Pause(0.5);
  EXPECT_EQ(orbalon.Client().x, 40);
  EXPECT_EQ(orbalon.Client().y, 30);
}

}  // namespace
}  // namespace desktop

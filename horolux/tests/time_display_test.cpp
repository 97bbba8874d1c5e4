#include "clock_test_support.h"

namespace {

const form::Colour kYellow = form::RGB(255, 255, 0), kBlue = form::RGB(0, 0, 255);

struct HandCase {
  int hour, minute, second;
  int hour_position;
};

TEST(ClockHands, PointAtTheirTablePositions) {
  const HandCase cases[] = {
      {12, 0, 0, 0},    {0, 0, 0, 0},    // noon and midnight: all straight up
      {13, 0, 0, 5},    {1, 0, 0, 5},    // 13:00 as 01:00
      {13, 6, 0, 6},    {14, 6, 0, 10},  // hh:06: a half, to even: odd hours step on, even ones not yet
      {13, 7, 0, 6},    {14, 7, 0, 11},  // from hh:07 every hour has stepped
      {23, 59, 59, 60}, {9, 30, 45, 48},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute << ":" << c.second);
    form::testing::Harness hc(PROGRAM_FILES);
    hc.SetWallClock(2026, 12, 13, c.hour, c.minute, c.second);
    frmClock& f = hc.Start<frmClock>();
    hc.Advance(25);
    for (form::Line* hand : {&f.linhrs, &f.linmins, &f.linsecs}) {
      EXPECT_FLOAT_EQ(hand->X1, f.intCentreX);
      EXPECT_FLOAT_EQ(hand->Y1, f.intCentreY);
    }
    EXPECT_FLOAT_EQ(f.linhrs.X2, f.intHourX(c.hour_position));
    EXPECT_FLOAT_EQ(f.linhrs.Y2, f.intHourY(c.hour_position));
    EXPECT_FLOAT_EQ(f.linmins.X2, f.intMinX(c.minute));
    EXPECT_FLOAT_EQ(f.linmins.Y2, f.intMinY(c.minute));
    EXPECT_FLOAT_EQ(f.linsecs.X2, f.intSecX(c.second));
    EXPECT_FLOAT_EQ(f.linsecs.Y2, f.intSecY(c.second));
  }
}

TEST_F(ClockTest, SecondHandStepsWithTheWallClock) {
  frmClock& f = StartAt(8, 15, 0);
  h.Advance(25);
  EXPECT_FLOAT_EQ(f.linsecs.X2, f.intSecX(0));
  h.Advance(1000);
  EXPECT_FLOAT_EQ(f.linsecs.X2, f.intSecX(1));
  EXPECT_FLOAT_EQ(f.linsecs.Y2, f.intSecY(1));
  EXPECT_EQ(f.intSecond, 1);
}

struct Spot {
  int x, y;
};
Spot TickMiddle(frmClock& f, int i) {
  return {(f.intTickInX(i) + f.intTickOutX(i)) / 2, (f.intTickInY(i) + f.intTickOutY(i)) / 2};
}
// Whether this colour shows at the spot: looked for in the pixels around it, so the test does not
// depend on which pixels a slanting line takes.
bool Shows(form::testing::Harness& h, Spot s, form::Colour colour) {
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      if (h.Point(float(s.x + dx), float(s.y + dy)) == colour) return true;
  return false;
}

TEST_F(ClockTest, TickMarksAreRedrawnWithinATickOfAResize) {
  frmClock& f = StartAt(10, 10, 10);
  h.Advance(25);
  for (int i : {60, 15, 30, 45, 20}) EXPECT_TRUE(Shows(h, TickMiddle(f, i), kYellow)) << i;
  for (int i : {1, 22, 44}) EXPECT_TRUE(Shows(h, TickMiddle(f, i), kBlue)) << i;
  EXPECT_FALSE(Shows(h, TickMiddle(f, 22), kYellow));

  const Spot before = TickMiddle(f, 45);
  h.ResizeWindow(5200, 5200);
  ASSERT_NE(TickMiddle(f, 45).x, before.x);
  // The relayout's repaint wipes the old marks...
  EXPECT_FALSE(Shows(h, before, kYellow));
  EXPECT_FALSE(Shows(h, TickMiddle(f, 45), kYellow));
  h.Advance(25);
  // ...and the next tick draws them at the new size.
  EXPECT_TRUE(Shows(h, TickMiddle(f, 45), kYellow));
  EXPECT_TRUE(Shows(h, TickMiddle(f, 44), kBlue));
}

// At noon all hands point straight up, one over another: which colour shows tells which lies on top.
TEST_F(ClockTest, HandsLieOverTheHubAndTheStopwatchHandsOverTheClockHands) {
  frmClock& f = StartAt(12, 0, 0);
  h.Advance(25);
  const float x = f.intCentreX, y = f.intCentreY, r = f.intRadius;
  const float hub = y - 5, hours = y - 0.3f * r, seconds = y - 0.55f * r;
  EXPECT_EQ(h.Point(x, hub), kYellow);                       // the hour hand over the hub
  EXPECT_EQ(h.Point(x, hours), kYellow);                     // over the second and minute hands
  EXPECT_EQ(h.Point(x, seconds), form::RGB(255, 255, 255));  // the second hand over the minute hand

  h.PressAndRelease(f.cmdTimer);
  h.Advance(10);
  const form::Colour kGreen = form::RGB(0, 255, 0);
  for (float at : {hub, hours, seconds}) EXPECT_EQ(h.Point(x, at), kGreen) << at;
}

TEST(ClockText, OnlyTheTwoDigitTwentyFourHourFormCounts) {
  struct {
    const char* text;
    bool ok;
  } cases[] = {{"14:05:09", true},  {"00:00:00", true},  {"23:59:59", true}, {"4:05:09", false}, {"04:05:09 PM", false},
               {"24:00:00", false}, {"12:60:00", false}, {"", false},        {"ab:cd:ef", false}};
  for (const auto& c : cases) EXPECT_EQ(IsClockText(c.text), c.ok) << c.text;
}

}  // namespace

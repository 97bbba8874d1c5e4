#include <cstdint>

#include "clock_test_support.h"

namespace {

const form::Colour kGreen = form::RGB(0, 255, 0), kBlue = form::RGB(0, 0, 255), kYellow = form::RGB(255, 255, 0);

form::Colour TickStart(form::testing::Harness& h, frmClock& f, int i) {
  return h.Point(f.intTickInX(i), f.intTickInY(i));
}

TEST_F(ClockTest, ThreePressesStartStopAndReset) {
  frmClock& f = StartAt(10, 0, 0);
  h.Advance(25);
  ASSERT_EQ(TickStart(h, f, 30), kYellow);

  h.PressAndRelease(f.cmdTimer);
  EXPECT_EQ(f.cmdTimer.Caption.get(), "STOP");
  EXPECT_TRUE(f.blnTimerRunning);
  EXPECT_TRUE(f.shpCircle4.Visible);
  for (form::Line* hand : {&f.lintsecs, &f.lintmins, &f.linthours}) EXPECT_TRUE(hand->Visible);
  h.Advance(10);
  EXPECT_EQ(f.lblTimer.Caption.get(), "0:0:0.0");
  for (form::Line* hand : {&f.lintsecs, &f.lintmins, &f.linthours}) {
    EXPECT_FLOAT_EQ(hand->X1, f.intCentreX);
    EXPECT_FLOAT_EQ(hand->Y1, f.intCentreY);
  }
  EXPECT_FLOAT_EQ(f.lintsecs.X2, f.intSecX(0));  // all at 12 o'clock
  EXPECT_FLOAT_EQ(f.lintmins.Y2, f.intMinY(0));
  EXPECT_FLOAT_EQ(f.linthours.Y2, f.intHourY(0));

  // The chaser: at tenth 3 the current mark is green, the two behind it blue, the dial else bare.
  h.Advance(350);
  EXPECT_EQ(TickStart(h, f, 3), kGreen);
  EXPECT_EQ(TickStart(h, f, 2), kBlue);
  EXPECT_EQ(TickStart(h, f, 1), kBlue);
  EXPECT_NE(TickStart(h, f, 4), kGreen);
  EXPECT_NE(TickStart(h, f, 30), kYellow);  // the clock's own marks stay off

  h.Advance(1000);  // the clock goes on meanwhile
  EXPECT_FLOAT_EQ(f.linsecs.X2, f.intSecX(1));

  h.PressAndRelease(f.cmdTimer);
  EXPECT_EQ(f.cmdTimer.Caption.get(), "RESET");
  const std::string frozen = f.lblTimer.Caption;
  EXPECT_EQ(frozen, "0:0:1.3");
  h.Advance(2000);
  EXPECT_EQ(f.lblTimer.Caption.get(), frozen);
  EXPECT_TRUE(f.shpCircle4.Visible);
  EXPECT_NE(TickStart(h, f, 30), kYellow);

  // The frozen reading's hands follow the face to a new size.
  const float old_centre = f.intCentreX;
  h.ResizeWindow(5000, 5000);
  ASSERT_NE(f.intCentreX, old_centre);
  for (form::Line* hand : {&f.lintsecs, &f.lintmins, &f.linthours}) {
    EXPECT_FLOAT_EQ(hand->X1, f.intCentreX);
    EXPECT_FLOAT_EQ(hand->Y1, f.intCentreY);
  }
  EXPECT_FLOAT_EQ(f.lintsecs.X2, f.intSecX(1));
  EXPECT_FLOAT_EQ(f.lintsecs.Y2, f.intSecY(1));
  EXPECT_FLOAT_EQ(f.linthours.Y2, f.intHourY(0));

  h.PressAndRelease(f.cmdTimer);
  EXPECT_EQ(f.cmdTimer.Caption.get(), "START");
  EXPECT_EQ(f.lblTimer.Caption.get(), " ");
  EXPECT_FALSE(f.blnTimerRunning);
  EXPECT_FALSE(f.shpCircle4.Visible);
  for (form::Line* hand : {&f.lintsecs, &f.lintmins, &f.linthours}) EXPECT_FALSE(hand->Visible);
  h.Advance(25);
  EXPECT_EQ(TickStart(h, f, 30), kYellow);

  h.PressAndRelease(f.cmdTimer);  // a new run starts again from zero
  h.Advance(10);
  EXPECT_EQ(f.lblTimer.Caption.get(), "0:0:0.0");
}

TEST_F(ClockTest, ReadingsToATenthWithTheHourHandInWholeHours) {
  frmClock& f = StartAt(10, 0, 0);
  h.SetTickCount(5000000);
  h.PressAndRelease(f.cmdTimer);
  struct {
    double elapsed_ms;
    const char* reading;
    int hour_position;
  } cases[] = {{950, "0:0:0.9", 0},     {1000, "0:0:1.0", 0},    {61200, "0:1:1.2", 0},
               {3600000, "1:0:0.0", 5}, {3725300, "1:2:5.3", 5}, {13 * 3600000.0, "13:0:0.0", 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reading);
    // Jump the tick count so that the next 10 ms tick of the stop-watch sees exactly this much.
    h.SetTickCount(uint32_t(5000000 + c.elapsed_ms - 10));
    h.Advance(10);
    EXPECT_EQ(f.lblTimer.Caption.get(), c.reading);
    EXPECT_FLOAT_EQ(f.linthours.X2, f.intHourX(c.hour_position));
    EXPECT_FLOAT_EQ(f.linthours.Y2, f.intHourY(c.hour_position));
  }
  EXPECT_FLOAT_EQ(f.lintmins.X2, f.intMinX(0));
}

TEST(Stopwatch, RunsOnThroughEitherWrapOfTheTickCount) {
  for (uint32_t start : {uint32_t(0x7FFFFFFFu - 500), uint32_t(0xFFFFFFFFu - 500)}) {
    SCOPED_TRACE(start);
    form::testing::Harness h(PROGRAM_FILES);
    frmClock& f = h.Start<frmClock>();
    h.SetTickCount(start);
    h.PressAndRelease(f.cmdTimer);
    h.Advance(1200);
    EXPECT_EQ(f.lblTimer.Caption.get(), "0:0:1.2");
  }
}

TEST_F(ClockTest, StopsItselfAtTheLongestReadingItCanHold) {
  frmClock& f = StartAt(10, 0, 0);
  h.SetTickCount(1000);
  h.PressAndRelease(f.cmdTimer);
  h.SetTickCount(uint32_t(1000 + 32768.0 * 60000 + 4000));  // past 32767 minutes
  h.Advance(10);
  EXPECT_EQ(f.lblTimer.Caption.get(), "546:7:59.9");
  EXPECT_EQ(f.cmdTimer.Caption.get(), "RESET");
  EXPECT_FALSE(f.Timer3.Enabled);
  h.Advance(1000);
  EXPECT_EQ(f.lblTimer.Caption.get(), "546:7:59.9");
  h.PressAndRelease(f.cmdTimer);
  EXPECT_EQ(f.cmdTimer.Caption.get(), "START");
}

TEST_F(ClockTest, AnyMouseButtonStepsTheStopwatchButNoKeyDoes) {
  frmClock& f = StartAt(10, 0, 0);
  ASSERT_EQ(f.ActiveControl(), &f.cmdTimer);
  h.PressKey(32);  // Space
  h.PressKey(13);  // Enter
  h.Advance(100);
  EXPECT_EQ(f.cmdTimer.Caption.get(), "START");
  // It steps as the button goes down, not as it comes up.
  h.Press(f.cmdTimer, form::kRightButton);
  EXPECT_EQ(f.cmdTimer.Caption.get(), "STOP");
  h.Release(f.cmdTimer, form::kRightButton);
  EXPECT_EQ(f.cmdTimer.Caption.get(), "STOP");
  h.PressAndRelease(f.cmdTimer, form::kMiddleButton, form::kShiftMask);
  EXPECT_EQ(f.cmdTimer.Caption.get(), "RESET");
  h.PressAndRelease(f.cmdTimer, form::kLeftButton);
  EXPECT_EQ(f.cmdTimer.Caption.get(), "START");
}

}  // namespace

#include <cmath>
#include <cstdlib>

#include "clock_test_support.h"

namespace {

TEST_F(ClockTest, FaceIsFourFifthsOfTheInnerWidthCentredWithTheHubAndRingOnIt) {
  frmClock& f = StartAt(10, 0, 0);
  const float w = f.ScaleWidth, hgt = f.ScaleHeight;
  // The stored inner height of 219 pixels stays; squaring the frame sets the width from it.
  const form::detail::Margins m = h.frame_margins();
  EXPECT_FLOAT_EQ(hgt, 219);
  EXPECT_FLOAT_EQ(w, float(219 + m.top + m.bottom - m.left - m.right));
  EXPECT_LT(hgt, w);  // the caption bar takes from the height of the square frame
  EXPECT_FLOAT_EQ(f.shpCircle1.Left, w / 10);
  EXPECT_FLOAT_EQ(f.shpCircle1.Width, w - 2 * (w / 10));
  EXPECT_FLOAT_EQ(f.shpCircle1.Height, f.shpCircle1.Width);
  EXPECT_NEAR(f.shpCircle1.Top + f.shpCircle1.Height / 2, hgt / 2, 1);
  EXPECT_NEAR(f.shpCircle2.Left + f.shpCircle2.Width / 2, f.intCentreX, 1);
  EXPECT_NEAR(f.shpCircle2.Top + f.shpCircle2.Height / 2, f.intCentreY, 1);
  EXPECT_FLOAT_EQ(f.shpCircle2.Width, 17);  // the hub keeps its stored size
  EXPECT_NEAR(f.shpCircle4.Width, 0.8f * f.shpCircle1.Width, 0.01);
  EXPECT_NEAR(f.shpCircle4.Left + f.shpCircle4.Width / 2, f.intCentreX, 0.01);
}

TEST_F(ClockTest, PositionTablesRunClockwiseFromTwelveAndCloseWithinAPixel) {
  frmClock& f = StartAt(10, 0, 0);
  const int cx = f.intCentreX, cy = f.intCentreY, r = f.intRadius;
  EXPECT_EQ(f.intNumX(60), cx);
  EXPECT_EQ(f.intNumY(60), form::CInt(cy - 0.9 * r));  // straight up, halves to even
  EXPECT_GT(f.intNumX(15), cx);                        // right
  EXPECT_NEAR(f.intNumY(15), cy, 1);
  EXPECT_NEAR(f.intNumX(30), cx, 1);  // bottom
  EXPECT_GT(f.intNumY(30), cy);
  EXPECT_LT(f.intNumX(45), cx);  // left
  EXPECT_NEAR(f.intNumY(45), cy, 1);
  form::Array<form::Integer, 0, 60>* tables[] = {&f.intSecX,    &f.intSecY,    &f.intMinX,     &f.intMinY,
                                                 &f.intHourX,   &f.intHourY,   &f.intNumX,     &f.intNumY,
                                                 &f.intTickInX, &f.intTickInY, &f.intTickOutX, &f.intTickOutY};
  for (auto* t : tables) EXPECT_LE(std::abs((*t)(0) - (*t)(60)), 1);
}

TEST_F(ClockTest, NumeralsSitOnTheirFiveMinutePositions) {
  frmClock& f = StartAt(10, 0, 0);
  struct {
    int numeral, position;
    const char* caption;
  } cases[] = {{12, 60, " 12"}, {3, 15, " 3"}, {6, 30, " 6"}, {9, 45, " 9"}, {1, 5, " 1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.numeral);
    form::Label& l = f.lblNum(c.numeral - 1);
    EXPECT_EQ(l.Caption.get(), c.caption);
    EXPECT_FLOAT_EQ(l.Left, f.intNumX(c.position) - 3 * float(std::string(c.caption).size()));
    EXPECT_FLOAT_EQ(l.Top, f.intNumY(c.position) - 7);
  }
}

TEST_F(ClockTest, SideControlsArePinnedToTheCorners) {
  frmClock& f = StartAt(10, 0, 0);
  h.ResizeWindow(5000, 5000);
  const float w = f.ScaleWidth, hgt = f.ScaleHeight;
  EXPECT_FLOAT_EQ(f.lblOnOff.Left + f.lblOnOff.Width, w);
  EXPECT_FLOAT_EQ(f.chkOnOff.Left + f.chkOnOff.Width, w);
  EXPECT_FLOAT_EQ(f.chkOnOff.Top, f.lblOnOff.Top + f.lblOnOff.Height);
  EXPECT_FLOAT_EQ(f.lblTimer.Top + f.lblTimer.Height, hgt - 5);
  EXPECT_FLOAT_EQ(f.cmdTimer.Top + f.cmdTimer.Height, f.lblTimer.Top);
  EXPECT_FLOAT_EQ(f.Label2.Top + f.Label2.Height, f.cmdTimer.Top);
  EXPECT_FLOAT_EQ(f.chkS.Left + f.chkS.Width, w - 5);
  EXPECT_FLOAT_EQ(f.chkS.Top + f.chkS.Height, hgt - 5);
  EXPECT_FLOAT_EQ(f.chkH.Left + f.chkH.Width + 10, f.chkM.Left);
  EXPECT_FLOAT_EQ(f.lblHMS.Left, f.chkH.Left);
  EXPECT_FLOAT_EQ(f.lblChimes.Left + f.lblChimes.Width, w + 5);
  EXPECT_FLOAT_EQ(f.lblChimes.Top, f.Label2.Top);
  EXPECT_FLOAT_EQ(f.txtAlarmTime.Left, 5);  // stays at its stored place
  EXPECT_FLOAT_EQ(f.txtAlarmTime.Top, 16);
}

}  // namespace

// Shared by the clock's tests: a harness with the clock started at a chosen wall time.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form/testing/harness.h"
#include "frmClock.h"

class ClockTest : public ::testing::Test {
 protected:
  form::testing::Harness h{PROGRAM_FILES};

  // 13 December 2026 is a Sunday.
  frmClock& StartAt(int hour, int minute, int second) {
    h.SetWallClock(2026, 12, 13, hour, minute, second);
    return h.Start<frmClock>();
  }
};

inline bool Armed(const frmClock& f) { return f.lblOnOff.Caption.get() != "ALARM OFF"; }

// Where the dot stands, as the tick-mark position it is centred on.
inline bool DotAt(frmClock& f, int p) {
  return f.shpCircle3.Left == f.intTickOutX(p) - f.shpCircle3.Width / 2 &&
         f.shpCircle3.Top == f.intTickOutY(p) - f.shpCircle3.Height / 2;
}

// The stop-watch: one button steps it START -> STOP -> RESET; while it runs the green ring and
// hands show the elapsed time on the clock's own dial and a chaser runs round the first ten ticks.
#include <cstdint>

#include "frmClock.h"

using form::CInt;
using form::CStr;
using form::Int;

namespace {
// intTMinutes is a 16-bit Integer: 32768 minutes is the first reading that would not fit.
constexpr double kReadingLimitMs = 32768.0 * 60 * 1000;
}  // namespace

void frmClock::cmdTimer_MouseDown(int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/) { Tbutton(); }

void frmClock::Tbutton() {
  const std::string state = cmdTimer.Caption;
  if (state == "STOP") {
    Timer3.Enabled = false;
    Timer6.Enabled = false;
    cmdTimer.Caption = "RESET";
  } else if (state == "START") {
    dblStartTick = double(int32_t(form::GetTickCount()));
    cmdTimer.Caption = "STOP";
    blnTimerRunning = true;
    lintsecs.Visible = true;
    lintmins.Visible = true;
    linthours.Visible = true;
    Timer3.Enabled = true;
    Timer6.Enabled = true;
    shpCircle4.Visible = true;
    // Wipes the tick marks; Timer1 no longer draws them, so the dial stays bare but for the chaser.
    Refresh();
  } else if (state == "RESET") {
    cmdTimer.Caption = "START";
    lblTimer.Caption = " ";
    lintsecs.Visible = false;
    lintmins.Visible = false;
    linthours.Visible = false;
    blnTimerRunning = false;
    intTenths = 0;
    intTMinutes = 0;
    sngTSeconds = 0;
    intTHours = 0;
    shpCircle4.Visible = false;
  }
}

void frmClock::Timer3_Timer() {
  // The tick count wraps (at 2^31 taken as signed, at 2^32 as it comes); the difference taken in
  // 32 unsigned bits is the true elapsed time across either wrap.
  const uint32_t start = uint32_t(int32_t(dblStartTick));
  double e = double(uint32_t(form::GetTickCount() - start));
  // At the longest reading the minutes can hold, the stop-watch stops itself there.
  const bool blnAtLimit = e >= kReadingLimitMs;
  if (blnAtLimit) e = kReadingLimitMs - 1;

  // Tenths and whole seconds straight from the digits of the milliseconds.
  strElapsed = form::Str(e);
  dblElapsedLen = form::Len(strElapsed);
  if (dblElapsedLen > 4) {
    intTenths = CInt(form::Val(form::Mid(strElapsed, int(dblElapsedLen) - 2, 1)));
    sngTSeconds = float(form::Val(form::LeftOf(strElapsed, int(dblElapsedLen) - 3)));
  }
  if (dblElapsedLen == 4) intTenths = CInt(form::Val(form::Mid(strElapsed, 2, 1)));

  intTMinutes = CInt(Int(double(sngTSeconds) / 60));
  intTHours = CInt(Int(double(sngTSeconds) / 3600));
  sngTSec = sngTSeconds;
  if (sngTSec > 59) sngTSec = float(sngTSec - 60 * Int(double(sngTSeconds) / 60));
  intTMin = intTMinutes;
  if (intTMin >= 60) intTMin = CInt(intTMin - 60 * Int(intTMinutes / 60.0));
  intTHr = intTHours;
  if (intTHr >= 12) intTHr = CInt(intTHr - 12 * Int(intTHours / 12.0));

  // Total hours, not the dial's.
  lblTimer.Caption = CStr(intTHours) + ":" + CStr(intTMin) + ":" + CStr(sngTSec) + "." + CStr(intTenths);
  PointStopwatchHands();

  if (blnAtLimit) Tbutton();  // as a press of STOP: the reading stays
}

// Also called on a resize, so that a stopped reading's hands stay on the new face.
void frmClock::PointStopwatchHands() {
  lintsecs.X1 = intCentreX;
  lintmins.X1 = intCentreX;
  linthours.X1 = intCentreX;
  lintsecs.Y1 = intCentreY;
  lintmins.Y1 = intCentreY;
  linthours.Y1 = intCentreY;
  const int16_t s = CInt(sngTSec);
  lintsecs.X2 = intSecX(s);
  lintsecs.Y2 = intSecY(s);
  lintmins.X2 = intMinX(intTMin);
  lintmins.Y2 = intMinY(intTMin);
  // A whole hour's step at each hour, no minute fraction.
  linthours.X2 = intHourX(intTHr * 5);
  linthours.Y2 = intHourY(intTHr * 5);
}

void frmClock::Timer6_Timer() {
  const int16_t i = intTenths;
  intTenthBack1 = i - 1 < 0 ? i - 1 + 10 : i - 1;
  intTenthBack2 = i - 2 < 0 ? i - 2 + 10 : i - 2;
  DrawTickMark(i, kGreen);
  DrawTickMark(intTenthBack1, kBlue);
  DrawTickMark(intTenthBack2, kBlue);
}

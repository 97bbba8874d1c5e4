// The caption, the clock's three hands and the sixty tick marks, every 25 ms; the day name.
#include <cctype>

#include "frmClock.h"

using form::CInt;

bool IsClockText(const std::string& strTime) {
  if (strTime.size() != 8 || strTime[2] != ':' || strTime[5] != ':') return false;
  for (int i : {0, 1, 3, 4, 6, 7})
    if (!std::isdigit(static_cast<unsigned char>(strTime[size_t(i)]))) return false;
  return ClockField(strTime, 1) <= 23 && ClockField(strTime, 4) <= 59 && ClockField(strTime, 7) <= 60;
}

int ClockField(const std::string& strTime, int start) {
  // Two ASCII digits, as IsClockText has seen them: read straight, 40 times a second.
  const size_t i = size_t(start - 1);
  return (strTime[i] - '0') * 10 + (strTime[i + 1] - '0');
}

void frmClock::Timer1_Timer() {
  // One reading of the clock for the whole tick, so the caption's time and date and the three
  // hands always agree, even across the turn of a minute, an hour or a day.
  const form::WallTime now = form::ReadClock();
  const std::string strTime = form::TimeText(now);
  Caption = strTime + " " + form::DateText(now) + " " + strToday;

  // A time text in any other form gives no numbers to trust: the hands stay where they were.
  if (IsClockText(strTime)) {
    intHour = ClockField(strTime, 1);
    if (intHour > 11) intHour -= 12;
    intMinute = ClockField(strTime, 4);
    intSecond = ClockField(strTime, 7);

    linsecs.X1 = intCentreX;
    linsecs.Y1 = intCentreY;
    linsecs.X2 = intSecX(intSecond);
    linsecs.Y2 = intSecY(intSecond);

    linmins.X1 = intCentreX;
    linmins.Y1 = intCentreY;
    linmins.X2 = intMinX(intMinute);
    linmins.Y2 = intMinY(intMinute);

    // The hour hand creeps a position about every 12 minutes (halves round to even).
    linhrs.X1 = intCentreX;
    linhrs.Y1 = intCentreY;
    const int16_t p = CInt(intHour * 5 + intMinute / 12.0);
    linhrs.X2 = intHourX(p);
    linhrs.Y2 = intHourY(p);
  }

  // The stop-watch draws its own chaser on a bare dial.
  if (blnTimerRunning) return;

  // Redrawn every tick because nothing keeps drawings across a repaint.
  for (sngLoop = 1; sngLoop <= 60; sngLoop = sngLoop + 1) {
    const int i = int(sngLoop);
    const form::Colour colour = (i % 5 == 0) ? kYellow : kBlue;
    DrawTickMark(i, colour);
  }
}

// The dial's mark at position i, from 0.7 R to 0.8 R; shared with the stop-watch's chaser.
void frmClock::DrawTickMark(int i, form::Colour colour) {
  Line(intTickInX(i), intTickInY(i), intTickOutX(i), intTickOutY(i), colour);
}

void frmClock::SetDayName() { strToday = strDays(form::Weekday()); }

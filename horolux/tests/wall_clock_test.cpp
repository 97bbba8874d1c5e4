// The wall clock stepped under a running clock, as a time server, a user or a resume from sleep
// steps it: by hours, days and years, forward and back. The clock shows the new time at once and
// runs on from it; a chime is due only where the time shown turned to a new hour, minute or second;
// the alarm rings at its time on the new clock; the stop-watch measures time gone by, which the
// step does not change.
#include <QDate>

#include "clock_test_support.h"

namespace {

struct Step {
  const char* name;
  int year, month, day, hour, minute, second;
  const char* heard;  // the chime that sounds at the step, if any: the newest field it turned
};
void PrintTo(const Step& s, std::ostream* os) { *os << s.name; }

// From Sunday 13 December 2026, 14:05:11.5, with all three chimes ticked.
const Step kSteps[] = {
    {"FiveHoursOn", 2026, 12, 13, 19, 5, 11, "HChime.wav"},
    {"ThreeHoursBack", 2026, 12, 13, 11, 5, 11, "HChime.wav"},
    {"NinetyMinutesBack", 2026, 12, 13, 12, 35, 11, "HChime.wav"},  // 12 o'clock: hour 0 on the dial
    {"TenMinutesOn", 2026, 12, 13, 14, 15, 11, "MChime.wav"},
    {"TwelveHoursOn", 2026, 12, 14, 2, 5, 11, nullptr},  // the same place on the dial
    {"ThreeDaysOn", 2026, 12, 16, 14, 5, 11, nullptr},
    {"ADayBack", 2026, 12, 12, 14, 5, 11, nullptr},
    {"SevenYearsOn", 2033, 12, 13, 14, 5, 11, nullptr},
    {"ThirtyYearsBack", 1996, 12, 13, 14, 5, 11, nullptr},
    {"ToTheEndOfALeapDay", 2028, 2, 29, 23, 59, 58, "HChime.wav"},
};

class WallClockStep : public ClockTest, public ::testing::WithParamInterface<Step> {
 protected:
  // The chimes since `from` ms, one for each moment any started: the last started then, the one
  // heard (each start cuts off the one before).
  std::vector<std::string> HeardSince(double from) const {
    std::vector<std::string> heard;
    double last = -1;
    for (const auto& s : h.sounds()) {
      if (s.at < from) continue;
      if (s.at == last)
        heard.back() = s.file;
      else
        heard.push_back(s.file);
      last = s.at;
    }
    return heard;
  }
};

TEST_P(WallClockStep, ShowsTheNewTimeChimesOnlyWhatTurnedAndKeepsTheStopwatchReading) {
  const Step& step = GetParam();
  frmClock& f = StartAt(14, 5, 9);
  h.Advance(500);
  for (form::CheckBox* box : {&f.chkS, &f.chkM, &f.chkH}) h.Click(*box);
  h.PressAndRelease(f.cmdTimer);  // START at 14:05:09.5
  h.Advance(2000);                // 14:05:11.5
  const double stepped_at = h.Now();
  h.SetWallClock(step.year, step.month, step.day, step.hour, step.minute, step.second, 500);

  h.Advance(100);  // the day name comes with the tick after the one that finds the new day
  static const char* const kDays[] = {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"};
  const std::string day = kDays[QDate(step.year, step.month, step.day).dayOfWeek() - 1];
  char time[16];
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", step.hour, step.minute, step.second);
  EXPECT_EQ(f.Caption.get(), std::string(time) + " " + form::DateText() + " " + day);
  EXPECT_FLOAT_EQ(f.linsecs.X2, f.intSecX(step.second));
  EXPECT_FLOAT_EQ(f.linmins.X2, f.intMinX(step.minute));
  const auto at_step = HeardSince(stepped_at);
  EXPECT_EQ(at_step, step.heard ? std::vector<std::string>{step.heard} : std::vector<std::string>{});

  // From there on, one chime a second, as before the step: none piles up, none goes missing.
  const double after = h.Now();
  h.Advance(3000);
  EXPECT_EQ(HeardSince(after).size(), 3u);
  // Started 2 s before the step, read 3.1 s after it: time gone by, not the wall clock's difference.
  EXPECT_EQ(f.lblTimer.Caption.get(), "0:0:5.1");
}

TEST_P(WallClockStep, RingsTheAlarmAtItsTimeOnTheNewClock) {
  const Step& step = GetParam();
  frmClock& f = StartAt(14, 5, 9);
  h.Advance(500);
  h.SetWallClock(step.year, step.month, step.day, step.hour, step.minute, step.second, 500);
  h.Advance(100);
  // Armed for the minute after the one the step lands in.
  const int minute = (step.hour * 60 + step.minute + 1) % (24 * 60);
  char alarm[8];
  std::snprintf(alarm, sizeof alarm, "%02d.%02d", minute / 60, minute % 60);
  h.Paste(f.txtAlarmTime, alarm);
  ASSERT_TRUE(Armed(f)) << alarm;
  const double due = h.Now() + (60 - step.second - 0.6) * 1000;  // hh:mm:00 of that minute
  h.Advance(due - h.Now() - 10);
  EXPECT_EQ(h.SoundsOf("Alarm.wav"), 0) << "rang before " << alarm;
  h.Advance(1000);
  EXPECT_GE(h.SoundsOf("Alarm.wav"), 1) << "did not ring at " << alarm;
  EXPECT_TRUE(f.blnAlarmRinging);
}

INSTANTIATE_TEST_SUITE_P(Horolux, WallClockStep, ::testing::ValuesIn(kSteps),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

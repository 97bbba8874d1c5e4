#include "clock_test_support.h"

namespace {

void ExpectState(frmClock& f, bool armed) {
  EXPECT_EQ(Armed(f), armed);
  EXPECT_EQ(f.chkOnOff.Value.get(), armed ? 1 : 0);
  EXPECT_EQ(f.shpCircle3.Visible.get(), armed);
}

// Started, and one second on, so Timer2 has read the stored "18.00".
class AlarmTest : public ClockTest {
 protected:
  frmClock& StartWithStoredAlarmRead(int hour = 10, int minute = 0, int second = 0) {
    frmClock& f = StartAt(hour, minute, second);
    h.Advance(1000);
    EXPECT_EQ(f.intAlarmHour, 18);
    EXPECT_EQ(f.intAlarmMinute, 0);
    return f;
  }
};

TEST_F(AlarmTest, TypingOverTheStoredTimeArmsOnceTheTextFormsATime) {
  frmClock& f = StartWithStoredAlarmRead();
  struct {
    const char* key;
    bool armed;
    int hour, minute;  // the alarm time as read so far
  } steps[] = {
      {"0", false, 18, 0},  // typed over the selected text: arms and at once disarms again
      {"7", false, 18, 0}, {".", false, 18, 0},
      {"3", true, 7, 0},  // "07.3": the minute part, a point and 3, rounds to 0
      {"0", true, 7, 0},  // valid before this key, so the time is not re-read yet
  };
  bool first = true;
  for (const auto& s : steps) {
    if (first)
      h.Paste(f.txtAlarmTime, s.key);
    else
      h.Type(f.txtAlarmTime, s.key);
    first = false;
    SCOPED_TRACE(f.txtAlarmTime.Text.get());
    ExpectState(f, s.armed);
    EXPECT_EQ(f.intAlarmHour, s.hour);
    EXPECT_EQ(f.intAlarmMinute, s.minute);
  }
  EXPECT_EQ(f.txtAlarmTime.Text.get(), "07.30");
  EXPECT_TRUE(DotAt(f, 35));
  h.Advance(1000);  // Timer2's SetAlarm picks up the final digits
  EXPECT_EQ(f.intAlarmMinute, 30);
  ExpectState(f, true);
  EXPECT_TRUE(DotAt(f, 38));  // 35 + 2.5, to even
}

TEST(Alarm, PastingAnInvalidTimeLeavesTheAlarmDisarmed) {
  for (const char* text : {"24.00", "23.60", "7"}) {
    SCOPED_TRACE(text);
    form::testing::Harness hc(PROGRAM_FILES);
    frmClock& f = hc.Start<frmClock>();
    hc.Advance(1000);
    hc.Paste(f.txtAlarmTime, text);
    ExpectState(f, false);
    hc.Advance(2000);
    ExpectState(f, false);
  }
}

// A text that forms no valid time leaves the alarm off, whatever was armed before: shown as on, it
// would never ring.
TEST_F(AlarmTest, TwentyThreeSixtyTypedKeyByKeyDisarmsAtItsLastKey) {
  frmClock& f = StartWithStoredAlarmRead(23, 59, 40);
  h.Paste(f.txtAlarmTime, "2");
  h.Type(f.txtAlarmTime, "3.");
  ExpectState(f, false);
  h.Type(f.txtAlarmTime, "6");  // "23.6": a point and 6 rounds to 1
  ExpectState(f, true);
  EXPECT_EQ(f.intAlarmHour, 23);
  EXPECT_EQ(f.intAlarmMinute, 1);
  h.Type(f.txtAlarmTime, "0");
  ExpectState(f, false);
  EXPECT_EQ(f.lblOnOff.Caption.get(), "ALARM OFF");
  h.Advance(1000);
  ExpectState(f, false);
  h.Advance(90000);  // through midnight
  EXPECT_EQ(h.SoundsOf("Alarm.wav"), 0);
}

TEST(Alarm, AnInvalidTimePastedOverAnArmedAlarmDisarmsIt) {
  for (const char* text : {"24.00", "23.60", "99"}) {
    SCOPED_TRACE(text);
    form::testing::Harness hc(PROGRAM_FILES);
    hc.SetWallClock(2026, 12, 13, 23, 59, 40);
    frmClock& f = hc.Start<frmClock>();
    hc.Advance(1000);
    hc.Click(f.chkOnOff);
    ExpectState(f, true);
    hc.Paste(f.txtAlarmTime, text);
    ExpectState(f, false);
    hc.Advance(90000);
    ExpectState(f, false);
    for (const auto& sound : hc.sounds()) EXPECT_NE(sound.file, "Alarm.wav");
  }
}

TEST_F(AlarmTest, ASixthCharacterEmptiesTheBoxAndDisarms) {
  frmClock& f = StartWithStoredAlarmRead();
  h.Type(f.txtAlarmTime, "1");
  EXPECT_EQ(f.txtAlarmTime.Text.get(), "");
  ExpectState(f, false);
  h.Advance(2000);  // an empty text keeps the time last read
  EXPECT_EQ(f.intAlarmHour, 18);
  ExpectState(f, false);
}

TEST_F(AlarmTest, ClickingTheBoxArmsAndDisarms) {
  frmClock& f = StartWithStoredAlarmRead();
  h.Click(f.chkOnOff);
  ExpectState(f, true);
  EXPECT_TRUE(DotAt(f, 30));
  h.Click(f.chkOnOff);
  ExpectState(f, false);
}

TEST(Alarm, DotSitsWhereTheHourHandWillPoint) {
  struct {
    const char* text;
    int position;
  } cases[] = {{"18.00", 30}, {"09.30", 48}, {"06.30", 32}};  // 47.5 and 32.5 round to even
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    form::testing::Harness hc(PROGRAM_FILES);
    frmClock& f = hc.Start<frmClock>();
    hc.Advance(1000);
    if (f.txtAlarmTime.Text.get() != c.text) hc.Paste(f.txtAlarmTime, c.text);
    if (!Armed(f)) hc.Click(f.chkOnOff);
    EXPECT_TRUE(f.shpCircle3.Visible);
    EXPECT_TRUE(DotAt(f, c.position));
    hc.ResizeWindow(5000, 5000);  // the relayout puts it in the same place on the new face
    EXPECT_TRUE(DotAt(f, c.position));
  }
}

TEST_F(AlarmTest, RingsEverySecondOfItsMinuteEvenWithTheSideControlsHidden) {
  frmClock& f = StartWithStoredAlarmRead(6, 59, 50);
  h.Paste(f.txtAlarmTime, "07.00");
  ExpectState(f, true);
  h.ClickAt(f.intCentreX, f.intCentreY);  // hiding the side controls does not disarm
  ASSERT_FALSE(f.chkOnOff.Visible);
  h.Advance(8000);  // 06:59:59
  EXPECT_EQ(h.SoundsOf("Alarm.wav"), 0);
  h.Advance(1000);  // 07:00:00
  EXPECT_EQ(h.SoundsOf("Alarm.wav"), 1);
  EXPECT_TRUE(f.blnAlarmRinging);
  h.Advance(59000);
  EXPECT_EQ(h.SoundsOf("Alarm.wav"), 60);
  h.Advance(5000);
  EXPECT_EQ(h.SoundsOf("Alarm.wav"), 60);
  EXPECT_FALSE(f.blnAlarmRinging);
  EXPECT_TRUE(Armed(f));  // an armed alarm rings every day
  for (const auto& s : h.sounds()) EXPECT_TRUE(s.async);
}

TEST_F(AlarmTest, DisarmingDuringTheMinuteStopsFurtherStarts) {
  frmClock& f = StartWithStoredAlarmRead(7, 0, 0);
  h.Paste(f.txtAlarmTime, "07.00");
  h.Advance(3000);
  const int rung = h.SoundsOf("Alarm.wav");
  EXPECT_GE(rung, 2);
  h.Click(f.chkOnOff);
  ExpectState(f, false);
  h.Advance(10000);
  EXPECT_EQ(h.SoundsOf("Alarm.wav"), rung);
  EXPECT_FALSE(f.blnAlarmRinging);
}

TEST_F(AlarmTest, ATimeOffTheDialTakesTheDotOffAndNeverRings) {
  frmClock& f = StartWithStoredAlarmRead(1, 0, 0);
  h.Paste(f.txtAlarmTime, "25.00");  // hour 25: position 65, beyond the tables
  ExpectState(f, false);
  h.Advance(1000);
  EXPECT_EQ(f.intAlarmHour, 25);
  h.ResizeWindow(4500, 4500);
  h.Click(f.chkOnOff);  // armed by hand all the same
  EXPECT_TRUE(Armed(f));
  EXPECT_FALSE(f.shpCircle3.Visible);
  h.Advance(65000);
  EXPECT_EQ(h.SoundsOf("Alarm.wav"), 0);
  EXPECT_FALSE(f.shpCircle3.Visible);

  // Typing while armed for an invalid time disarms; the new time is read within a second and the
  // dot comes back with the next arming.
  h.Paste(f.txtAlarmTime, "01.30");
  ExpectState(f, false);
  h.Advance(1000);
  h.Click(f.chkOnOff);
  ExpectState(f, true);
  EXPECT_TRUE(DotAt(f, 8));  // 5 + 2.5, to even
}

}  // namespace

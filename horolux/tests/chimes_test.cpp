#include "clock_test_support.h"

namespace {

using Files = std::vector<std::string>;

TEST_F(ClockTest, AllThreeChimesInSecondMinuteHourOrderTheLaterCuttingOffTheEarlier) {
  frmClock& f = StartAt(10, 58, 58);
  h.Advance(10);
  h.Click(f.chkS);
  h.Click(f.chkM);
  h.Click(f.chkH);
  h.Advance(100);  // ticking a box chimes at once: nothing chimed yet
  EXPECT_EQ(h.SoundFiles(), (Files{"SChime.wav", "MChime.wav", "HChime.wav"}));

  h.ClearSounds();
  h.Advance(1000);  // 10:58:59
  EXPECT_EQ(h.SoundFiles(), (Files{"SChime.wav"}));

  h.ClearSounds();
  h.Advance(1000);  // 10:59:00: the minute chime is the one heard
  ASSERT_EQ(h.SoundFiles(), (Files{"SChime.wav", "MChime.wav"}));
  EXPECT_GE(h.sounds()[0].cut_at, 0);

  h.Advance(59000);
  h.ClearSounds();
  h.Advance(1000);  // 11:00:00: the hour chime, once, not the hour's count
  ASSERT_EQ(h.SoundFiles(), (Files{"SChime.wav", "MChime.wav", "HChime.wav"}));
  EXPECT_GE(h.sounds()[0].cut_at, 0);
  EXPECT_GE(h.sounds()[1].cut_at, 0);
  for (const auto& s : h.sounds()) EXPECT_TRUE(s.async);
}

TEST_F(ClockTest, HourChimeSoundsAtNoonAndEachChimeFollowsOnlyWhileTicked) {
  frmClock& f = StartAt(11, 59, 59);
  h.Advance(10);
  h.Click(f.chkH);  // hour 11 differs from the 0 last chimed
  h.Advance(100);
  EXPECT_EQ(h.SoundFiles(), (Files{"HChime.wav"}));
  h.ClearSounds();
  h.Advance(1000);  // 12:00:00, hour 0 on the dial
  EXPECT_EQ(h.SoundFiles(), (Files{"HChime.wav"}));
  EXPECT_EQ(f.intLastHour, 0);

  h.Click(f.chkH);  // unticked: the last hour chimed stays behind
  h.ClearSounds();
  h.Advance(1000);
  EXPECT_TRUE(h.sounds().empty());
}

TEST_F(ClockTest, MinuteBoxTickedInMinuteZeroWaitsForMinuteOne) {
  frmClock& f = StartAt(9, 0, 30);
  h.Click(f.chkM);
  h.Advance(29000);
  EXPECT_EQ(h.SoundsOf("MChime.wav"), 0);
  h.Advance(2000);  // 09:01
  EXPECT_EQ(h.SoundsOf("MChime.wav"), 1);
}

TEST_F(ClockTest, RingingAlarmSilencesTheChimesUntilItsMinuteIsOver) {
  frmClock& f = StartAt(6, 59, 58);
  h.Advance(1000);
  h.Paste(f.txtAlarmTime, "07.00");
  h.Click(f.chkS);
  h.Click(f.chkM);
  h.Advance(1100);  // 07:00:00 and a little
  ASSERT_TRUE(f.blnAlarmRinging);
  h.ClearSounds();
  h.Advance(59800);  // to 07:00:59.9
  EXPECT_EQ(h.SoundsOf("SChime.wav") + h.SoundsOf("MChime.wav"), 0);
  EXPECT_EQ(h.SoundsOf("Alarm.wav"), 59);
  h.Advance(200);  // 07:01:00: the chimes catch up
  EXPECT_FALSE(f.blnAlarmRinging);
  EXPECT_EQ(h.SoundsOf("MChime.wav"), 1);
}

}  // namespace

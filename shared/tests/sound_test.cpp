// Wave sound: the newest wins, a synchronous call holds, an unplayable file gives false.
#include "form/detail/sound.h"

#include <gtest/gtest.h>

#include "form/system.h"
#include "test_form.h"
#include "wav.h"

namespace {

struct Sound : ::testing::Test {
  form::testing::Harness h;
  form_test::TestForm& f = h.Start<form_test::TestForm>();
  std::string a = h.program_folder() + "/a.wav", b = h.program_folder() + "/b.wav";
  void SetUp() override {
    art::WriteWav(a, art::Tone(440, 440, 0.5));   // 500 ms
    art::WriteWav(b, art::Tone(660, 660, 0.25));  // 250 ms
  }
};

TEST_F(Sound, TheNewestSoundCutsOffTheOneStillPlaying) {
  EXPECT_TRUE(form::PlayWaveFile(a, true));
  h.Advance(100);
  EXPECT_TRUE(form::PlayWaveFile(b, true));
  ASSERT_EQ(h.sounds().size(), 2u);
  EXPECT_EQ(h.sounds()[0].cut_at, 100);
  EXPECT_NEAR(h.sounds()[0].duration, 500, 1);
  EXPECT_EQ(h.sounds()[1].cut_at, -1);
  EXPECT_TRUE(h.sounds()[1].async);
}

TEST_F(Sound, ASynchronousCallHoldsTheProgramUntilTheSoundEnds) {
  form::Timer t(f, "t");
  int ticks = 0;
  t.Interval = 50;
  t.on_timer = [&] { ++ticks; };
  f.on_click = [&] { form::PlayWaveFile(a, false); };
  h.ClickAt(1, 1);
  EXPECT_NEAR(h.Now(), 500, 1);
  EXPECT_EQ(ticks, 0);
  h.Advance(1);
  EXPECT_EQ(ticks, 1) << "one overdue tick, the rest are lost";
}

TEST_F(Sound, AMissingOrUnplayableFileGivesFalseAndSilence) {
  const std::string junk = h.program_folder() + "/junk.wav";
  FILE* fp = fopen(junk.c_str(), "w");
  fputs("RIFF....WAVEjunk", fp);
  fclose(fp);
  EXPECT_FALSE(form::PlayWaveFile(h.program_folder() + "/none.wav", true));
  EXPECT_FALSE(form::PlayWaveFile(junk, false));
  EXPECT_EQ(h.Now(), 0) << "nothing to wait for";
  h.SetWaveDevices(0);
  EXPECT_FALSE(form::CanPlayWaves());
  EXPECT_FALSE(form::PlayWaveFile(a, true));
  for (const auto& s : h.sounds()) EXPECT_FALSE(s.played) << s.file;
}

TEST(SdlSound, PlaysOneSoundAtATimeOnTheRealBackend) {
  form::testing::Harness h;
  const std::string a = h.program_folder() + "/a.wav", b = h.program_folder() + "/b.wav";
  art::WriteWav(a, art::Tone(440, 440, 2.0));
  art::WriteWav(b, art::Tone(660, 660, 2.0));
  form::detail::SdlSound sdl;  // SDL's dummy driver under CTest
  EXPECT_FALSE(sdl.Play(h.program_folder() + "/none.wav", true));
  if (sdl.DeviceCount() == 0) GTEST_SKIP() << "no audio driver at all here";
  ASSERT_TRUE(sdl.Play(a, true));
  EXPECT_EQ(sdl.now_playing(), a);
  ASSERT_TRUE(sdl.Play(b, true));
  EXPECT_EQ(sdl.now_playing(), b);
  sdl.Stop();
  EXPECT_EQ(sdl.now_playing(), "");
}

}  // namespace

// Wave sound: the newest wins, a synchronous call holds, an unplayable file gives false.
#include "form/detail/sound.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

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

// A wave file written byte by byte, so that its header can say anything.
struct RawWave {
  int format{1}, channels{1};
  uint32_t rate{22050};
  int bits{16};
  uint32_t data_size{0};    // what the data chunk's header claims
  std::string data;         // what follows it
  uint32_t fmt_size{16};    // the format chunk's claimed size
  uint32_t byte_rate{~0u};  // ~0: worked out from the rest
  std::string Bytes() const {
    std::string b;
    auto u32 = [&](uint32_t v) {
      for (int i = 0; i < 4; ++i) b += char((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [&](unsigned v) { b += char(v & 0xFF), b += char((v >> 8) & 0xFF); };
    const unsigned align = unsigned(channels * ((bits + 7) / 8));
    b += "RIFF";
    u32(uint32_t(36 + data.size()));
    b += "WAVEfmt ";
    u32(fmt_size);
    u16(unsigned(format));
    u16(unsigned(channels));
    u32(rate);
    u32(byte_rate != ~0u ? byte_rate : uint32_t(rate * align));
    u16(align);
    u16(unsigned(bits));
    b += "data";
    u32(data_size);
    return b + data;
  }
};

std::string Noise(size_t n) {
  std::string s(n, '\0');
  uint32_t x = 12345;
  for (char& c : s) c = char((x = x * 1103515245u + 12345u) >> 16);
  return s;
}

RawWave Pcm(uint32_t rate, int bits, std::string data, int channels = 1) {
  RawWave w;
  w.rate = rate;
  w.bits = bits;
  w.channels = channels;
  w.data_size = uint32_t(data.size());
  w.data = std::move(data);
  return w;
}

// Whatever its header says, a wave file plays for the length it holds (at most three minutes) or
// is silence and false; both the real backend and the harness's reading of the header agree.
TEST(DamagedWaves, PlayForWhatTheyHoldOrAreSilenceAndFalse) {
  struct Case {
    const char* what;
    std::string bytes;
    double ms;  // the length that plays; 0: refused
  };
  RawWave claims_more = Pcm(22050, 16, Noise(4410));
  claims_more.data_size = 1u << 30;
  RawWave header_claims = Pcm(22050, 16, "");
  header_claims.data_size = 1u << 20;
  RawWave huge_fmt = Pcm(22050, 16, Noise(100));
  huge_fmt.fmt_size = 0xFFFFFFF0u;
  RawWave no_byte_rate = Pcm(22050, 16, Noise(4410));
  no_byte_rate.byte_rate = 0;
  RawWave no_channels = Pcm(22050, 16, Noise(100), 0);
  RawWave adpcm_junk = Pcm(22050, 4, Noise(4096));
  adpcm_junk.format = 2;
  const Case cases[] = {
      {"a 4 KB sound at 1 Hz", Pcm(1, 8, Noise(4096)).Bytes(), 0},
      {"a 64 KB sound at 1 Hz", Pcm(1, 8, Noise(65536)).Bytes(), 0},
      {"a rate of 999 Hz", Pcm(999, 8, Noise(4096)).Bytes(), 0},
      {"a rate beyond 2^31", Pcm(0xFFFFFFF0u, 16, Noise(4096)).Bytes(), 0},
      {"a rate of 2^31 - 1", Pcm(0x7FFFFFFFu, 16, Noise(4096)).Bytes(), 0},
      {"the header alone", Pcm(22050, 16, "").Bytes(), 0},
      {"a header that claims a megabyte and holds nothing", header_claims.Bytes(), 0},
      {"a format chunk that claims 4 GB", huge_fmt.Bytes(), 0},
      {"no channels", no_channels.Bytes(), 0},
      {"cut inside the format chunk", Pcm(22050, 16, "").Bytes().substr(0, 30), 0},
      {"64 KB of nonsense", Noise(65536), 0},
      {"RIFF and nonsense", "RIFF\x10\x00\x00\x00WAVE" + Noise(4096), 0},
      {"ADPCM with nonsense blocks", adpcm_junk.Bytes(), -1},
      {"a data chunk cut short", claims_more.Bytes(), 100},
      {"an odd number of bytes of 16-bit sound", Pcm(22050, 16, Noise(4411)).Bytes(), 100},
      {"a byte rate of zero", no_byte_rate.Bytes(), 100},
      {"8-bit stereo at 8 kHz", Pcm(8000, 8, Noise(1600), 2).Bytes(), 100},
      {"32-bit float at 96 kHz",
       [] {
         RawWave w = Pcm(96000, 32, std::string(9600 * 4, '\0'));
         w.format = 3;
         return w.Bytes();
       }(),
       100},
      {"ten minutes at 8 kHz", Pcm(8000, 8, std::string(8000 * 600, '\x80')).Bytes(), 180000},
  };
  form::testing::Harness h;
  form::detail::SdlSound sdl;  // SDL's dummy driver under CTest
  const bool device = sdl.DeviceCount() > 0;
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = h.program_folder() + "/w" + std::to_string(k++) + ".wav";
    std::ofstream(path, std::ios::binary).write(c.bytes.data(), std::streamsize(c.bytes.size()));
    form::detail::WaveInfo info;
    const bool readable = form::detail::ReadWaveInfo(path, info);
    if (c.ms >= 0) {
      EXPECT_EQ(readable, c.ms > 0);
      if (readable) {
        EXPECT_NEAR(info.duration_ms, c.ms, 1);
      }
    }
    if (!device) continue;
    const double before = h.Now();
    const bool played = sdl.Play(path, false);  // a synchronous call holds for the clip's length
    if (c.ms >= 0) {
      EXPECT_EQ(played, c.ms > 0);
      EXPECT_NEAR(h.Now() - before, c.ms, 1);
    }
  }
}

TEST(DamagedWaves, AFolderOrAFifoIsNoSoundAndDoesNotBlock) {
  form::testing::Harness h;
  const std::string folder = h.program_folder() + "/folder.wav", fifo = h.program_folder() + "/fifo.wav";
  std::filesystem::create_directory(folder);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  form::detail::SdlSound sdl;
  for (const std::string& path : {folder, fifo}) {
    SCOPED_TRACE(path);
    form::detail::WaveInfo info;
    EXPECT_FALSE(form::detail::ReadWaveInfo(path, info));
    EXPECT_FALSE(sdl.Play(path, true));
    EXPECT_FALSE(form::PlayWaveFile(path, true));
  }
}

TEST(SdlSound, TheBellSoundsBesideAWaveWithoutCuttingItOff) {
  form::testing::Harness h;
  const std::string a = h.program_folder() + "/a.wav";
  art::WriteWav(a, art::Tone(440, 440, 5.0));
  form::detail::SdlSound sdl;
  if (sdl.DeviceCount() == 0) GTEST_SKIP() << "no audio driver at all here";
  ASSERT_TRUE(sdl.Play(a, true));
  sdl.Beep();
  EXPECT_TRUE(sdl.beeping());
  EXPECT_EQ(sdl.now_playing(), a);
}

TEST(SdlSound, WithoutAnAudioDeviceTheBellAndWavesAreSilent) {
  form::testing::Harness h;
  const std::string a = h.program_folder() + "/a.wav";
  art::WriteWav(a, art::Tone(440, 440, 0.5));
  const char* was = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = was ? was : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    form::detail::SdlSound sdl;
    EXPECT_EQ(sdl.DeviceCount(), 0);
    sdl.Beep();
    EXPECT_FALSE(sdl.beeping());
    EXPECT_FALSE(sdl.Play(a, false));
    EXPECT_EQ(h.Now(), 0);
  }
  if (was)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace

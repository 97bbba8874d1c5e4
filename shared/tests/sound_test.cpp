// Wave sound: the newest wins, a synchronous call holds, an unplayable file gives false; the real
// backend holds a device only while it sounds, finds a lost one again, and keeps sounds small.
#include "form/detail/sound.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>
#include <vector>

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
  unsigned align{0};        // 0: worked out from the rest
  std::string fmt_extra;    // after the first 16 bytes of the format chunk
  std::string Bytes() const {
    std::string b;
    auto u32 = [&](uint32_t v) {
      for (int i = 0; i < 4; ++i) b += char((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [&](unsigned v) { b += char(v & 0xFF), b += char((v >> 8) & 0xFF); };
    const unsigned block = align ? align : unsigned(channels * ((bits + 7) / 8));
    b += "RIFF";
    u32(uint32_t(36 + data.size()));
    b += "WAVEfmt ";
    u32(fmt_size);
    u16(unsigned(format));
    u16(unsigned(channels));
    u32(rate);
    u32(byte_rate != ~0u ? byte_rate : uint32_t(rate * block));
    u16(block);
    u16(unsigned(bits));
    b += fmt_extra;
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
  // IMA ADPCM in blocks of 256 bytes, 505 samples each: ten minutes of blocks of quiet.
  RawWave ima = Pcm(22050, 4, std::string(size_t(600 * 22050 / 505 + 1) * 256, '\0'));
  ima.format = 0x11;
  ima.align = 256;
  ima.byte_rate = 22050 * 256 / 505;
  ima.fmt_extra = std::string("\x02\x00\xF9\x01", 4);  // two more bytes: 505 samples a block
  ima.fmt_size = 20;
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
      {"ten minutes of IMA ADPCM", ima.Bytes(), 180000},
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

TEST(DamagedWaves, AHugeDataChunkIsReadNoFurtherThanThreeMinutesOfIt) {
  form::testing::Harness h;
  const std::string path = h.program_folder() + "/huge.wav";
  RawWave w = Pcm(8000, 16, "");
  w.data_size = 0xFFFFFF00u;  // claims 4 GB
  const std::string head = w.Bytes();
  std::ofstream(path, std::ios::binary).write(head.data(), std::streamsize(head.size()));
  std::filesystem::resize_file(path, uint64_t(1) << 30);  // and holds 1 GB of silence, in a hole
  form::detail::WaveInfo info;
  ASSERT_TRUE(form::detail::ReadWaveInfo(path, info));
  EXPECT_NEAR(info.duration_ms, 180000, 1);
  form::detail::SdlSound sdl;
  if (sdl.DeviceCount() == 0) GTEST_SKIP() << "no audio driver at all here";
  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  const double t0 = h.Now();
  ASSERT_TRUE(sdl.Play(path, false));
  getrusage(RUSAGE_SELF, &after);
  EXPECT_NEAR(h.Now() - t0, 180000, 1);
  EXPECT_EQ(sdl.bytes_kept(), 180u * 8000 * 2);
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "KB more at the peak";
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
  form::testing::VariableSetTo driver("SDL_AUDIODRIVER", "no-such-driver");
  form::detail::SdlSound sdl;
  EXPECT_EQ(sdl.DeviceCount(), 0);
  sdl.Beep();
  EXPECT_FALSE(sdl.beeping());
  EXPECT_FALSE(sdl.Play(a, false));
  EXPECT_EQ(h.Now(), 0);
}

// --- the device's life ----------------------------------------------------------------------------

// Waits for what another thread (SDL's) does, looking again every few milliseconds.
bool Eventually(const std::function<bool()>& done) {
  for (int i = 0; i < 2000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

// The threads SDL's audio runs in this process (a device's, a driver's hot-plug watch).
int SdlThreads() {
  int n = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    if (std::getline(comm, name) && name.rfind("SDL", 0) == 0) ++n;
  }
  return n;
}

// SDL's library is mapped into this process.
bool SdlMapped() {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (line.find("/libSDL2") != std::string::npos) return true;
  return false;
}

TEST(SdlSound, SilentItHoldsNoDeviceAndNoThreadAndTheNextSoundOpensOne) {
  form::testing::Harness h;
  const std::string a = h.program_folder() + "/a.wav", b = h.program_folder() + "/b.wav";
  art::WriteWav(a, art::Tone(440, 440, 5.0));
  art::WriteWav(b, art::Tone(660, 660, 5.0));
  form::detail::SdlSound sdl;  // SDL's dummy driver under CTest
  EXPECT_FALSE(SdlMapped()) << "SDL is loaded when it is first needed";
  EXPECT_EQ(sdl.DeviceCount(), 1) << "the dummy driver lists its one device";
  EXPECT_FALSE(sdl.device_open()) << "counting the devices opens none";
  EXPECT_EQ(SdlThreads(), 0);
  ASSERT_TRUE(sdl.Play(a, true));
  EXPECT_TRUE(sdl.device_open());
  EXPECT_TRUE(SdlMapped());
  EXPECT_TRUE(Eventually([] { return SdlThreads() == 1; })) << "the device's thread names itself";
  EXPECT_FALSE(sdl.CloseIfSilent()) << "a sound is playing";
  EXPECT_EQ(sdl.now_playing(), a);
  sdl.Stop();
  EXPECT_TRUE(sdl.CloseIfSilent());
  EXPECT_FALSE(sdl.device_open());
  EXPECT_FALSE(SdlMapped()) << "SDL is unloaded with the device";
  EXPECT_TRUE(Eventually([] { return SdlThreads() == 0; })) << "the device's thread ends";
  // Each kind of sound opens a device again.
  ASSERT_TRUE(sdl.Play(b, true));
  EXPECT_EQ(sdl.now_playing(), b);
  EXPECT_TRUE(sdl.device_open());
  sdl.Stop();
  ASSERT_TRUE(sdl.CloseIfSilent());
  sdl.Beep();
  EXPECT_TRUE(sdl.beeping());
  EXPECT_TRUE(sdl.device_open());
}

// The lowest thread-storage key free in the process.
pthread_key_t FreeKey() {
  pthread_key_t k;
  EXPECT_EQ(pthread_key_create(&k, nullptr), 0);
  pthread_key_delete(k);
  return k;
}

int OpenFiles() { return int(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {})); }

// A clock that chimes every quarter loads and unloads SDL a hundred times a day, for weeks.
TEST(SdlSound, LoadedAndUnloadedAgainAndAgainItLeavesNothingBehind) {
  form::testing::Harness h;
  const std::string a = h.program_folder() + "/a.wav";
  art::WriteWav(a, art::Tone(440, 440, 0.5));
  form::detail::SdlSound sdl;
  if (sdl.DeviceCount() == 0) GTEST_SKIP() << "no audio driver at all here";
  ASSERT_TRUE(sdl.CloseIfSilent());
  ASSERT_FALSE(sdl.device_open());  // once the closing has finished
  const pthread_key_t key = FreeKey();
  const int files = OpenFiles();
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(sdl.Play(a, true));
    if (i % 5 == 0) sdl.Beep();
    sdl.Stop();
    Eventually([&] { return !sdl.beeping(); });
    ASSERT_TRUE(sdl.CloseIfSilent());
  }
  EXPECT_FALSE(sdl.device_open());
  EXPECT_FALSE(SdlMapped());
  EXPECT_EQ(FreeKey(), key) << "SDL's thread-storage keys are given back (the process has 1024)";
  EXPECT_EQ(OpenFiles(), files);
  ASSERT_TRUE(sdl.Play(a, true)) << "and it still sounds";
}

// A program that sounds as it starts has SDL mapped while the toolkit starts; its first sound
// takes the mapping over, and SDL goes as ever once the program is silent, its key given back.
TEST(SdlSound, MappedEarlyItIsTakenOverByTheFirstSoundAndLetGoWithIt) {
  form::testing::Harness h;
  const std::string a = h.program_folder() + "/a.wav";
  art::WriteWav(a, art::Tone(440, 440, 0.5));
  ASSERT_FALSE(SdlMapped());
  const pthread_key_t key = FreeKey();
  ASSERT_NE(form::detail::load_sound_early, nullptr) << "the sound library offers to map SDL early";
  form::detail::load_sound_early();
  EXPECT_TRUE(Eventually(SdlMapped)) << "mapped without a sound";
  EXPECT_EQ(FreeKey(), key) << "the early mapping makes no key: the first load does, on this thread";
  form::detail::SdlSound sdl;
  ASSERT_TRUE(sdl.Play(a, true));
  sdl.Stop();
  ASSERT_TRUE(sdl.CloseIfSilent());
  EXPECT_FALSE(sdl.device_open());  // once the closing has finished
  EXPECT_FALSE(SdlMapped()) << "nothing of the early mapping holds SDL";
  EXPECT_EQ(FreeKey(), key);
}

// Without SDL (not installed, or too old to have what is used) a program is silent, as without a
// sound card, and says why once.
TEST(SdlSound, WithoutSdlItIsSilentAndSaysWhyOnce) {
  struct Case {
    const char* what;
    const char* library;
    const char* why;
  };
  const Case cases[] = {
      {"no such library", "libSDL2-none.so.0", "libSDL2-none.so.0: cannot open shared object file"},
      {"a library without SDL's functions", "libm.so.6", "libm.so.6 has no SDL_"},
  };
  form::testing::Harness h;
  const std::string a = h.program_folder() + "/a.wav";
  art::WriteWav(a, art::Tone(440, 440, 0.5));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double now = 0;
    ::testing::internal::CaptureStderr();
    {
      form::detail::SdlSound sdl([&] { return now; }, c.library);
      EXPECT_EQ(sdl.DeviceCount(), 0);
      EXPECT_FALSE(sdl.Play(a, false));
      sdl.Beep();
      EXPECT_FALSE(sdl.beeping());
      now = 5000;  // the next try
      EXPECT_FALSE(sdl.Play(a, true));
      EXPECT_FALSE(sdl.device_open());
      EXPECT_TRUE(sdl.CloseIfSilent());
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(std::string("no sound: ") + c.why), std::string::npos) << said;
    EXPECT_EQ(h.Now(), 0) << "nothing to wait for";
  }
}

TEST(SdlSound, KeepsEachSoundAtItsOwnRateAndChannels) {
  struct Case {
    const char* what;
    std::string bytes;
    size_t kept;
  };
  const Case cases[] = {
      {"16-bit mono at 22 kHz, half a second", Pcm(22050, 16, Noise(22050)).Bytes(), 22050},
      {"8-bit stereo at 8 kHz", Pcm(8000, 8, Noise(1600), 2).Bytes(), 1600},
      {"an odd byte of 16-bit sound left over", Pcm(22050, 16, Noise(4411)).Bytes(), 4410},
  };
  form::testing::Harness h;
  form::detail::SdlSound sdl;
  if (sdl.DeviceCount() == 0) GTEST_SKIP() << "no audio driver at all here";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form::detail::SdlSound fresh;
    const std::string path = h.program_folder() + "/kept.wav";
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(c.bytes.data(), std::streamsize(c.bytes.size()));
    ASSERT_TRUE(fresh.Play(path, true));
    EXPECT_EQ(fresh.bytes_kept(), c.kept);
  }
}

// What SDL's disk driver wrote since the device opened: 16-bit samples.
std::vector<int16_t> Written(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::vector<int16_t> s(bytes.size() / 2);
  if (!s.empty()) std::memcpy(s.data(), bytes.data(), s.size() * 2);
  return s;
}

TEST(SdlSound, TheSoundThatOpensTheDevicePlaysAtItsOwnRateAndTheNextAreConvertedAsTheyPlay) {
  form::testing::Harness h;
  const std::string low = h.program_folder() + "/low.wav", high = h.program_folder() + "/high.wav",
                    top = h.program_folder() + "/top.wav", out = h.program_folder() + "/out.raw";
  art::WriteWav(low, art::Tone(441, 441, 0.25, 0.5, 0.001, 0.001), 22050);
  // Half a second at 220.5 Hz of the generator's 22 kHz, stored as 44.1 kHz: the same quarter of a
  // second at 441 Hz.
  art::WriteWav(high, art::Tone(220.5, 220.5, 0.5, 0.5, 0.002, 0.002), 44100);
  const double to96 = 96000.0 / art::kRate;
  art::WriteWav(top, art::Tone(441 / to96, 441 / to96, 0.25 * to96, 0.5, 0.004, 0.004), 96000);
  form::testing::VariableSetTo driver("SDL_AUDIODRIVER", "disk"), file("SDL_DISKAUDIOFILE", out.c_str()),
      pace("SDL_DISKAUDIODELAY", "2");
  form::detail::SdlSound sdl;
  // Each sound plays whole; `after_silence` closes the device first, so that it opens for the
  // sound, at its rate; else the sound comes while the device stays open at the last one's.
  struct Case {
    const char* what;
    std::string path;
    bool after_silence;
    int device_rate;
  };
  const Case cases[] = {
      {"22 kHz opens the device", low, true, 22050},
      {"44.1 kHz on a 22 kHz device", high, false, 22050},
      {"44.1 kHz after a silence opens it at 44.1", high, true, 44100},
      {"22 kHz on a 44.1 kHz device", low, false, 44100},
      {"96 kHz after a silence opens it at 48", top, true, 48000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.after_silence) {
      ASSERT_TRUE(sdl.CloseIfSilent());
      ASSERT_FALSE(sdl.device_open());
    }
    // The device writes silence while it is open: the sound begins after what is there now.
    const size_t from = c.after_silence ? 0 : Written(out).size();
    ASSERT_TRUE(sdl.Play(c.path, true));
    ASSERT_TRUE(Eventually([&] { return sdl.now_playing().empty(); }));
    // The last of it is mixed; the driver writes it with the next buffer.
    const auto mixed = std::filesystem::file_size(out);
    ASSERT_TRUE(Eventually([&] { return std::filesystem::file_size(out) > mixed + 2 * 4096; }));
    const std::vector<int16_t> s = Written(out);
    size_t first = s.size(), last = 0, crossings = 0;
    int peak = 0;
    for (size_t i = from; i < s.size(); ++i) {  // one channel: a mono sound opened it mono
      if (std::abs(s[i]) > 300) first = std::min(first, i), last = i;
      peak = std::max(peak, std::abs(int(s[i])));
      if (i > from && (s[i - 1] < 0) != (s[i] < 0)) ++crossings;
    }
    ASSERT_LT(first, last);
    EXPECT_NEAR(double(last - first), 0.25 * c.device_rate, 0.25 * c.device_rate * 0.02) << "a quarter of a second";
    EXPECT_NEAR(crossings, 2 * 441 * 0.25, 4) << "441 Hz still";
    EXPECT_NEAR(peak, 0.5 * 32767, 0.05 * 32767);
  }
  EXPECT_TRUE(sdl.CloseIfSilent());
}

TEST(SdlSound, ALostDeviceIsLetGoAndANewOneOpensAtTheNextSound) {
  form::testing::Harness h;
  const std::string a = h.program_folder() + "/a.wav", out = h.program_folder() + "/out.raw";
  art::WriteWav(a, art::Tone(440, 440, 5.0));
  // Writing to a full disk, the disk driver loses its device as a sound server going away does.
  form::testing::VariableSetTo driver("SDL_AUDIODRIVER", "disk"), file("SDL_DISKAUDIOFILE", "/dev/full"),
      pace("SDL_DISKAUDIODELAY", "2");
  form::detail::SdlSound sdl;
  ASSERT_TRUE(sdl.Play(a, true));
  ASSERT_TRUE(Eventually([&] { return !sdl.device_open(); })) << "SDL reports the device lost";
  file.Set(out);
  ASSERT_TRUE(sdl.Play(a, true)) << "at once, not after a wait";
  EXPECT_TRUE(sdl.device_open());
  EXPECT_TRUE(Eventually([&] {
    const std::vector<int16_t> s = Written(out);
    return std::any_of(s.begin(), s.end(), [](int16_t v) { return std::abs(v) > 1000; });
  })) << "the new device sounds";
}

TEST(SdlSound, AfterAFailedStartTheNextTryComesEveryFiveSeconds) {
  struct Case {
    const char* what;
    const char* driver;
    const char* file;  // the disk driver's
  };
  const Case cases[] = {
      {"no audio driver", "no-such-driver", nullptr},
      {"a device that cannot open", "disk", "/nonexistent/folder/out.raw"},
  };
  form::testing::Harness h;
  const std::string a = h.program_folder() + "/a.wav", out = h.program_folder() + "/out.raw";
  art::WriteWav(a, art::Tone(440, 440, 0.5));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form::testing::VariableSetTo driver("SDL_AUDIODRIVER", c.driver), file("SDL_DISKAUDIOFILE", c.file);
    double now = 0;
    form::detail::SdlSound sdl([&] { return now; });
    EXPECT_FALSE(sdl.Play(a, true));
    // The sound service is back.
    driver.Set("disk");
    file.Set(out);
    now = 4999;
    EXPECT_FALSE(sdl.Play(a, true)) << "no new try yet";
    now = 5000;
    EXPECT_TRUE(sdl.Play(a, true));
  }
}

}  // namespace

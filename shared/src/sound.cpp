// Wave sound on SDL2 audio, and the stand-ins for the system calls the programs make.
#include "form/detail/sound.h"

#include <SDL.h>

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <vector>

#include "form/detail/runtime.h"
#include "form/services.h"
#include "form/system.h"

namespace form::detail {

namespace {

// Decoded sound is cut after this long: a damaged header cannot make a clip of unbounded size.
constexpr double kMaxSeconds = 180;
// Sample rates outside this range are refused rather than converted: below it nothing audible is
// left, and above it the converter's buffers grow with the ratio.
constexpr int kMinRate = 1000, kMaxRate = 384000;

bool Known(int format) { return format == 1 || format == 2 || format == 3 || format == 0x11 || format == 0xFFFE; }
bool Linear(int format) { return format == 1 || format == 3 || format == 0xFFFE; }

}  // namespace

bool ReadWaveInfo(const std::string& path, WaveInfo& info) {
  // Only a regular file: a FIFO would block the program, a folder cannot be read.
  if (!QFileInfo(QString::fromStdString(path)).isFile()) return false;
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  if (!f) return false;
  const std::streamoff file_size = f.tellg();
  f.seekg(0);
  auto u32 = [&](uint32_t& v) {
    unsigned char b[4];
    if (!f.read(reinterpret_cast<char*>(b), 4)) return false;
    v = b[0] | (b[1] << 8) | (b[2] << 16) | (uint32_t(b[3]) << 24);
    return true;
  };
  char id[4];
  uint32_t size;
  if (!f.read(id, 4) || std::memcmp(id, "RIFF", 4) != 0 || !u32(size) || !f.read(id, 4) ||
      std::memcmp(id, "WAVE", 4) != 0)
    return false;
  bool have_fmt = false;
  uint32_t byte_rate = 0, rate = 0;
  while (f.read(id, 4) && u32(size)) {
    if (std::memcmp(id, "fmt ", 4) == 0) {
      if (size < 16) return false;
      unsigned char b[16];
      if (!f.read(reinterpret_cast<char*>(b), 16)) return false;
      info.format = b[0] | (b[1] << 8);
      info.channels = b[2] | (b[3] << 8);
      rate = b[4] | (b[5] << 8) | (b[6] << 16) | (uint32_t(b[7]) << 24);
      byte_rate = b[8] | (b[9] << 8) | (b[10] << 16) | (uint32_t(b[11]) << 24);
      info.bits = b[14] | (b[15] << 8);
      info.rate = rate <= uint32_t(kMaxRate) ? int(rate) : 0;
      f.seekg(std::streamoff(size - 16 + (size & 1)), std::ios::cur);
      have_fmt = true;
    } else if (std::memcmp(id, "data", 4) == 0) {
      if (!have_fmt || !Known(info.format) || info.channels < 1 || rate < uint32_t(kMinRate) ||
          rate > uint32_t(kMaxRate))
        return false;
      // A file cut short holds less than its header says; what it holds is what plays.
      const std::streamoff present = std::min<std::streamoff>(size, file_size - f.tellg());
      const double per_second = Linear(info.format) && info.bits > 0
                                    ? double(rate) * info.channels * ((info.bits + 7) / 8)
                                    : double(byte_rate);
      if (present <= 0 || per_second <= 0) return false;
      info.duration_ms = std::min(1000.0 * double(present) / per_second, kMaxSeconds * 1000.0);
      return true;
    } else {
      f.seekg(std::streamoff(size + (size & 1)), std::ios::cur);
    }
  }
  return false;
}

namespace {

// Decoded sound in the device's format (signed 16-bit, interleaved).
struct Clip {
  std::vector<int16_t> samples;
  double ms{0};
};

// One voice of the mix: a clip and how far it has played.
struct Voice {
  std::shared_ptr<const Clip> clip;
  size_t pos{0};
  std::string path;

  void Start(std::shared_ptr<const Clip> c, const std::string& p = {}) {
    clip = std::move(c);
    pos = 0;
    path = p;
  }
  void MixInto(int16_t* out, size_t n) {
    if (!clip) return;
    const size_t count = std::min(n, clip->samples.size() - pos);
    const int16_t* in = clip->samples.data() + pos;
    for (size_t i = 0; i < count; ++i) out[i] = int16_t(std::clamp(int(out[i]) + int(in[i]), -32768, 32767));
    pos += count;
    if (pos >= clip->samples.size()) clip.reset();
  }
};

// Converts decoded wave data to the device's format and rate, a piece at a time so that no buffer
// grows with the conversion ratio, and stops at the length limit.
std::shared_ptr<const Clip> Convert(const SDL_AudioSpec& from, const Uint8* data, Uint32 len, const SDL_AudioSpec& to) {
  const size_t frame_in = size_t(SDL_AUDIO_BITSIZE(from.format) / 8) * from.channels;
  if (!data || frame_in == 0 || from.freq < kMinRate || from.freq > kMaxRate) return nullptr;
  const size_t frames_in = len / frame_in;
  // The length the sound has at the device's rate, up to the limit.
  const size_t frames_out =
      std::min(size_t(uint64_t(frames_in) * uint64_t(to.freq) / uint64_t(from.freq)), size_t(kMaxSeconds * to.freq));
  if (frames_out == 0) return nullptr;
  SDL_AudioStream* stream =
      SDL_NewAudioStream(from.format, from.channels, from.freq, AUDIO_S16SYS, to.channels, to.freq);
  if (!stream) return nullptr;
  auto clip = std::make_shared<Clip>();
  const size_t wanted = frames_out * size_t(to.channels);
  std::vector<int16_t> piece(size_t(4096) * to.channels);  // whole frames, as the stream hands them out
  auto drain = [&] {
    while (clip->samples.size() < wanted) {
      const int got = SDL_AudioStreamGet(stream, piece.data(), int(piece.size() * sizeof(int16_t)));
      if (got <= 0) return got == 0;
      const size_t n = std::min(size_t(got) / sizeof(int16_t), wanted - clip->samples.size());
      clip->samples.insert(clip->samples.end(), piece.begin(), piece.begin() + std::ptrdiff_t(n));
    }
    return true;
  };
  const size_t step = 4096 * frame_in;
  bool ok = true;
  for (size_t at = 0; ok && at < frames_in * frame_in && clip->samples.size() < wanted; at += step)
    ok = SDL_AudioStreamPut(stream, data + at, int(std::min(step, frames_in * frame_in - at))) == 0 && drain();
  // The resampler holds back the last stretch of input until it sees what follows: follow it with
  // silence, enough for any ratio allowed, and keep only the sound's own length.
  const std::vector<Uint8> silence(step, from.format == AUDIO_U8 ? 0x80 : 0);
  for (int k = 0; ok && k < 4 && clip->samples.size() < wanted; ++k)
    ok = SDL_AudioStreamPut(stream, silence.data(), int(silence.size())) == 0 && drain();
  if (ok && clip->samples.size() < wanted) ok = SDL_AudioStreamFlush(stream) == 0 && drain();
  SDL_FreeAudioStream(stream);
  clip->samples.resize(clip->samples.size() / size_t(to.channels) * size_t(to.channels));
  if (!ok || clip->samples.empty()) return nullptr;
  clip->ms = 1000.0 * double(clip->samples.size() / size_t(to.channels)) / to.freq;
  return clip;
}

// The bell: a short tone with a soft start and a quick fall, at the device's rate.
std::shared_ptr<const Clip> MakeBeep(const SDL_AudioSpec& to) {
  constexpr double kHz = 880, kSeconds = 0.15, kVolume = 0.3, kPi = 3.14159265358979323846;
  auto clip = std::make_shared<Clip>();
  const int frames = int(kSeconds * to.freq);
  clip->samples.reserve(size_t(frames) * to.channels);
  for (int i = 0; i < frames; ++i) {
    const double t = double(i) / to.freq;
    const double envelope = std::min({1.0, t / 0.005, (kSeconds - t) / 0.04});
    const auto v = int16_t(std::lround(32767 * kVolume * envelope * std::sin(2 * kPi * kHz * t)));
    for (int c = 0; c < to.channels; ++c) clip->samples.push_back(v);
  }
  clip->ms = 1000 * kSeconds;
  return clip;
}

}  // namespace

struct SdlSound::Impl {
  bool tried{false}, ok{false};
  SDL_AudioDeviceID device{0};
  std::chrono::steady_clock::time_point retry_open{};  // after a failed open
  SDL_AudioSpec have{};
  std::mutex lock;  // guards what the audio thread reads
  Voice wave;       // one wave at a time, the newest cutting off the one playing
  Voice bell;       // Beep, on its own so that it cuts off no wave
  std::shared_ptr<const Clip> beep;
  struct Cached {
    qint64 size;
    QDateTime modified;
    std::shared_ptr<const Clip> clip;
  };
  std::map<std::string, Cached> cache;

  bool Init() {
    if (!tried) {
      tried = true;
      // SIGINT and SIGTERM are the program's: SDL's own handlers would only queue a quit event
      // that nothing reads.
      SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
      ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    return ok;
  }

  static void Callback(void* self, Uint8* stream, int len) {
    auto* s = static_cast<Impl*>(self);
    auto* out = reinterpret_cast<int16_t*>(stream);
    const size_t n = size_t(len) / sizeof(int16_t);
    std::fill(out, out + n, int16_t(0));
    std::lock_guard<std::mutex> g(s->lock);
    s->wave.MixInto(out, n);
    s->bell.MixInto(out, n);
  }

  bool Open() {
    if (device) return true;
    // Without a device every sound would try again, and each try can start a sound server or
    // probe every card: try again only now and then, so a device that appears is still found.
    const auto now = std::chrono::steady_clock::now();
    if (now < retry_open) return false;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;  // the format is not allowed to change: the mix is 16-bit
    want.channels = 2;
    want.samples = 1024;
    want.callback = &Callback;
    want.userdata = this;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                 SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (!device) {
      retry_open = now + std::chrono::seconds(5);
      return false;
    }
    SDL_PauseAudioDevice(device, 0);
    return true;
  }

  std::shared_ptr<const Clip> Load(const std::string& path) {
    const QFileInfo fi(QString::fromStdString(path));
    if (!fi.isFile()) return nullptr;
    auto it = cache.find(path);
    if (it != cache.end() && it->second.size == fi.size() && it->second.modified == fi.lastModified())
      return it->second.clip;
    WaveInfo info;
    if (!ReadWaveInfo(path, info)) return nullptr;
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buf, &len)) return nullptr;
    auto clip = Convert(spec, buf, len, have);
    SDL_FreeWAV(buf);
    if (!clip) return nullptr;
    cache[path] = {fi.size(), fi.lastModified(), clip};
    return clip;
  }
};

SdlSound::SdlSound() : impl_(std::make_unique<Impl>()) {}

SdlSound::~SdlSound() {
  if (impl_->device) SDL_CloseAudioDevice(impl_->device);
  if (impl_->ok) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlSound::DeviceCount() {
  if (!impl_->Init()) return 0;
  const int n = SDL_GetNumAudioDevices(0);
  if (n > 0) return n;
  // Some drivers cannot list their devices but still have a default one.
  return impl_->Open() ? 1 : 0;
}

bool SdlSound::Play(const std::string& path, bool async) {
  if (!impl_->Init() || !impl_->Open()) return false;
  auto clip = impl_->Load(path);
  if (!clip) return false;
  {
    std::lock_guard<std::mutex> g(impl_->lock);
    impl_->wave.Start(clip, path);
  }
  if (!async) Hold(clip->ms);
  return true;
}

void SdlSound::Stop() {
  std::lock_guard<std::mutex> g(impl_->lock);
  impl_->wave.clip.reset();
}

std::string SdlSound::now_playing() {
  std::lock_guard<std::mutex> g(impl_->lock);
  return impl_->wave.clip ? impl_->wave.path : std::string();
}

bool SdlSound::beeping() {
  std::lock_guard<std::mutex> g(impl_->lock);
  return bool(impl_->bell.clip);
}

void SdlSound::Beep() {
  // No device: the bell is silent, as a machine without a speaker would be.
  if (!impl_->Init() || !impl_->Open()) return;
  if (!impl_->beep) impl_->beep = MakeBeep(impl_->have);
  std::lock_guard<std::mutex> g(impl_->lock);
  impl_->bell.Start(impl_->beep);
}

}  // namespace form::detail

namespace form {

using detail::Runtime;

void Sleep(uint32_t ms) { Hold(double(ms)); }
uint32_t GetTickCount() { return Runtime::get().clock->TickCount(); }

uint32_t waveOutGetNumDevs() {
  const int n = Runtime::get().sound->DeviceCount();
  return n > 0 ? uint32_t(n) : 0u;
}

bool PlaySoundA(const std::string& file_name, void*, uint32_t flags) {
  if (!(flags & SND_FILENAME)) return false;
  if (file_name.empty()) return false;
  return Runtime::get().sound->Play(file_name, (flags & SND_ASYNC) != 0);
}

uint32_t mciSendStringA(const std::string&, char* return_text, uint32_t return_length, void*) {
  if (return_text && return_length > 0) return_text[0] = '\0';
  return 0;
}

bool CanPlayWaves() { return int16_t(waveOutGetNumDevs()) != 0; }

bool PlayWaveFile(const std::string& strFileName, bool blnAsync) {
  return PlaySoundA(strFileName, nullptr, SND_FILENAME | SND_NODEFAULT | (blnAsync ? SND_ASYNC : SND_SYNC));
}

}  // namespace form

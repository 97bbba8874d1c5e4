// Wave sound on SDL2 audio, and the stand-ins for the system calls the programs make.
#include "form/detail/sound.h"

#include <SDL.h>

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <vector>

#include "form/detail/runtime.h"
#include "form/services.h"
#include "form/system.h"

namespace form::detail {

bool ReadWaveInfo(const std::string& path, WaveInfo& info) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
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
  uint32_t byte_rate = 0;
  while (f.read(id, 4) && u32(size)) {
    if (std::memcmp(id, "fmt ", 4) == 0) {
      if (size < 16) return false;
      unsigned char b[16];
      if (!f.read(reinterpret_cast<char*>(b), 16)) return false;
      info.format = b[0] | (b[1] << 8);
      info.channels = b[2] | (b[3] << 8);
      info.rate = int(b[4] | (b[5] << 8) | (b[6] << 16) | (uint32_t(b[7]) << 24));
      byte_rate = b[8] | (b[9] << 8) | (b[10] << 16) | (uint32_t(b[11]) << 24);
      info.bits = b[14] | (b[15] << 8);
      f.seekg(std::streamoff(size - 16 + (size & 1)), std::ios::cur);
      have_fmt = true;
    } else if (std::memcmp(id, "data", 4) == 0) {
      const bool known =
          info.format == 1 || info.format == 2 || info.format == 3 || info.format == 0x11 || info.format == 0xFFFE;
      if (!have_fmt || !known || info.channels < 1 || info.rate < 1 || byte_rate == 0) return false;
      info.duration_ms = 1000.0 * double(size) / double(byte_rate);
      return true;
    } else {
      f.seekg(std::streamoff(size + (size & 1)), std::ios::cur);
    }
  }
  return false;
}

struct Clip {
  std::vector<Uint8> data;
  double ms{0};
};

struct SdlSound::Impl {
  bool tried{false}, ok{false};
  SDL_AudioDeviceID device{0};
  SDL_AudioSpec have{};
  std::mutex lock;  // guards what the audio thread reads
  std::shared_ptr<const Clip> current;
  std::string current_path;
  size_t pos{0};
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
    std::memset(stream, s->have.silence, size_t(len));
    std::lock_guard<std::mutex> g(s->lock);
    if (!s->current) return;
    const size_t left = s->current->data.size() - s->pos;
    const size_t n = std::min(left, size_t(len));
    std::memcpy(stream, s->current->data.data() + s->pos, n);
    s->pos += n;
    if (s->pos >= s->current->data.size()) s->current.reset();
  }

  bool Open() {
    if (device) return true;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &Callback;
    want.userdata = this;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                 SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (!device) return false;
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
    SDL_AudioCVT cvt;
    auto clip = std::make_shared<Clip>();
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, have.format, have.channels, have.freq) < 0) {
      SDL_FreeWAV(buf);
      return nullptr;
    }
    clip->data.resize(size_t(len) * size_t(cvt.len_mult));
    std::memcpy(clip->data.data(), buf, len);
    SDL_FreeWAV(buf);
    cvt.buf = clip->data.data();
    cvt.len = int(len);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return nullptr;
    clip->data.resize(cvt.needed ? size_t(cvt.len_cvt) : size_t(len));
    clip->ms = info.duration_ms;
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
    impl_->current = clip;
    impl_->current_path = path;
    impl_->pos = 0;
  }
  if (!async) Hold(clip->ms);
  return true;
}

void SdlSound::Stop() {
  std::lock_guard<std::mutex> g(impl_->lock);
  impl_->current.reset();
}

std::string SdlSound::now_playing() {
  std::lock_guard<std::mutex> g(impl_->lock);
  return impl_->current ? impl_->current_path : std::string();
}

void SdlSound::Beep() { QApplication::beep(); }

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

// Wave sound on SDL2 audio, and the stand-ins for the system calls the programs make to sound.
#include "form/detail/sound.h"

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "form/detail/session.h"
#include "form/services.h"
#include "form/system.h"

namespace form::detail {

namespace {

// Decoded sound is cut after this long: a damaged header cannot make a clip of unbounded size.
constexpr double kMaxSeconds = 180;
// Sample rates outside this range are refused rather than converted: below it nothing audible is
// left, and above it the converter's buffers grow with the ratio.
constexpr int kMinRate = 1000, kMaxRate = 384000;
// A format chunk is some tens of bytes; one that claims more than this is not a wave file's.
constexpr uint32_t kMaxFormatChunk = 65536;
// How long the device stays open after the last sound has ended, and how long after a failed try
// the next one may be made: each try can start a sound server or probe every card.
constexpr int kRestMs = 1000;
// SDL itself stays loaded this much longer: a game's next sound after a pause of some seconds then
// starts as soon as after a second's, and only a program that has gone quiet lets it go.
constexpr int kUnloadMs = 10000;
constexpr double kRetryMs = 5000;

bool Known(int format) { return format == 1 || format == 2 || format == 3 || format == 0x11 || format == 0xFFFE; }
bool Linear(int format) { return format == 1 || format == 3 || format == 0xFFFE; }

uint32_t U32(const unsigned char* b) { return b[0] | (b[1] << 8) | (b[2] << 16) | (uint32_t(b[3]) << 24); }
int U16(const unsigned char* b) { return b[0] | (b[1] << 8); }

// An open file that is closed with this.
struct File {
  int fd{-1};
  struct stat st {};
  // Only a regular file: a FIFO would block the program, a folder cannot be read. Opened without
  // blocking, so that a FIFO put in the file's place after a look at it cannot block either.
  explicit File(const std::string& path) {
    fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
      close(fd);
      fd = -1;
    }
  }
  ~File() {
    if (fd >= 0) close(fd);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  bool Read(uint64_t at, void* to, size_t n) const {
    auto* p = static_cast<char*>(to);
    while (n > 0) {
      const ssize_t got = pread(fd, p, n, off_t(at));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      p += got, at += uint64_t(got), n -= size_t(got);
    }
    return true;
  }
};

// Where a wave file's chunks lie, as far as playing it needs.
struct WaveLayout {
  WaveInfo info;
  std::vector<unsigned char> fmt;  // the format chunk's body
  uint32_t byte_rate{0};
  int block_align{0};
  uint64_t data_at{0}, data_size{0};  // the sound data: where it starts, and what the file holds of it
};

bool ReadLayout(const File& f, WaveLayout& w) {
  const auto file_size = uint64_t(f.st.st_size);
  unsigned char head[12];
  if (!f.Read(0, head, 12) || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) return false;
  WaveInfo& info = w.info;
  bool have_fmt = false;
  uint32_t rate = 0;
  for (uint64_t at = 12; at + 8 <= file_size;) {
    unsigned char chunk[8];
    if (!f.Read(at, chunk, 8)) return false;
    const uint32_t size = U32(chunk + 4);
    at += 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || size > kMaxFormatChunk || at + size > file_size) return false;
      w.fmt.resize(size);
      if (!f.Read(at, w.fmt.data(), size)) return false;
      const unsigned char* b = w.fmt.data();
      info.format = U16(b);
      info.channels = U16(b + 2);
      rate = U32(b + 4);
      w.byte_rate = U32(b + 8);
      w.block_align = U16(b + 12);
      info.bits = U16(b + 14);
      info.rate = rate <= uint32_t(kMaxRate) ? int(rate) : 0;
      have_fmt = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!have_fmt || !Known(info.format) || info.channels < 1 || rate < uint32_t(kMinRate) ||
          rate > uint32_t(kMaxRate))
        return false;
      // A file cut short holds less than its header says; what it holds is what plays.
      const uint64_t present = std::min<uint64_t>(size, file_size - at);
      const double per_second = Linear(info.format) && info.bits > 0
                                    ? double(rate) * info.channels * ((info.bits + 7) / 8)
                                    : double(w.byte_rate);
      if (present == 0 || per_second <= 0) return false;
      info.duration_ms = std::min(1000.0 * double(present) / per_second, kMaxSeconds * 1000.0);
      w.data_at = at;
      w.data_size = present;
      return true;
    }
    at += uint64_t(size) + (size & 1);
  }
  return false;
}

}  // namespace

bool ReadWaveInfo(const std::string& path, WaveInfo& info) {
  const File f(path);
  WaveLayout w;
  const bool ok = f.fd >= 0 && ReadLayout(f, w);
  info = w.info;
  return ok;
}

namespace {

// SDL's functions that the sound uses. SDL is loaded while the program sounds and unloaded after
// the silence, with the audio drivers, the sound server's client and the display libraries it
// brings: a program at rest does not keep them mapped.
// clang-format off
#define FORM_SDL_FUNCTIONS(X)                                                                              \
  X(SDL_SetHint) X(SDL_InitSubSystem) X(SDL_QuitSubSystem) X(SDL_Quit) X(SDL_EventState)                   \
  X(SDL_TLSCreate) X(SDL_TLSGet) X(SDL_TLSSet) X(SDL_TLSCleanup) X(SDL_GetNumAudioDevices)                \
  X(SDL_OpenAudioDevice) X(SDL_PauseAudioDevice) X(SDL_GetAudioDeviceStatus) X(SDL_CloseAudioDevice)       \
  X(SDL_RWFromConstMem) X(SDL_LoadWAV_RW) X(SDL_FreeWAV) X(SDL_NewAudioStream) X(SDL_AudioStreamPut)       \
  X(SDL_AudioStreamGet) X(SDL_AudioStreamFlush) X(SDL_FreeAudioStream)
// clang-format on

struct Sdl {
  void* handle{nullptr};
#define FORM_SDL_POINTER(name) decltype(&::name) name{nullptr};
  FORM_SDL_FUNCTIONS(FORM_SDL_POINTER)
#undef FORM_SDL_POINTER
  explicit operator bool() const { return handle != nullptr; }
};

// The library's soname: its ABI, whatever version of SDL 2 is installed.
constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";

// What the loads of SDL share. SDL makes a thread-storage key afresh each time it is loaded and
// never deletes it; the process has only 1024 of them, which a clock that chimes every quarter
// would use up in ten days, after which other libraries fail to make theirs. So the key SDL makes
// at its first load is found, and deleted once the last load has been unloaded.
struct SdlLoads {
  std::mutex lock;
  int count{0};
  std::string library;  // what the loads are of
  bool own_key{false};
  pthread_key_t key{};
  std::thread early;            // maps SDL ahead of its first load (LoadSdlEarly)
  void* early_handle{nullptr};  // what it mapped, held until the first load
};
SdlLoads& Loads() {
  static auto* loads = new SdlLoads;  // for the whole process: sounds end as late as they like
  return *loads;
}

// On the program's thread.
void JoinEarlyLoad() {
  if (SdlLoads& loads = Loads(); loads.early.joinable()) loads.early.join();
}

// SDL and the thirty libraries it brings take milliseconds to map, which a program that asks for
// its sound devices as it loads would spend before its window shows: they are mapped on a thread
// of their own while the toolkit starts. Only mapped: what SDL does at its first load proper (its
// thread-storage key, see FindSdlKey) is done on the program's thread, as without.
void LoadSdlEarly() {
  SdlLoads& loads = Loads();
  std::lock_guard<std::mutex> g(loads.lock);
  if (loads.early.joinable() || loads.early_handle || loads.count > 0) return;
  loads.early = std::thread([&loads] { loads.early_handle = dlopen(kSdlLibrary, RTLD_LAZY | RTLD_LOCAL); });
  // A program that ends before its first sound does not end under a load half done.
  static const bool joined_at_exit [[maybe_unused]] = std::atexit(&JoinEarlyLoad) == 0;
}
[[maybe_unused]] const bool kLoadsEarly = (load_sound_early = &LoadSdlEarly, true);

// Has SDL make its thread-storage key now, and finds it: the lowest free key, which SDL takes if
// no other thread takes it first. It is SDL's if taking this thread's value of it away hides what
// SDL keeps for the thread.
bool FindSdlKey(const Sdl& sdl, pthread_key_t& key) {
  pthread_key_t probe;
  if (pthread_key_create(&probe, nullptr) != 0) return false;
  pthread_key_delete(probe);
  static int mark;
  const SDL_TLSID id = sdl.SDL_TLSCreate();
  if (id == 0 || sdl.SDL_TLSSet(id, &mark, nullptr) != 0 || sdl.SDL_TLSGet(id) != &mark) return false;
  void* const kept = pthread_getspecific(probe);
  if (!kept || pthread_setspecific(probe, nullptr) != 0) return false;
  const bool sdls = sdl.SDL_TLSGet(id) == nullptr;
  pthread_setspecific(probe, kept);
  sdl.SDL_TLSSet(id, nullptr, nullptr);
  key = probe;
  return sdls;
}

// Loads SDL and finds its functions; an empty table, and `why` says why, where it cannot.
Sdl LoadSdl(const char* library, std::string& why) {
  Sdl sdl;
  JoinEarlyLoad();
  SdlLoads& loads = Loads();
  std::lock_guard<std::mutex> g(loads.lock);
  dlerror();
  // Lazily bound: SDL and the thirty libraries it brings would otherwise have every one of their
  // calls looked up before the first sound (a third of the load's time), most never made.
  sdl.handle = dlopen(library, RTLD_LAZY | RTLD_LOCAL);
  if (!sdl.handle) {
    const char* e = dlerror();
    why = e ? e : library;
  }
  // The early mapping has served: this load holds SDL from now on, and unloads it as ever.
  if (void* early = std::exchange(loads.early_handle, nullptr)) dlclose(early);
  if (!sdl.handle) return {};
  bool all = true;
#define FORM_SDL_FIND(name)                                                                 \
  if (all && !(sdl.name = reinterpret_cast<decltype(&::name)>(dlsym(sdl.handle, #name)))) { \
    why = std::string(library) + " has no " #name;                                          \
    all = false;                                                                            \
  }
  FORM_SDL_FUNCTIONS(FORM_SDL_FIND)
#undef FORM_SDL_FIND
  if (!all) {
    dlclose(sdl.handle);
    return {};
  }
  if (loads.count++ == 0) {
    if (!loads.own_key) loads.own_key = FindSdlKey(sdl, loads.key);
    loads.library = library;
  }
  return sdl;
}

// Stops SDL and unloads it; on any thread, once nothing else of the program uses this load. What
// SDL keeps for the calling thread is freed first (the loading thread frees its own before).
void UnloadSdl(Sdl& sdl) {
  if (!sdl) return;
  sdl.SDL_Quit();
  sdl.SDL_TLSCleanup();
  SdlLoads& loads = Loads();
  std::lock_guard<std::mutex> g(loads.lock);
  dlclose(sdl.handle);
  sdl = {};
  if (--loads.count > 0 || !loads.own_key) return;
  // Only once SDL is gone from the process: where something else keeps it, it keeps its key.
  if (void* still = dlopen(loads.library.c_str(), RTLD_LAZY | RTLD_NOLOAD)) {
    dlclose(still);
    return;
  }
  pthread_key_delete(loads.key);
  loads.own_key = false;
}

// Decoded sound as its file holds it: SDL's decoding of the samples (ADPCM becomes 16-bit), at the
// file's own rate and channels, in whole frames.
struct Clip {
  SDL_AudioFormat format{AUDIO_S16SYS};
  int channels{1}, rate{22050};
  std::vector<Uint8> data;
  double ms{0};
  size_t frame() const { return size_t(SDL_AUDIO_BITSIZE(format) / 8) * size_t(channels); }
};

// Reads what of the data chunk plays, never more than three minutes of it and never more than the
// file holds, and has SDL decode it from memory: a header's claims size no allocation.
std::shared_ptr<Clip> Decode(const Sdl& sdl, const File& f) {
  WaveLayout w;
  if (!ReadLayout(f, w)) return nullptr;
  const WaveInfo& info = w.info;
  if (info.channels > 8) return nullptr;  // more than SDL converts
  uint64_t take = w.data_size;
  if (Linear(info.format)) {
    const uint64_t frame = uint64_t(info.channels) * uint64_t((info.bits + 7) / 8);
    if (frame > 0) take = std::min(take, uint64_t(kMaxSeconds * info.rate) * frame);
  } else {
    // Compressed: the byte rate tells how much three minutes take, in whole blocks, and a block
    // more for a rate rounded down; the decoded sound is cut to the length.
    const uint64_t block = uint64_t(std::max(1, w.block_align));
    take = std::min(take, (uint64_t(std::ceil(kMaxSeconds * w.byte_rate)) / block + 2) * block);
  }
  // A RIFF file of the format chunk and that much data, as SDL reads it.
  const size_t fmt_size = w.fmt.size() + (w.fmt.size() & 1);
  if (take > uint64_t(std::numeric_limits<int>::max()) - 64 - fmt_size) return nullptr;
  std::vector<Uint8> wav(12 + 8 + fmt_size + 8 + size_t(take));
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) wav[at + size_t(i)] = Uint8(v >> (8 * i));
  };
  std::memcpy(wav.data(), "RIFF", 4);
  put32(4, uint32_t(wav.size() - 8));
  std::memcpy(wav.data() + 8, "WAVEfmt ", 8);
  put32(16, uint32_t(w.fmt.size()));
  std::memcpy(wav.data() + 20, w.fmt.data(), w.fmt.size());
  const size_t data = 20 + fmt_size;
  std::memcpy(wav.data() + data, "data", 4);
  put32(data + 4, uint32_t(take));
  if (!f.Read(w.data_at, wav.data() + data + 8, size_t(take))) return nullptr;

  SDL_AudioSpec spec;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!sdl.SDL_LoadWAV_RW(sdl.SDL_RWFromConstMem(wav.data(), int(wav.size())), 1, &spec, &buf, &len)) return nullptr;
  wav = {};
  auto clip = std::make_shared<Clip>();
  clip->format = spec.format;
  clip->channels = spec.channels;
  clip->rate = spec.freq;
  const size_t frame = clip->frame();
  if (buf && frame > 0 && spec.freq >= kMinRate && spec.freq <= kMaxRate) {
    const size_t frames = std::min(size_t(len) / frame, size_t(kMaxSeconds * spec.freq));
    clip->data.assign(buf, buf + frames * frame);
  }
  sdl.SDL_FreeWAV(buf);
  if (clip->data.empty()) return nullptr;
  clip->ms = 1000.0 * double(clip->data.size() / frame) / clip->rate;
  return clip;
}

// The bell: a short tone with a soft start and a quick fall.
std::shared_ptr<const Clip> MakeBeep() {
  constexpr double kHz = 880, kSeconds = 0.15, kVolume = 0.3, kPi = 3.14159265358979323846;
  constexpr int kRate = 44100;
  auto clip = std::make_shared<Clip>();
  clip->rate = kRate;
  const int frames = int(kSeconds * kRate);
  clip->data.resize(size_t(frames) * sizeof(int16_t));
  for (int i = 0; i < frames; ++i) {
    const double t = double(i) / kRate;
    const double envelope = std::min({1.0, t / 0.005, (kSeconds - t) / 0.04});
    const auto v = int16_t(std::lround(32767 * kVolume * envelope * std::sin(2 * kPi * kHz * t)));
    std::memcpy(clip->data.data() + size_t(i) * sizeof v, &v, sizeof v);
  }
  clip->ms = 1000 * kSeconds;
  return clip;
}

// One voice of the mix: a clip, converted for the device by a stream of its own as it plays.
struct Voice {
  const Sdl* sdl{nullptr};  // the load of SDL the stream belongs to
  std::shared_ptr<const Clip> clip;
  SDL_AudioStream* stream{nullptr};
  size_t fed{0};   // bytes of the clip, and then of silence, handed to the stream
  size_t left{0};  // samples still to come out: the clip's own length at the device's rate
  bool flushed{false};
  std::string path;

  // A stream that converts `c` for a device of spec `to`, or null when SDL cannot.
  static SDL_AudioStream* Convert(const Sdl& sdl, const Clip& c, const SDL_AudioSpec& to) {
    return sdl.SDL_NewAudioStream(c.format, Uint8(c.channels), c.rate, AUDIO_S16SYS, to.channels, to.freq);
  }
  // The samples `c` gives at the device's rate.
  static size_t Length(const Clip& c, const SDL_AudioSpec& to) {
    const size_t frames = c.data.size() / c.frame();
    return size_t(uint64_t(frames) * uint64_t(to.freq) / uint64_t(c.rate)) * size_t(to.channels);
  }
  // Plays `c` through its stream `s`; hands back the stream the voice held before, to be freed
  // once the mix no longer sees it.
  SDL_AudioStream* Start(const Sdl& with, std::shared_ptr<const Clip> c, SDL_AudioStream* s, const SDL_AudioSpec& to,
                         const std::string& p = {}) {
    sdl = &with;
    left = Length(*c, to);
    clip = std::move(c);
    fed = 0;
    flushed = false;
    path = p;
    std::swap(stream, s);
    return s;
  }
  SDL_AudioStream* Take() {
    clip.reset();
    return std::exchange(stream, nullptr);
  }

  // Adds up to `n` samples (whole frames) of the voice to `out`, through `scratch`.
  void MixInto(int16_t* out, size_t n, std::vector<int16_t>& scratch, int channels) {
    const size_t piece = scratch.size() / size_t(channels) * size_t(channels);
    while (clip && n > 0 && piece > 0) {
      const size_t want = std::min({n, piece, left});
      const size_t got = Pull(scratch.data(), want);
      for (size_t i = 0; i < got; ++i) out[i] = int16_t(std::clamp(int(out[i]) + int(scratch[i]), -32768, 32767));
      out += got, n -= got, left -= got;
      if (got < want || left == 0) clip.reset();  // all of it has played
    }
  }

 private:
  // Takes `want` samples from the stream, giving it the clip a piece at a time; fewer at the end.
  size_t Pull(int16_t* to, size_t want) {
    // The resampler holds back the last stretch of its input until it sees what follows: the clip
    // is followed by silence, enough for any ratio allowed, of which `left` lets none be heard.
    constexpr size_t kPiece = 4096, kPadFrames = 16384;
    static const std::vector<Uint8> zeros(kPiece, 0), zeros_u8(kPiece, 0x80);
    const size_t frame = clip->frame(), piece = kPiece / frame * frame;
    size_t have = 0;
    while (have < want && piece > 0) {
      const int got = sdl->SDL_AudioStreamGet(stream, to + have, int((want - have) * sizeof(int16_t)));
      if (got < 0) break;
      have += size_t(got) / sizeof(int16_t);
      if (got > 0) continue;
      const Uint8* from;
      size_t n;
      if (fed < clip->data.size()) {
        from = clip->data.data() + fed;
        n = std::min(piece, clip->data.size() - fed);
      } else if (fed < clip->data.size() + kPadFrames * frame) {
        from = (clip->format == AUDIO_U8 ? zeros_u8 : zeros).data();
        n = std::min(piece, clip->data.size() + kPadFrames * frame - fed);
      } else {
        if (flushed || sdl->SDL_AudioStreamFlush(stream) != 0) break;
        flushed = true;
        continue;
      }
      if (sdl->SDL_AudioStreamPut(stream, from, int(n)) != 0) break;
      fed += n;
    }
    return have;
  }
};

double SteadyMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

struct SdlSound::Impl {
  std::function<double()> now;
  std::string library{kSdlLibrary};
  bool started{false};  // SDL loaded and its audio started
  Sdl sdl;              // loaded: while started, and kUnloadMs after
  bool told{false};     // that SDL could not be loaded
  SDL_AudioDeviceID device{0};
  SDL_AudioSpec have{};
  double retry_at{-std::numeric_limits<double>::infinity()};  // after a failed try
  std::thread closing;  // lets go of a device and of SDL's audio off the program's thread
  QTimer rest;          // a second after the last sound ends
  QTimer unload;        // kUnloadMs after the device was let go
  std::mutex lock;      // guards what the audio thread reads
  Voice wave;           // one wave at a time, the newest cutting off the one playing
  Voice bell;           // Beep, on its own so that it cuts off no wave
  std::vector<int16_t> scratch;
  std::shared_ptr<const Clip> beep;
  struct Cached {
    dev_t dev;
    ino_t ino;
    off_t size;
    timespec modified;
    std::shared_ptr<const Clip> clip;
  };
  std::map<std::string, Cached> cache;

  // Everything SDL is asked is asked on the program's thread once a closing has finished.
  void Settle() {
    if (closing.joinable()) closing.join();
  }

  bool Start() {
    if (!started && now() < retry_at) return false;  // without waiting for the last try's end
    Settle();
    if (started) return true;
    unload.stop();
    std::string why;
    if (!sdl) sdl = LoadSdl(library.c_str(), why);
    if (!sdl) {
      // As silent as a machine without a sound card, and said once.
      if (!std::exchange(told, true))
        std::fprintf(stderr, "%s: no sound: %s (SDL 2 is needed for it)\n", program_invocation_short_name, why.c_str());
      retry_at = now() + kRetryMs;
      return false;
    }
    // SIGINT and SIGTERM are the program's: SDL's own handlers would only queue a quit event
    // that nothing reads.
    sdl.SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (sdl.SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      UnloadSdl(sdl);
      retry_at = now() + kRetryMs;
      return false;
    }
    // Nothing reads SDL's event queue: devices coming and going are not kept in it.
    sdl.SDL_EventState(SDL_AUDIODEVICEADDED, SDL_IGNORE);
    sdl.SDL_EventState(SDL_AUDIODEVICEREMOVED, SDL_IGNORE);
    started = true;
    return true;
  }

  static void Callback(void* self, Uint8* stream, int len) {
    auto* s = static_cast<Impl*>(self);
    auto* out = reinterpret_cast<int16_t*>(stream);
    const size_t n = size_t(len) / sizeof(int16_t);
    std::fill(out, out + n, int16_t(0));
    std::lock_guard<std::mutex> g(s->lock);
    s->wave.MixInto(out, n, s->scratch, s->have.channels);
    s->bell.MixInto(out, n, s->scratch, s->have.channels);
  }

  SDL_AudioDeviceID OpenDevice(int rate, int channels) {
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;  // the format is not allowed to change: the mix is 16-bit
    want.channels = Uint8(std::clamp(channels, 1, 2));
    // A buffer of about 23 ms at any rate: as soon heard, as seldom woken.
    want.samples = Uint16(std::bit_floor(unsigned(std::max(256, rate / 43))));
    want.callback = &Callback;
    want.userdata = this;
    return sdl.SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                   SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  }

  // Opens the device, where none is open, for a sound of `rate` and `channels`: a sound of 22.05
  // to 48 kHz that opens it plays as it is, with no conversion here or in SDL; what comes while
  // it stays open is converted to it as it plays.
  bool Open(int rate = 44100, int channels = 2) {
    if (!Start()) return false;
    if (device) {
      if (sdl.SDL_GetAudioDeviceStatus(device) != SDL_AUDIO_STOPPED) return true;
      // SDL has lost the device: the sound server went away or the card was unplugged. A fresh
      // start of SDL's audio finds the server again once it is back.
      LetGo();
      if (!Start()) return false;
    }
    // What comes later is not brought down below 22.05 kHz, nor sent at more than 48.
    device = OpenDevice(std::clamp(rate, 22050, 48000), channels);
    // A device that refuses the sound's own rate is asked for the usual one.
    if (!device && (rate != 44100 || channels != 2)) device = OpenDevice(44100, 2);
    if (!device) {
      LetGo();
      retry_at = now() + kRetryMs;
      return false;
    }
    scratch.assign(size_t(have.samples) * have.channels, 0);
    sdl.SDL_PauseAudioDevice(device, 0);
    return true;
  }

  // Closes the device and stops SDL's audio on the closing thread: SDL waits for the device to
  // drain, and a driver's own threads to end (ALSA's hot-plug watch sleeps a tenth of a second).
  // With `unload_too` SDL is unloaded there as well; without, kUnloadMs later unless a sound
  // comes first.
  void LetGo(bool unload_too = true) {
    Settle();
    rest.stop();
    unload.stop();
    std::vector<SDL_AudioStream*> streams;
    {
      std::lock_guard<std::mutex> g(lock);
      streams = {wave.Take(), bell.Take()};
    }
    if (unload_too && sdl) sdl.SDL_TLSCleanup();  // what SDL keeps for this thread
    auto work = [dev = device, streams, started = started, unload_too,
                 lib = unload_too ? std::exchange(sdl, {}) : sdl]() mutable {
      if (dev) lib.SDL_CloseAudioDevice(dev);  // waits for the device's thread to end
      for (SDL_AudioStream* s : streams)
        if (s) lib.SDL_FreeAudioStream(s);
      if (started) lib.SDL_QuitSubSystem(SDL_INIT_AUDIO);
      if (unload_too) UnloadSdl(lib);
    };
    device = 0;
    started = false;
    if (sdl && QCoreApplication::instance()) unload.start(kUnloadMs);
    closing = std::thread(work);
  }

  // Rests once the sound started now has ended and a second more has passed.
  void RestAfter(double ms) {
    if (QCoreApplication::instance()) rest.start(int(std::min(ms, kMaxSeconds * 1000)) + kRestMs);
  }

  bool CloseIfSilent(bool unload_too = true) {
    Settle();
    if (!started) {
      if (unload_too && sdl) LetGo();
      return true;
    }
    {
      std::lock_guard<std::mutex> g(lock);
      if (wave.clip || bell.clip) return false;
    }
    LetGo(unload_too);
    return true;
  }

  std::shared_ptr<const Clip> Load(const std::string& path) {
    const File f(path);
    if (f.fd < 0) return nullptr;
    auto it = cache.find(path);
    if (it != cache.end() && it->second.dev == f.st.st_dev && it->second.ino == f.st.st_ino &&
        it->second.size == f.st.st_size && it->second.modified.tv_sec == f.st.st_mtim.tv_sec &&
        it->second.modified.tv_nsec == f.st.st_mtim.tv_nsec)
      return it->second.clip;
    std::shared_ptr<const Clip> clip = Decode(sdl, f);
    if (!clip) {
      if (it != cache.end()) cache.erase(it);
      return nullptr;
    }
    cache[path] = {f.st.st_dev, f.st.st_ino, f.st.st_size, f.st.st_mtim, clip};
    return clip;
  }

  // Starts `clip` on `voice`; false when nothing of it would be heard on the device.
  bool Begin(Voice& voice, std::shared_ptr<const Clip> clip, const std::string& path = {}) {
    if (Voice::Length(*clip, have) == 0) return false;
    SDL_AudioStream* stream = Voice::Convert(sdl, *clip, have);
    if (!stream) return false;
    const double ms = clip->ms;
    {
      std::lock_guard<std::mutex> g(lock);
      stream = voice.Start(sdl, std::move(clip), stream, have, path);
    }
    if (stream) sdl.SDL_FreeAudioStream(stream);
    RestAfter(ms);
    return true;
  }
};

SdlSound::SdlSound(std::function<double()> now_ms, std::string library) : impl_(std::make_unique<Impl>()) {
  impl_->now = now_ms ? std::move(now_ms) : std::function<double()>(&SteadyMs);
  if (!library.empty()) impl_->library = std::move(library);
  impl_->rest.setSingleShot(true);
  QObject::connect(&impl_->rest, &QTimer::timeout, [impl = impl_.get()] {
    if (!impl->CloseIfSilent(false)) impl->rest.start(kRestMs);  // still sounding: later
  });
  impl_->unload.setSingleShot(true);
  QObject::connect(&impl_->unload, &QTimer::timeout, [impl = impl_.get()] {
    if (!impl->started) impl->CloseIfSilent();
  });
}

SdlSound::~SdlSound() {
  impl_->Settle();
  if (impl_->started || impl_->sdl) impl_->LetGo();
  impl_->Settle();
}

int SdlSound::DeviceCount() {
  if (!impl_->Start()) return 0;
  // Asks without opening a device where SDL can list them.
  int n = impl_->sdl.SDL_GetNumAudioDevices(0);
  // Some drivers cannot list their devices but still have a default one.
  if (n <= 0) n = impl_->Open() ? 1 : 0;
  impl_->RestAfter(0);
  return n;
}

bool SdlSound::Play(const std::string& path, bool async) {
  if (!impl_->Start()) return false;
  auto clip = impl_->Load(path);
  if (!clip || !impl_->Open(clip->rate, clip->channels) || !impl_->Begin(impl_->wave, clip, path)) return false;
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
  if (!impl_->beep) impl_->beep = MakeBeep();
  if (!impl_->Open(impl_->beep->rate, impl_->beep->channels)) return;
  impl_->Begin(impl_->bell, impl_->beep);
}

bool SdlSound::CloseIfSilent() { return impl_->CloseIfSilent(); }

bool SdlSound::device_open() {
  impl_->Settle();
  return impl_->device && impl_->sdl.SDL_GetAudioDeviceStatus(impl_->device) != SDL_AUDIO_STOPPED;
}

size_t SdlSound::bytes_kept() const {
  size_t n = 0;
  for (const auto& [path, cached] : impl_->cache) n += cached.clip->data.size();
  return n;
}

namespace {
// The sound the program hears: the one its session was given, else the system's, made at the first
// sound.
SoundBackend& SystemSound() {
  auto& rt = Session::Current();
  if (!rt.sound) {
    rt.system_sound = std::make_unique<SdlSound>();
    rt.sound = rt.system_sound.get();
  }
  return *rt.sound;
}
}  // namespace

}  // namespace form::detail

namespace form {

void Beep() { detail::SystemSound().Beep(); }

uint32_t waveOutGetNumDevs() {
  const int n = detail::SystemSound().DeviceCount();
  return n > 0 ? uint32_t(n) : 0u;
}

bool PlaySoundA(const std::string& file_name, void*, uint32_t flags) {
  if (!(flags & SND_FILENAME)) return false;
  if (file_name.empty()) return false;
  return detail::SystemSound().Play(file_name, (flags & SND_ASYNC) != 0);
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

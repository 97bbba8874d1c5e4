// Wave files: reading their headers, and the system's sound backend on SDL2 audio. This is the
// sound library (form_sound): only the programs that make sounds link it. It loads SDL itself,
// while it sounds.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "form/detail/session.h"

namespace form::detail {

struct WaveInfo {
  int format{0}, channels{0}, rate{0}, bits{0};
  double duration_ms{0};
};
// True for a regular RIFF/WAVE file with a format chunk and a data chunk that SDL can play (PCM
// 8/16/32 bit, IEEE float, or ADPCM) at a rate from 1 kHz to 384 kHz, holding at least one byte of
// sound; fills in the length that plays (what the file holds, at most three minutes).
bool ReadWaveInfo(const std::string& path, WaveInfo& info);

// One voice for waves, where a new sound cuts off the one playing, and one for the bell. Without an
// audio device both are silent.
//
// SDL is loaded and its audio started at the first sound (or count of devices), not before. Its
// audio is let go again once nothing has sounded for a second, since an open device wakes its
// thread for every buffer, silent or not, and keeps the sound server's stream and the sound card
// awake; SDL itself ten seconds later, since it maps some megabytes of audio, sound server and
// display libraries, and loading it again costs a few milliseconds that a game's next sound after
// a short pause should not wait. The next sound starts it afresh, which also finds a sound server
// that went away and came back. Where SDL cannot be loaded,
// the sound is silent as without a device, and says why on stderr once. Sounds are kept as their files hold them (a 22
// kHz mono file stays 22 kHz mono) and converted for the device as they play.
class SdlSound : public SoundBackend {
 public:
  // `now_ms` paces the tries to open a device after one failed (a monotonic clock in
  // milliseconds); unset, the steady clock. `library` is what SDL is loaded from; unset, SDL 2's
  // soname.
  explicit SdlSound(std::function<double()> now_ms = {}, std::string library = {});
  ~SdlSound() override;
  int DeviceCount() override;
  bool Play(const std::string& path, bool async) override;
  void Beep() override;
  void Stop();
  std::string now_playing();  // the path of the sound still playing, empty when silent
  bool beeping();             // the bell is still sounding

  // When nothing is sounding, closes the device, stops SDL's audio and unloads SDL (the closing
  // finishes on a thread of its own, which the next use waits for), and gives true; it can be
  // called at any time. Timers do the same in two steps: a second after the last sound ends the
  // device and SDL's audio are let go, ten seconds later SDL itself, unless a sound came between.
  bool CloseIfSilent();
  bool device_open();         // a device is open and SDL has not reported it lost
  size_t bytes_kept() const;  // the decoded sound kept for playing again

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace form::detail

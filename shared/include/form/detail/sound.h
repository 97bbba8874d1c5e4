// Wave files: reading their headers, and the system's sound backend on SDL2 audio.
#pragma once

#include <memory>
#include <string>

#include "form/detail/runtime.h"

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
class SdlSound : public SoundBackend {
 public:
  SdlSound();
  ~SdlSound() override;
  int DeviceCount() override;
  bool Play(const std::string& path, bool async) override;
  void Beep() override;
  void Stop();
  std::string now_playing();  // the path of the sound still playing, empty when silent
  bool beeping();             // the bell is still sounding

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace form::detail

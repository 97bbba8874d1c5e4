// The wave decoder: the header as the harness and the player read it, and the whole file as the
// sound backend decodes and converts it for the device (SDL's dummy driver). Any bytes either
// play, for at most three minutes, or are refused.
#include <cstdlib>

#include "form/detail/sound.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  fuzz::StartToolkit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ScratchFile file("sound.wav");
  static form::detail::SdlSound* sound = new form::detail::SdlSound;  // one device for the whole run
  const std::string& path = file.Write(data, size);
  form::detail::WaveInfo info;
  const bool readable = form::detail::ReadWaveInfo(path, info);
  if (readable) {
    FUZZ_CHECK(info.duration_ms > 0 && info.duration_ms <= 180000, "a playable sound lasts up to three minutes");
    FUZZ_CHECK(info.channels >= 1 && info.rate >= 1000 && info.rate <= 384000, "a playable sound has a sane format");
  }
  const bool played = sound->Play(path, true);
  FUZZ_CHECK(!played || readable, "only a sound whose header reads can play");
  sound->Stop();
  return 0;
}

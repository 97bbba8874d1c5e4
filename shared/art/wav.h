// Small helpers for the art generators: write 16-bit PCM wave files and
// synthesise the short, clean sounds the programs play.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace art {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// Mono samples in -1..1, at kRate.
using Samples = std::vector<double>;

inline Samples Silence(double seconds) { return Samples(static_cast<size_t>(seconds * kRate), 0.0); }

// A tone whose frequency glides from f0 to f1, with an attack/decay envelope.
inline Samples Tone(double f0, double f1, double seconds, double volume = 0.5, double attack = 0.005,
                    double release = 0.05) {
  Samples s(static_cast<size_t>(seconds * kRate));
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / kRate;
    double f = f0 + (f1 - f0) * (t / seconds);
    phase += 2 * kPi * f / kRate;
    double env = std::min({1.0, t / attack, (seconds - t) / release});
    s[i] = volume * std::max(0.0, env) * std::sin(phase);
  }
  return s;
}

// White noise through a one-pole low-pass, decaying exponentially.
inline Samples Noise(double seconds, double volume, double decay, double smooth, unsigned seed = 1) {
  Samples s(static_cast<size_t>(seconds * kRate));
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  double y = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / kRate;
    y += (u(rng) - y) * smooth;
    double env = std::exp(-t * decay) * std::min(1.0, (seconds - t) / 0.01);
    s[i] = volume * env * y;
  }
  return s;
}

// A struck bell: a few inharmonic partials with exponential decay.
inline Samples Bell(double f, double seconds, double volume = 0.5) {
  const double ratios[] = {1.0, 2.0, 2.76, 5.4};
  const double gains[] = {1.0, 0.5, 0.35, 0.15};
  Samples s(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / kRate;
    double v = 0;
    for (int k = 0; k < 4; ++k)
      v += gains[k] * std::exp(-t * (2.5 + 2 * k) / seconds) * std::sin(2 * kPi * f * ratios[k] * t);
    double edge = std::min({1.0, t / 0.002, (seconds - t) / 0.02});
    s[i] = volume * 0.5 * v * edge;
  }
  return s;
}

inline Samples Mix(const Samples& a, const Samples& b) {
  Samples out(std::max(a.size(), b.size()), 0.0);
  for (size_t i = 0; i < a.size(); ++i) out[i] += a[i];
  for (size_t i = 0; i < b.size(); ++i) out[i] += b[i];
  return out;
}

inline Samples Concat(Samples a, const Samples& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Writes a canonical 44-byte-header RIFF/WAVE file, 16-bit mono PCM.
inline bool WriteWav(const std::string& path, const Samples& s, int rate = kRate) {
  std::ofstream f(path, std::ios::binary);
  if (!f) return false;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) f.put(char((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&](uint16_t v) {
    f.put(char(v & 0xFF));
    f.put(char(v >> 8));
  };
  uint32_t data = uint32_t(s.size() * 2);
  f.write("RIFF", 4);
  u32(36 + data);
  f.write("WAVE", 4);
  f.write("fmt ", 4);
  u32(16);
  u16(1);
  u16(1);
  u32(uint32_t(rate));
  u32(uint32_t(rate * 2));
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(data);
  for (double v : s) u16(uint16_t(int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767))));
  return bool(f);
}

}  // namespace art

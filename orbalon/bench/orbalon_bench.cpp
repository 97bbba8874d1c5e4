// Speed of the game's hot paths, driven through the real form: the main tick at full load, one
// animation beat and the cannon explosion.
#include <benchmark/benchmark.h>

#include "form/testing/harness.h"
#include "form1.h"
#include "screen_path.h"

namespace {

struct Bench {
  form::testing::Harness h{PROGRAM_FILES};
  Form1& f;
  Bench() : f(Start(h)) {}
  static Form1& Start(form::testing::Harness& h) {
    h.SetWaveDevices(0);  // nothing to record: sound is asynchronous anyway
    return h.Start<Form1>();
  }
};

// A full formation, thirty bombs at high speed and a missile at full speed in flight; with
// `on_screen`, each tick is also painted on the window, as a user sees it.
void MainTick(benchmark::State& state, bool on_screen) {
  Bench b;
  Form1& f = b.f;
  b.h.Choose(f.mnu30(31));
  b.h.Choose(f.mnuHigh(34));
  f.MoveInvaders();
  if (on_screen) form::bench::PaintOnScreen(f);
  for (auto _ : state) {
    if (!f.blnMissileOn) {  // relaunch in the open column right of the formation
      f.blnMissileOn = true;
      f.intMissileX = 600;
      f.intMissileY = 412;
    }
    f.sngMarchStep = -f.sngMarchStep;  // sway in place: every pass moves all thirty images, none turns
    f.Timer2_Timer();
    if (on_screen) form::bench::PaintOnScreen(f);
  }
  state.counters["wave"] = int(f.intWave);
}
void BM_MainTick(benchmark::State& state) { MainTick(state, false); }
BENCHMARK(BM_MainTick)->Unit(benchmark::kMicrosecond);
void BM_MainTickOnScreen(benchmark::State& state) { MainTick(state, true); }
BENCHMARK(BM_MainTickOnScreen)->Unit(benchmark::kMicrosecond);

void BM_AnimateInvaders(benchmark::State& state) {
  Bench b;
  for (auto _ : state) b.f.AnimateInvaders();
}
BENCHMARK(BM_AnimateInvaders)->Unit(benchmark::kMillisecond);

// A bomb on the cannon: the 10 000-circle explosion (its holds cost nothing on the test clock).
void BM_CannonExplosion(benchmark::State& state) {
  Bench b;
  Form1& f = b.f;
  b.h.Choose(f.mnuStart(2));
  f.intBombCount = 1;
  int16_t x = 300;
  for (auto _ : state) {
    // A step aside repaints the cannon over the black the last explosion left.
    x = int16_t(x == 300 ? 304 : 300);
    f.intLives = 3;
    f.intCannonX = x;
    f.MoveCannon();
    f.sngBombX[1] = float(x + 12);
    f.sngBombY[1] = 401;
    f.sngBombV[1] = 1;
    f.MoveBombs();
  }
  state.counters["lives"] = int(f.intLives);  // 2: every iteration was a hit
}
BENCHMARK(BM_CannonExplosion)->Unit(benchmark::kMillisecond);

}  // namespace

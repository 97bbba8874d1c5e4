// One main step with a full sheet and the ball in play: the move, the walls, the bat and the four probes.
#include <benchmark/benchmark.h>

#include "form/testing/harness.h"
#include "frmBounce.h"

static void BM_MainStepFullSheet(benchmark::State& state) {
  form::testing::Harness h(PROGRAM_FILES);
  auto& f = h.Start<frmBounce>();
  f.Timer1.Enabled = false;
  f.blnBallHeld = false;
  f.shpBall.Left = 1000;
  f.shpBall.Top = 4200;  // below the blocks, so every probe is read and none strikes
  f.sngBallDX = 30;
  f.sngBallDY = 0;
  for (auto _ : state) {
    f.subMain();
    if (f.shpBall.Left > 8000) f.shpBall.Left = 1000;
  }
  benchmark::DoNotOptimize(f.intScore);
}
BENCHMARK(BM_MainStepFullSheet)->Unit(benchmark::kMicrosecond);

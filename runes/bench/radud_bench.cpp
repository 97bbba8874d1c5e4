// The work of Radud's glides without their pauses (the harness's clock makes holds free): what the
// screen has to keep up with between the chosen pauses.
#include <benchmark/benchmark.h>

#include "form/testing/harness.h"
#include "form1.h"

// Three casts and a RESET: 75 forward steps, 75 return steps, texts and focus.
static void BM_ThreeCastsAndReset(benchmark::State& state) {
  form::testing::Harness h(PROGRAM_FILES);
  auto& f = h.Start<Form1>();
  for (auto _ : state) {
    h.Click(f.cmd_Cast_Past_Rune);
    h.Click(f.cmd_Cast_Present_Rune);
    h.Click(f.cmd_Cast_Future_Rune);
    h.Click(f.cmd_Reset);
  }
  benchmark::DoNotOptimize(f.Past_Rune);
}
BENCHMARK(BM_ThreeCastsAndReset)->Unit(benchmark::kMillisecond);

// Opening the zoom view on the bottom right rune (50 glide steps, 28 sizes) and closing it again.
static void BM_ZoomOpenAndClose(benchmark::State& state) {
  form::testing::Harness h(PROGRAM_FILES);
  auto& f = h.Start<Form1>();
  for (auto _ : state) {
    h.Click(f.img_Rune(25));
    h.Click(f.cmd_Rune);
  }
  benchmark::DoNotOptimize(f.Zoom_Rune);
}
BENCHMARK(BM_ZoomOpenAndClose)->Unit(benchmark::kMillisecond);

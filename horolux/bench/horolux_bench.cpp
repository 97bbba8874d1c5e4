// How long one clock tick and one relayout take, driven through the real form.
#include <benchmark/benchmark.h>

#include "form/testing/harness.h"
#include "frmClock.h"
#include "screen_path.h"

namespace {

void Run(const std::function<void()>& handler) { form::detail::Session::Current().Dispatch(handler); }

// One Timer1 tick with the time standing still: caption, three hands set to where they are, 60 marks.
// With `on_screen`, the tick is also painted on the window, as a user sees it.
void Timer1Tick(benchmark::State& state, bool on_screen) {
  form::testing::Harness h(PROGRAM_FILES);
  h.SetWallClock(2026, 12, 13, 10, 10, 10);
  frmClock& f = h.Start<frmClock>();
  h.Advance(100);
  if (on_screen) form::bench::PaintOnScreen(f);
  for (auto _ : state) {
    Run([&] { f.Timer1_Timer(); });
    if (on_screen) form::bench::PaintOnScreen(f);
  }
}
void BM_Timer1Tick(benchmark::State& state) { Timer1Tick(state, false); }
BENCHMARK(BM_Timer1Tick);
void BM_Timer1TickOnScreen(benchmark::State& state) { Timer1Tick(state, true); }
BENCHMARK(BM_Timer1TickOnScreen);

// One Timer1 tick in which the second hand moves on (every tick alternates between two seconds).
void Timer1TickNewSecond(benchmark::State& state, bool on_screen) {
  form::testing::Harness h(PROGRAM_FILES);
  h.SetWallClock(2026, 12, 13, 10, 10, 10);
  frmClock& f = h.Start<frmClock>();
  h.Advance(100);
  if (on_screen) form::bench::PaintOnScreen(f);
  int second = 10;
  for (auto _ : state) {
    state.PauseTiming();
    second = second == 10 ? 11 : 10;
    h.SetWallClock(2026, 12, 13, 10, 10, second);
    state.ResumeTiming();
    Run([&] { f.Timer1_Timer(); });
    if (on_screen) form::bench::PaintOnScreen(f);
  }
}
void BM_Timer1TickNewSecond(benchmark::State& state) { Timer1TickNewSecond(state, false); }
BENCHMARK(BM_Timer1TickNewSecond);
void BM_Timer1TickNewSecondOnScreen(benchmark::State& state) { Timer1TickNewSecond(state, true); }
BENCHMARK(BM_Timer1TickNewSecondOnScreen);

// One Form_Resize at the window's size: squaring, tables, numerals, corners, repaint.
void BM_FormResize(benchmark::State& state) {
  form::testing::Harness h(PROGRAM_FILES);
  frmClock& f = h.Start<frmClock>();
  h.Advance(100);
  for (auto _ : state) Run([&] { f.Form_Resize(); });
}
BENCHMARK(BM_FormResize);

// A drag of the frame to a new size, nested Resize events included.
void BM_DragResize(benchmark::State& state) {
  form::testing::Harness h(PROGRAM_FILES);
  frmClock& f = h.Start<frmClock>();
  h.Advance(100);
  bool big = false;
  for (auto _ : state) {
    big = !big;
    h.ResizeWindow(big ? 6000 : 4500, big ? 5000 : 4000);
  }
  benchmark::DoNotOptimize(f.intRadius);
}
BENCHMARK(BM_DragResize);

}  // namespace

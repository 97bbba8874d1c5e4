// The runtime's drawing paths, on a 640 x 480 form like the games'.
#include <benchmark/benchmark.h>

#include <QImage>

#include "form/detail/form_internals.h"
#include "form/runtime.h"
#include "form/testing/harness.h"

namespace {

struct Board : form::Form {
  std::vector<std::unique_ptr<form::Image>> others;
  form::Image mover{*this, "mover"};
  Board() : form::Form("Board") {
    ScaleMode = form::Scale::Pixels;
    BorderStyle = form::WindowBorder::None;
    BackColor = 0;
    Width = 640 * 15;
    Height = 480 * 15;
  }
};

form::Picture Sprite(form::testing::Harness& h, const char* name, QRgb c) {
  QImage img(17, 17, QImage::Format_RGB32);
  img.fill(c);
  const std::string path = h.program_folder() + "/" + name;
  img.save(QString::fromStdString(path), "BMP");
  return form::LoadPicture(path);
}

void BM_MoveImageWithRepaint(benchmark::State& state) {
  form::testing::Harness h;
  auto& f = h.Start<Board>();
  const auto pic = Sprite(h, "inv.bmp", qRgb(0, 255, 0));
  for (int i = 0; i < 40; ++i) {
    auto img = std::make_unique<form::Image>(f, "inv", i);
    img->Picture = pic;
    img->Move(float(8 + 32 * (i % 6)), float(40 + 32 * (i / 6)));
    f.others.push_back(std::move(img));
  }
  f.mover.Picture = pic;
  form::detail::Internals(f).Flush();
  float x = 100;
  for (auto _ : state) {
    x = x >= 600 ? 100 : x + 1;
    f.mover.Move(x, 120);
    form::detail::Internals(f).Flush();
  }
}
BENCHMARK(BM_MoveImageWithRepaint);

void BM_Point(benchmark::State& state) {
  form::testing::Harness h;
  auto& f = h.Start<Board>();
  form::detail::Internals(f).Flush();
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f.Point(float(i & 511), float((i >> 9) & 255)));
    ++i;
  }
}
BENCHMARK(BM_Point);

void BM_FilledBox3x3(benchmark::State& state) {
  form::testing::Harness h;
  auto& f = h.Start<Board>();
  int i = 0;
  for (auto _ : state) {
    const float x = float(100 + (i & 63)), y = float(200 + ((i >> 6) & 63));
    f.Line(x, y, x + 2, y + 2, form::RGB(255, 255, 0), form::BF);
    ++i;
  }
}
BENCHMARK(BM_FilledBox3x3);

void BM_TenThousandCircles(benchmark::State& state) {
  form::testing::Harness h;
  auto& f = h.Start<Board>();
  for (auto _ : state) {
    for (int j = 0; j < 10000; ++j)
      f.Circle(300, 420, float(int(form::Rnd() * 30)), form::RGB(int(form::Rnd() * 255), int(form::Rnd() * 255), 0));
  }
  state.SetLabel("one iteration = 10,000 circles");
}
BENCHMARK(BM_TenThousandCircles)->Unit(benchmark::kMillisecond);

}  // namespace

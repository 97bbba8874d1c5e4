// A form that animates fast for a few seconds and then stands still, the same way on every run:
// shapes sliding and bouncing, a turning line, a counting label and twinkling points, with no heavy
// control over them. What it shows once still is the same whichever path carried its pixels.
#include <cmath>

#include "form/runtime.h"

namespace {

constexpr int kTicks = 150;  // 3 s at 20 ms

struct Animation : form::Form {
  Animation() : form::Form("Animation") {
    ScaleMode = form::Scale::Pixels;
    BorderStyle = form::WindowBorder::FixedSingle;
    BackColor = form::RGB(0, 0, 0);
    Width = (400 + 6) * 15;
    Height = (300 + 25) * 15;
    Caption = "Animation";
    for (int i = 0; i < 3; ++i) {
      form::Shape& s = *shapes[i];
      s.Kind = i == 1 ? form::kOval : form::kRectangle;
      s.FillStyle = form::kFillSolid;
      s.FillColor = i == 0 ? form::RGB(255, 255, 0) : i == 1 ? form::RGB(0, 200, 255) : form::RGB(255, 0, 128);
      s.BorderColor = form::RGB(255, 255, 255);
      s.BorderWidth = i + 1;
      s.Move(30.0f + 90 * i, 40.0f + 50 * i, 36.0f + 8 * i, 30.0f + 6 * i);
    }
    hand.BorderColor = form::RGB(0, 255, 0);
    hand.BorderWidth = 3;
    count.ForeColor = form::RGB(255, 255, 255);
    count.BackStyle = form::kTransparent;
    count.Move(300, 10, 90, 20);
    timer.Interval = 20;
    timer.on_timer = [this] { Tick(); };
  }

  void Tick() {
    ++tick;
    for (int i = 0; i < 3; ++i) {
      form::Shape& s = *shapes[i];
      float x = s.Left + float(dx[i]), y = s.Top + float(dy[i]);
      if (x < 0 || x + s.Width > 400) dx[i] = -dx[i], x = s.Left + float(dx[i]);
      if (y < 40 || y + s.Height > 300) dy[i] = -dy[i], y = s.Top + float(dy[i]);
      s.Move(x, y);
    }
    const double a = tick * 0.07;
    hand.X1 = 200, hand.Y1 = 170;
    hand.X2 = float(200 + std::lround(110 * std::cos(a))), hand.Y2 = float(170 + std::lround(110 * std::sin(a)));
    count.Caption = "tick " + std::to_string(tick);
    // Points that come and go over the sky.
    PSet(float((tick * 37) % 400), float(40 + (tick * 53) % 260), tick % 2 ? form::RGB(255, 255, 255) : 0);
    if (tick == kTicks) timer.Enabled = false;
  }

  std::unique_ptr<form::Shape> shapes[3]{std::make_unique<form::Shape>(*this, "shape", 0),
                                         std::make_unique<form::Shape>(*this, "shape", 1),
                                         std::make_unique<form::Shape>(*this, "shape", 2)};
  form::Line hand{*this, "hand"};
  form::Label count{*this, "count"};
  form::Timer timer{*this, "timer"};
  int dx[3]{3, -2, 5}, dy[3]{2, 3, -1};
  int tick{0};
};

}  // namespace

int main(int argc, char** argv) {
  form::Application app(argc, argv, "Animation");
  Animation f;
  return app.Run(f);
}

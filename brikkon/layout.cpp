// The stored layout of frmBounce, control by control, in the order it was stored.
#include <initializer_list>
#include <string>
#include <vector>

#include "frmBounce.h"

namespace {
const form::Colour kBlack = form::RGB(0, 0, 0);
const form::Colour kRed = form::RGB(255, 0, 0);
const form::Colour kYellow = form::RGB(255, 255, 0);
const form::Colour kCyan = form::RGB(0, 255, 255);
const form::Colour kNavy = form::RGB(0, 0, 128);
const form::Colour kWhite = form::RGB(255, 255, 255);

void Box(form::TextBox& box, float left, float top, float width, float height, form::Colour text, float points,
         bool bold, const std::string& content) {
  box.Move(left, top, width, height);
  box.BackColor = kBlack;
  box.ForeColor = text;
  box.Font = form::Font{"MS Sans Serif", points, bold};
  box.Text = content;
  // The boxes only display: no typing into them and no keyboard focus.
  box.Locked = true;
  box.TabStop = false;
}

void CyanLabel(form::Label& label, float left, float top, float width, float height, float points,
               const std::string& caption) {
  label.Move(left, top, width, height);
  label.BackStyle = form::kTransparent;
  label.ForeColor = kCyan;
  label.Font = form::Font{"MS Sans Serif", points, true};
  label.Caption = caption;
}

void Rectangle(form::Shape& shape, float left, float top, float width, float height, form::Colour fill,
               form::Colour border, int kind = form::kRectangle) {
  shape.Move(left, top, width, height);
  shape.Kind = kind;
  shape.FillStyle = form::kFillSolid;
  shape.FillColor = fill;
  shape.BorderColor = border;
  shape.BorderWidth = 1;
}

void Interval(form::Timer& timer, int ms) {
  timer.Interval = ms;
  timer.Enabled = true;
}

// One run of blocks in a row: indices left to right, the first left, the distance between lefts, the width.
struct BlockRun {
  float top;
  std::vector<int> indices;
  float left, step, width;
};

const std::vector<BlockRun> kBlockRuns = {
    {960, {41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 62, 63, 64}, 600, 600, 615},
    {1320, {0, 1, 2, 3, 4}, 600, 720, 735},
    {1320, {25, 61}, 4200, 600, 615},
    {1320, {26, 35, 36, 38, 39}, 5400, 720, 735},
    {1680, {5, 6, 7, 8, 9, 27, 28}, 600, 960, 975},
    {1680, {37, 40}, 7320, 840, 855},
    {2040, {60, 59, 58, 57, 56, 55, 54}, 600, 960, 975},
    {2040, {53, 52}, 7320, 840, 855},
    {2400, {10, 11, 12, 13, 14, 29, 30}, 600, 1200, 1215},
    {2760, {15, 16, 17, 18, 19, 31, 32}, 600, 1200, 1215},
    {3120, {20, 21, 22, 23, 24, 33, 34}, 600, 1200, 1215},
};
}  // namespace

void frmBounce::LoadLayout() {
  Caption = std::string("VUZOZO");
  BackColor = kBlack;
  BorderStyle = form::WindowBorder::FixedSingle;
  MaxButton = false;
  MinButton = false;
  StartUpPosition = form::Placement::CenterScreen;
  ScaleMode = form::Scale::Twips;
  SetClientArea(9555, 6825);
  Icon = form::LoadIcon(form::AppFile("icon.ico"));

  Box(txtTime, 0, 5880, 735, 285, kRed, 9.75f, true, "");
  Box(txtCount, 2400, 3600, 4815, 735, kYellow, 36, true, "BONUS =");
  Interval(Timer10, 500);
  Interval(Timer9, 100);
  Interval(Timer8, 100);
  Interval(Timer7, 1800);
  Box(txtDis2, 3840, 4440, 2775, 495, kRed, 18, false, "Text2");
  Box(txtDis1, 3840, 3960, 2655, 495, kRed, 18, false, "Text1");
  Interval(Timer6, 150);
  Box(txtDisplay, 3000, 3480, 3615, 555, kRed, 18, false, "    G A M E   O V E R");
  Interval(Timer5, 500);
  Interval(Timer4, 75);
  Interval(Timer3, 100);
  Interval(Timer2, 50);
  Interval(Timer1, 50);
  Box(txtBonus, 8880, 5880, 615, 285, kYellow, 9.75f, true, "");

  CyanLabel(lblBonus, 8880, 5640, 735, 255, 8.25f, "BONUS");
  Rectangle(shpRightBarrier, 9360, 240, 255, 6495, kNavy, kNavy);
  CyanLabel(lblTime, 0, 5640, 735, 255, 8.25f, "TIME");
  Rectangle(shpLeftBarrier, 0, 240, 255, 6495, kNavy, kNavy);
  CyanLabel(lblHighscore, 6840, 0, 2175, 255, 9.75f, "HIGHSCORE:");
  CyanLabel(lblSheet, 4920, 0, 1215, 255, 9.75f, "SHEET:");
  CyanLabel(lblBalls, 3000, 0, 1215, 255, 9.75f, "BALLS:");
  CyanLabel(lblScore, 600, 0, 1815, 255, 9.75f, "SCORE:");
  Rectangle(shpTime, 840, 6000, 375, 255, form::RGB(192, 0, 0), kWhite);
  Rectangle(shpBonus, 840, 6000, 7815, 255, form::RGB(192, 192, 0), kWhite);
  Rectangle(shpTopBarrier, 0, 0, 9615, 255, kNavy, kNavy);
  Rectangle(shpBall, 4200, 4920, 255, 255, kYellow, form::RGB(255, 192, 128), form::kCircle);
  Rectangle(shpPad, 3600, 5160, 1455, 375, form::RGB(0, 0, 255), kWhite);

  for (const BlockRun& run : kBlockRuns) {
    float left = run.left;
    for (int i : run.indices) {
      Rectangle(shpBlock(i), left, run.top, run.width, 375, form::RGB(0, 255, 0), kBlack);
      shpBlock(i).BorderWidth = 3;
      left += run.step;
    }
  }

  // Each over all that follow: the status labels sit on the top wall, the time bar covers the
  // bonus bar, a block covers the ball and the ball covers the bat.
  std::vector<form::VisualControl*> order = {&lblBonus, &shpRightBarrier, &lblTime, &shpLeftBarrier};
  auto blocks = [&](std::initializer_list<int> indices) {
    for (int i : indices) order.push_back(&shpBlock(i));
  };
  blocks({64, 61, 63, 62});
  order.insert(order.end(), {&lblHighscore, &lblSheet, &lblBalls, &lblScore, &shpTime, &shpBonus});
  blocks({52, 53, 54, 55, 56, 57, 58, 59, 60, 51, 50, 49, 48, 47, 46, 45, 44, 43, 42, 41, 40,
          37, 39, 38, 36, 35, 34, 33, 24, 23, 22, 21, 20, 32, 31, 19, 18, 17, 16, 15, 30, 29,
          14, 13, 12, 11, 10, 28, 27, 9,  8,  7,  6,  5,  26, 25, 4,  3,  2,  1,  0});
  order.insert(order.end(), {&shpTopBarrier, &shpBall, &shpPad});
  SetStackingOrder(order);
}

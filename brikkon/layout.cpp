// The stored layout of frmBounce, control by control, in the order it was stored.
#include <initializer_list>
#include <string>
#include <vector>

#include "frmBounce.h"

using namespace form::layout;

namespace {
form::Font Sans(float points, bool bold) { return form::Font{"MS Sans Serif", points, bold}; }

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

  // The boxes only display: no typing into them and no keyboard focus.
  Controls({
      {txtTime, {0, 5880, 735, 285}, "", kDisplayOnly, {kBlack, kRed, Sans(9.75f, true)}},
      {txtCount, {2400, 3600, 4815, 735}, "BONUS =", kDisplayOnly, {kBlack, kYellow, Sans(36, true)}},
  });
  Timers({{Timer10, 500, 0, [this] { Timer10_Timer(); }},
          {Timer9, 100, 0, [this] { Timer9_Timer(); }},
          {Timer8, 100, 0, [this] { Timer8_Timer(); }},
          {Timer7, 1800, 0, [this] { Timer7_Timer(); }}});
  Controls({
      {txtDis2, {3840, 4440, 2775, 495}, "Text2", kDisplayOnly, {kBlack, kRed, Sans(18, false)}},
      {txtDis1, {3840, 3960, 2655, 495}, "Text1", kDisplayOnly, {kBlack, kRed, Sans(18, false)}},
  });
  Timers({{Timer6, 150, 0, [this] { Timer6_Timer(); }}});
  Controls(
      {{txtDisplay, {3000, 3480, 3615, 555}, "    G A M E   O V E R", kDisplayOnly, {kBlack, kRed, Sans(18, false)}}});
  Timers({{Timer5, 500, 0, [this] { Timer5_Timer(); }},
          {Timer4, 75, 0, [this] { Timer4_Timer(); }},
          {Timer3, 100, 0, [this] { Timer3_Timer(); }},
          {Timer2, 50, 0, [this] { Timer2_Timer(); }},
          {Timer1, 50, 0, [this] { Timer1_Timer(); }}});
  Controls({
      {txtBonus, {8880, 5880, 615, 285}, "", kDisplayOnly, {kBlack, kYellow, Sans(9.75f, true)}},
      {lblBonus, {8880, 5640, 735, 255}, "BONUS", kTransparent, {kKeep, kCyan, Sans(8.25f, true)}},
      {shpRightBarrier, {9360, 240, 255, 6495}, nullptr, 0, {kNavy, kNavy, kKeepFont, 1}},
      {lblTime, {0, 5640, 735, 255}, "TIME", kTransparent, {kKeep, kCyan, Sans(8.25f, true)}},
      {shpLeftBarrier, {0, 240, 255, 6495}, nullptr, 0, {kNavy, kNavy, kKeepFont, 1}},
      {lblHighscore, {6840, 0, 2175, 255}, "HIGHSCORE:", kTransparent, {kKeep, kCyan, Sans(9.75f, true)}},
      {lblSheet, {4920, 0, 1215, 255}, "SHEET:", kTransparent, {kKeep, kCyan, Sans(9.75f, true)}},
      {lblBalls, {3000, 0, 1215, 255}, "BALLS:", kTransparent, {kKeep, kCyan, Sans(9.75f, true)}},
      {lblScore, {600, 0, 1815, 255}, "SCORE:", kTransparent, {kKeep, kCyan, Sans(9.75f, true)}},
      {shpTime, {840, 6000, 375, 255}, nullptr, 0, {kDarkRed, kWhite, kKeepFont, 1}},
      {shpBonus, {840, 6000, 7815, 255}, nullptr, 0, {kOlive, kWhite, kKeepFont, 1}},
      {shpTopBarrier, {0, 0, 9615, 255}, nullptr, 0, {kNavy, kNavy, kKeepFont, 1}},
      {shpBall, {4200, 4920, 255, 255}, nullptr, kCircle, {kYellow, kPeach, kKeepFont, 1}},
      {shpPad, {3600, 5160, 1455, 375}, nullptr, 0, {kBlue, kWhite, kKeepFont, 1}},
  });

  for (const BlockRun& run : kBlockRuns) {
    float left = run.left;
    for (int i : run.indices) {
      Controls({{shpBlock(i), {left, run.top, run.width, 375}, nullptr, 0, {kGreen, kBlack, kKeepFont, 3}}});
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

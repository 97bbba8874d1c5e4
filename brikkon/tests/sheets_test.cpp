// Sheets: the count-up, the sheet table's effects and speeds, and the five effect timers.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "fixture.h"

TEST_F(Brikkon, SheetTableGivesEachSheetItsEffectsIntervalAndSteps) {
  struct Row {
    int sheet;
    bool flicker, ballPulse, batPulse, redBlink, borderPulse;
    int interval, steps;
  } rows[] = {
      {1, 0, 0, 0, 0, 0, 45, 1},  {2, 0, 0, 1, 0, 0, 40, 1},  {3, 0, 0, 0, 1, 0, 36, 1},  {4, 0, 1, 1, 0, 0, 32, 1},
      {5, 1, 0, 0, 0, 0, 29, 1},  {6, 0, 0, 1, 1, 0, 26, 1},  {7, 0, 0, 0, 0, 1, 23, 1},  {8, 0, 1, 1, 0, 0, 20, 1},
      {9, 0, 0, 0, 1, 0, 20, 1},  {10, 1, 0, 1, 0, 0, 20, 1}, {11, 0, 0, 0, 0, 1, 20, 1}, {12, 0, 1, 1, 1, 0, 60, 2},
      {13, 0, 0, 0, 0, 1, 54, 2}, {14, 0, 0, 1, 0, 0, 49, 2}, {15, 1, 0, 0, 1, 0, 44, 2}, {16, 0, 1, 1, 0, 0, 40, 2},
      {17, 0, 0, 0, 0, 1, 36, 2}, {18, 0, 0, 1, 1, 0, 32, 2}, {19, 0, 0, 0, 0, 0, 29, 2}, {20, 1, 1, 1, 0, 0, 26, 2},
      {21, 0, 0, 0, 1, 0, 23, 2}, {22, 0, 0, 1, 0, 0, 20, 2}, {23, 0, 0, 0, 0, 1, 20, 2}, {24, 0, 1, 1, 1, 0, 60, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("sheet " + std::to_string(r.sheet));
    if (r.sheet > 1) {
      f.intScore = 0;  // no count-up, so the sheets follow one another at once
      f.subNewSheet();
    }
    EXPECT_EQ(f.intSheet, r.sheet);
    EXPECT_EQ(f.Timer8.Enabled, r.flicker);
    EXPECT_EQ(f.Timer4.Enabled, r.ballPulse);
    EXPECT_EQ(f.Timer6.Enabled, r.batPulse);
    EXPECT_EQ(f.Timer7.Enabled, r.redBlink);
    EXPECT_EQ(f.Timer9.Enabled, r.borderPulse);
    EXPECT_EQ(f.Timer1.Interval, r.interval);
    EXPECT_EQ(f.intStepsPerTick, r.steps);
    EXPECT_EQ(f.intBalls, 5 + r.sheet / 5) << "one more ball every fifth sheet";
    EXPECT_TRUE(f.blnBallHeld);
    EXPECT_EQ(f.intBonus, 180);
    EXPECT_FLOAT_EQ(f.shpPad.Top, 5500);
    EXPECT_TRUE(f.Timer10.Enabled);
  }
  EXPECT_EQ(h.beeps(), 24);
}

TEST_F(Brikkon, SheetWithoutAnEffectRestoresItsLookAndAnEffectSwitchedOnKeepsIt) {
  f.shpBall.Width = 400;
  f.shpBall.Height = 420;
  f.shpPad.Width = 900;
  f.shpBlock(3).FillColor = form::RGB(255, 128, 0);
  f.intRedBlock = 7;
  f.shpBlock(7).FillColor = form::RGB(255, 0, 0);
  for (int i = 0; i <= 64; ++i) f.shpBlock(i).BorderWidth = 10;
  f.intSheet = 1;  // the next is sheet 2: the bat pulse only
  f.subNewSheet();
  EXPECT_FLOAT_EQ(f.shpPad.Width, 900) << "the bat pulse starts from the width it finds";
  EXPECT_FLOAT_EQ(f.shpBall.Width, 255);
  EXPECT_FLOAT_EQ(f.shpBall.Height, 255);
  for (int i = 0; i <= 64; ++i) {
    EXPECT_EQ(f.shpBlock(i).FillColor, kGreen) << i;
    EXPECT_EQ(f.shpBlock(i).BorderWidth, 3) << i;
  }
  f.intSheet = 2;
  f.subNewSheet();
  EXPECT_FLOAT_EQ(f.shpPad.Width, 1456);
}

// The 65th block ends the sheet: the bonus is counted up, 0 to b, 30 ms a number, then 2.5 s.
TEST(Sheets, LastBlockCountsTheBonusUpAndStartsTheNextSheet) {
  for (int bonus : {3, 0}) {
    SCOPED_TRACE("bonus " + std::to_string(bonus));
    Game g;
    struct Seen {
      std::string text;
      double at;
      bool shown;
    };
    std::vector<Seen> seen;
    g.f.txtCount.on_change = [&] { seen.push_back({g.f.txtCount.Text, g.h.Now(), g.f.txtCount.Visible}); };
    g.StrikeAllBut({20});
    g.f.intBonus = int16_t(bonus);
    g.Play(1000, 3400, 0, 0);  // the top probe lies in block 20
    g.h.Advance(45);           // the next main step strikes it

    ASSERT_EQ(seen.size(), size_t(bonus + 1));
    for (int i = 0; i <= bonus; ++i) {
      EXPECT_EQ(seen[size_t(i)].text, "BONUS =" + form::Str(i));
      EXPECT_DOUBLE_EQ(seen[size_t(i)].at, 45 + 30 * i);
      EXPECT_TRUE(seen[size_t(i)].shown);
    }
    EXPECT_GE(g.h.Now(), 45 + 30 * (bonus + 1) + 2500);
    EXPECT_FALSE(g.f.txtCount.Visible);
    EXPECT_EQ(g.f.intSheet, 2);
    EXPECT_EQ(g.f.intScore, 65 + bonus);
    EXPECT_TRUE(g.f.blnBallHeld);
    EXPECT_EQ(g.f.intBlocksHit, 0);
    for (int i = 0; i <= 64; ++i) EXPECT_TRUE(g.f.shpBlock(i).Visible && g.f.blnBlockUp[size_t(i)]) << i;
    EXPECT_FLOAT_EQ(g.f.sngBallDX, 0);
    EXPECT_FLOAT_EQ(g.f.sngBallDY, 0);

    g.h.Advance(100);
    EXPECT_EQ(g.f.lblHighscore.Caption, "HIGHSCORE:" + form::Str(65 + bonus)) << "the bonus counts for the high score";
  }
}

TEST_F(Brikkon, BallPulseSharesOneStepBetweenHeightAndWidth) {
  for (int i = 0; i < 16; ++i) f.Timer4_Timer();
  EXPECT_FLOAT_EQ(f.shpBall.Height, 495);
  EXPECT_FLOAT_EQ(f.shpBall.Width, 495);
  f.Timer4_Timer();
  EXPECT_FLOAT_EQ(f.shpBall.Height, 500);
  EXPECT_FLOAT_EQ(f.shpBall.Width, 480);
  f.Timer4_Timer();
  EXPECT_FLOAT_EQ(f.shpBall.Height, 485);
  EXPECT_FLOAT_EQ(f.shpBall.Width, 465);
  for (int i = 0; i < 200; ++i) {
    f.Timer4_Timer();
    ASSERT_GE(f.shpBall.Height, 150);
    ASSERT_LE(f.shpBall.Height, 500);
    ASSERT_GE(f.shpBall.Width, 150);
    ASSERT_LE(f.shpBall.Width, 500);
  }
}

TEST_F(Brikkon, BatPulseOvershootsByAStepAndKeepsItsCentreExceptWhenTurning) {
  const float left = f.shpPad.Left;
  for (int i = 0; i < 10; ++i) f.Timer6_Timer();
  EXPECT_FLOAT_EQ(f.shpPad.Width, 1956);
  EXPECT_FLOAT_EQ(f.shpPad.Left, left - 250);
  f.Timer6_Timer();  // above 2000: turns
  EXPECT_FLOAT_EQ(f.shpPad.Width, 2006);
  EXPECT_EQ(f.intPadStep, -50);
  EXPECT_FLOAT_EQ(f.shpPad.Left, left - 225);
  float narrowest = 2006;
  for (int i = 0; i < 30; ++i) {
    f.Timer6_Timer();
    narrowest = std::min<float>(narrowest, f.shpPad.Width);
  }
  EXPECT_FLOAT_EQ(narrowest, 756);
}

TEST_F(Brikkon, BorderPulseRunsAllBordersFromTwoToTwentyNine) {
  std::vector<int> widths;
  for (int i = 0; i < 30; ++i) {
    f.Timer9_Timer();
    widths.push_back(f.shpBlock(1).BorderWidth);
    for (int b = 0; b <= 64; ++b) ASSERT_EQ(f.shpBlock(b).BorderWidth, widths.back());
  }
  EXPECT_EQ(widths[0], 2);
  EXPECT_EQ(widths[1], 3);
  EXPECT_EQ(widths[27], 29);
  EXPECT_EQ(widths[28], 28);
}

TEST_F(Brikkon, RedBlinkPicksOnlyStandingBlocksAndStopsWithOneLeft) {
  StrikeAllBut({7, 8});
  for (int i = 0; i < 12; ++i) {
    f.Timer7_Timer();
    ASSERT_TRUE(f.intRedBlock == 7 || f.intRedBlock == 8) << f.intRedBlock;
    EXPECT_EQ(f.shpBlock(f.intRedBlock).FillColor, form::RGB(255, 0, 0));
    EXPECT_EQ(f.shpBlock(f.intRedBlock == 7 ? 8 : 7).FillColor, kGreen);
  }
  const int red = f.intRedBlock;
  Strike(red);
  f.Timer7_Timer();
  EXPECT_EQ(f.intRedBlock, red) << "with one block left nothing is picked";
  EXPECT_EQ(f.shpBlock(7).FillColor, kGreen);
  EXPECT_EQ(f.shpBlock(8).FillColor, kGreen);
}

TEST_F(Brikkon, ColourFlickerPaintsOneBlockAtATimeInItsSixColours) {
  const std::set<form::Colour> allowed = {
      kGreen, form::RGB(255, 128, 0), form::RGB(0, 0, 255), form::RGB(255, 255, 0), form::RGB(255, 0, 255), kCyan};
  int coloured = 0;
  for (int i = 0; i < 300; ++i) {
    f.Timer8_Timer();
    const form::Colour c = f.shpBlock(f.intLoop).FillColor;
    ASSERT_TRUE(allowed.count(c)) << c;
    ASSERT_EQ(c, f.vntColour);
    coloured += c != kGreen;
  }
  EXPECT_GT(coloured, 30);
  EXPECT_LT(coloured, 150) << "green thirteen times in eighteen";
}

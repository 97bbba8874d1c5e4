// The ball and the bat: resting, launching, walls, bat contact, the start of the game.
#include <cmath>

#include "fixture.h"

TEST_F(Brikkon, LoadStartsSheetOneWithTheBallRestingOnTheBat) {
  h.Advance(45);  // the first tick of the main step
  EXPECT_EQ(f.Timer1.Interval, 45);
  EXPECT_TRUE(f.blnBallHeld);
  EXPECT_FLOAT_EQ(f.shpPad.Top, 5500);
  EXPECT_FLOAT_EQ(f.shpPad.Width, 1456);
  EXPECT_FLOAT_EQ(f.shpBall.Left + f.shpBall.Width / 2, f.shpPad.Left + f.shpPad.Width / 2);
  EXPECT_FLOAT_EQ(f.shpBall.Top + f.shpBall.Height, f.shpPad.Top);
  for (int i = 0; i <= 64; ++i) {
    EXPECT_TRUE(f.shpBlock(i).Visible) << i;
    EXPECT_EQ(f.shpBlock(i).FillColor, kGreen) << i;
    const float cx = f.shpBlock(i).Left + f.shpBlock(i).Width / 2, cy = f.shpBlock(i).Top + 187;
    EXPECT_EQ(h.Point(cx, cy), kGreen) << "block " << i << " shows green";
  }
  for (form::TextBox* box : {&f.txtCount, &f.txtDisplay, &f.txtDis1, &f.txtDis2})
    EXPECT_FALSE(box->Visible) << box->Name();
  EXPECT_EQ(f.txtTime.Text, "");
  EXPECT_EQ(f.txtBonus.Text, "");
  EXPECT_FALSE(f.Timer4.Enabled || f.Timer6.Enabled || f.Timer7.Enabled || f.Timer8.Enabled || f.Timer9.Enabled);
  EXPECT_TRUE(f.Timer10.Enabled);
  EXPECT_EQ(h.beeps(), 1);
  EXPECT_EQ(f.intLoop, 65) << "the sheet's block loops run on the shared counter";

  h.Advance(100);
  EXPECT_EQ(f.lblScore.Caption, "SCORE: 0");
  EXPECT_EQ(f.lblBalls.Caption, "BALLS: 5");
  EXPECT_EQ(f.lblSheet.Caption, "SHEET: 1");
  EXPECT_EQ(f.lblHighscore.Caption, "HIGHSCORE: 0");
}

TEST_F(Brikkon, DrawingOrderPutsLabelsOnTheWallBlocksOverTheBallAndTimeBarOverBonusBar) {
  h.Advance(100);
  bool cyanText = false;
  for (float x = 600; x < 2415 && !cyanText; x += 15)
    for (float y = 0; y < 255 && !cyanText; y += 15) cyanText = h.Point(x, y) == kCyan;
  EXPECT_TRUE(cyanText) << "the score label shows over the top wall";
  EXPECT_EQ(h.Point(100, 100), kNavy) << "the top wall shows around the labels";

  h.Advance(2000);  // four ticks of the sheet clock: the time bar is 173.6 wide
  EXPECT_EQ(h.Point(900, 6120), form::RGB(192, 0, 0));
  EXPECT_EQ(h.Point(2000, 6120), form::RGB(192, 192, 0));

  StepByHand();
  f.shpBall.Left = 1000;  // half under block 20 (600..1815, 3120..3495)
  f.shpBall.Top = 3400;
  EXPECT_EQ(h.Point(1127, 3450), kGreen) << "the block lies over the ball";
}

// A launch takes four times the pointer's rightward motion and its downward motion.
TEST(BallAndBat, DragWithTheLeftButtonLaunchesTheBall) {
  struct Case {
    const char* name;
    float x, y;
    int buttons;
    bool launched;
    float dx, dy;
  } cases[] = {
      {"sideways drag travels level", 900, 3000, form::kLeftButton, true, -600, 0},
      {"drag downwards launches downwards", 1050, 3045, form::kLeftButton, true, 0, 45},
      {"drag upwards launches upwards", 1080, 2985, form::kLeftButton, true, 120, -15},
      {"a move without a button keeps the ball", 1110, 3000, 0, false, 0, 0},
      {"the right button does not launch", 1110, 3000, form::kRightButton, false, 0, 0},
      {"left with right held does not launch", 1110, 3000, form::kLeftButton | form::kRightButton, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game game;
    auto& hh = game.h;
    auto& g = game.f;
    hh.Advance(45);
    hh.MouseMove(1050, 3000);
    EXPECT_TRUE(g.blnBallHeld);
    hh.MouseMove(c.x, c.y, c.buttons);
    EXPECT_EQ(g.blnBallHeld, !c.launched);
    EXPECT_FLOAT_EQ(g.sngBallDX, c.dx);
    EXPECT_FLOAT_EQ(g.sngBallDY, c.dy);
  }
}

TEST_F(Brikkon, LaunchOnTheFirstMoveAfterLoadSendsTheBallDownAndIsClampedAtTheNextStep) {
  h.Advance(45);
  StepByHand();
  h.MouseMove(300, 1995, form::kLeftButton);
  EXPECT_FALSE(f.blnBallHeld);
  EXPECT_FLOAT_EQ(f.sngBallDX, 1200);  // four times 300 − 0
  EXPECT_FLOAT_EQ(f.sngBallDY, 1995);  // the pointer's y, since the last y was 0
  const float left = f.shpBall.Left, top = f.shpBall.Top;
  f.subMain();
  EXPECT_FLOAT_EQ(f.sngBallDX, 150);
  EXPECT_FLOAT_EQ(f.sngBallDY, 100);
  EXPECT_FLOAT_EQ(f.shpBall.Left, left + 150);
  EXPECT_FLOAT_EQ(f.shpBall.Top, top + 200);
}

TEST_F(Brikkon, MainStepRunsEvery45msOnSheetOneAndTwiceATickWithTwoStepsPerTick) {
  h.Advance(45);
  Play(3000, 4500, -10, 0);
  h.Advance(450);
  EXPECT_FLOAT_EQ(f.shpBall.Left, 3000 - 10 * 10);
  f.intStepsPerTick = 2;
  h.Advance(45);
  EXPECT_FLOAT_EQ(f.shpBall.Left, 3000 - 12 * 10);
}

TEST_F(Brikkon, BatFollowsThePointerFourTimesAndStaysWithinTheWallsOuterEdges) {
  h.Advance(45);
  h.MouseMove(1050, 3000);  // the first move after load: 4 × 1050 to the right
  EXPECT_FLOAT_EQ(f.shpPad.Left, 3600 + 4200);
  h.MouseMove(750, 3000);
  EXPECT_FLOAT_EQ(f.shpPad.Left, 3600 + 4200 - 1200);
  h.MouseMove(3000, 3000);
  EXPECT_FLOAT_EQ(f.shpPad.Left, 9615 - 1456) << "against the right wall's outer edge";
  h.MouseMove(0, 3000);
  EXPECT_FLOAT_EQ(f.shpPad.Left, 0);
  EXPECT_FLOAT_EQ(f.shpPad.Top, 5500) << "a resting ball keeps the bat at its height";

  Play(4000, 4500, 0, 0);
  h.MouseMove(0, 2895);
  EXPECT_FLOAT_EQ(f.shpPad.Top, 5500 - 420);
  h.MouseMove(0, 0);
  EXPECT_FLOAT_EQ(f.shpPad.Top, 1000);
  h.MouseMove(0, 3000);
  EXPECT_FLOAT_EQ(f.shpPad.Top, 6000);
}

TEST(BallAndBat, WallsSendTheBallAwayFlashAndSound) {
  struct Case {
    const char* name;
    float left, top, dx, dy;
    float wantDX, wantDY;
    int wall;  // 0 left, 1 right, 2 top
  } cases[] = {
      {"left wall", 300, 4500, -100, 0, 100, 0, 0},
      {"right wall", 9000, 4500, 120, 0, -120, 0, 1},
      {"top wall", 4000, 400, 0, -80, 0, 80, 2},
      // A ball still in a wall and already leaving it keeps its way out.
      {"leaving the left wall", 100, 4500, 50, 0, 50, 0, 0},
      {"leaving the right wall", 9200, 4500, -40, 0, -40, 0, 1},
      {"leaving the top wall", 4000, 100, 0, 30, 0, 30, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game game;
    auto& hh = game.h;
    auto& g = game.f;
    g.Timer1.Enabled = false;
    g.blnBallHeld = false;
    g.shpBall.Left = c.left;
    g.shpBall.Top = c.top;
    g.sngBallDX = c.dx;
    g.sngBallDY = c.dy;
    g.subMain();
    EXPECT_FLOAT_EQ(g.sngBallDX, c.wantDX);
    EXPECT_FLOAT_EQ(g.sngBallDY, c.wantDY);
    form::Shape* walls[] = {&g.shpLeftBarrier, &g.shpRightBarrier, &g.shpTopBarrier};
    form::Integer* flashes[] = {&g.intLeftFlash, &g.intRightFlash, &g.intTopFlash};
    for (int w = 0; w < 3; ++w) {
      EXPECT_EQ(walls[w]->FillColor, w == c.wall ? kCyan : kNavy) << w;
      EXPECT_EQ(*flashes[w], w == c.wall ? 2 : 0) << w;
    }
    ASSERT_EQ(hh.sounds().size(), 1u);
    EXPECT_EQ(hh.sounds()[0].file, "bounce.wav");
    EXPECT_TRUE(hh.sounds()[0].async);
  }
}

// A ball left deep in the left wall, still heading into it, must not ride along the wall.
TEST_F(Brikkon, BallInsideTheLeftWallWorksItsWayOutAndCrossesToTheFarSide) {
  Play(100, 4500, -30, 0);
  int steps = 0;
  while (f.shpBall.Left <= f.shpLeftBarrier.Left + f.shpLeftBarrier.Width && steps < 20) {
    h.Advance(45);
    ++steps;
  }
  EXPECT_LE(steps, 10) << "clear of the wall within a few steps";
  // From there it travels level to the right wall without touching the left one again.
  for (;;) {
    h.Advance(45);
    if (f.shpBall.Left + f.shpBall.Width >= f.shpRightBarrier.Left) break;
    ASSERT_LT(++steps, 400);
    ASSERT_GT(f.shpBall.Left, f.shpLeftBarrier.Left + f.shpLeftBarrier.Width) << "step " << steps;
    ASSERT_GT(f.sngBallDX, 0) << "step " << steps;
  }
  EXPECT_LT(f.sngBallDX, 0) << "the right wall turned it";
  EXPECT_FLOAT_EQ(f.shpBall.Top, 4500);
}

TEST_F(Brikkon, TouchedWallShowsCyanForTwoToThreeFlashTicks) {
  StepByHand();
  h.Advance(50);  // just after a tick of the flash timer
  Play(300, 4500, -100, 0);
  f.subMain();
  h.Advance(50);
  EXPECT_EQ(f.shpLeftBarrier.FillColor, kCyan);
  h.Advance(50);
  EXPECT_EQ(f.shpLeftBarrier.FillColor, kCyan);
  h.Advance(50);
  EXPECT_EQ(f.shpLeftBarrier.FillColor, kNavy);
  EXPECT_EQ(f.intLeftFlash, 0);
}

TEST(BallAndBat, MachineWithoutWaveOutputFlashesTheWallsSilently) {
  Game game(false);
  auto& hh = game.h;
  auto& g = game.f;
  EXPECT_FALSE(g.blnSound);
  g.Timer1.Enabled = false;
  g.blnBallHeld = false;
  g.shpBall.Left = 300;
  g.shpBall.Top = 4500;
  g.sngBallDX = -100;
  g.subMain();
  EXPECT_EQ(g.shpLeftBarrier.FillColor, kCyan);
  EXPECT_TRUE(hh.sounds().empty());
}

// The bat at 3000 (1456 wide, centre 3728), its last motion 20 left and 10 up.
TEST(BallAndBat, BatBendsTheBallByWhereItLands) {
  struct Case {
    const char* name;
    float centre;  // the ball's centre x after its move
    bool contact;
    float wantDX, wantDY;
  } cases[] = {
      {"at the centre the move is kept", 3728, true, 30, -60},
      {"at the right end five times the motion", 4456, true, 30 - 5 * 20, -60},
      {"at the left end five times the motion", 3000, true, 30 - 5 * 20, -60},
      {"a half twip from the centre rounds to even", 3728.5f, true, 30, -60},
      {"just past the end there is no contact", 4457, false, 30, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game game;
    auto& hh = game.h;
    auto& g = game.f;
    g.Timer1.Enabled = false;
    g.shpPad.Left = 3000;
    g.blnBallHeld = false;
    g.shpBall.Left = c.centre - 127.5f - 30;
    g.shpBall.Top = 5150;  // falls 100 to overlap the bat's top at 5500
    g.sngBallDX = 30;
    g.sngBallDY = 50;
    g.sngMouseDX = 20;
    g.sngMouseDY = 10;
    g.subMain();
    EXPECT_FLOAT_EQ(g.sngBallDX, c.wantDX);
    EXPECT_FLOAT_EQ(g.sngBallDY, c.wantDY);
    EXPECT_EQ(c.contact ? 1 : 0, int(hh.sounds().size()));
    if (c.contact) {
      EXPECT_EQ(hh.sounds()[0].file, "bounce2.wav");
    }
  }
}

TEST_F(Brikkon, MouseMemoryIsForgottenByItsTimer) {
  h.Advance(45);
  h.MouseMove(1050, 3000);
  EXPECT_NE(f.sngMouseDX, 0);
  h.Advance(500);
  EXPECT_EQ(f.sngMouseDX, 0);
  EXPECT_EQ(f.sngMouseDY, 0);
}

// The cannon, its missile and what the missile strikes.
#include "support.h"

namespace {
// Launches a missile at column x from y and steps it until it ends or its tests pass `stopY`.
void Shoot(Form1& f, int x, int y, int stopY) {
  f.blnMissileOn = true;
  f.intMissileX = int16_t(x);
  f.intMissileY = int16_t(y);
  for (int step = 0; step < 200 && f.blnMissileOn && f.intMissileY - 9 > stopY; ++step) f.MoveMissile();
}
}  // namespace

TEST(Missile, FliesFourSixteenThirtySixOrSixtyFourPixelsATickBySpeed) {
  const int perTick[] = {0, 4, 16, 36, 64};
  for (int16_t speed = 1; speed <= 4; ++speed) {
    Game g;
    Form1& f = g.f;
    g.Play();
    f.intMissileSpeed = speed;
    f.blnMissileOn = true;
    f.intMissileX = 130;  // the open ground between two bases
    f.intMissileY = 412;
    g.Pass();
    EXPECT_TRUE(f.blnMissileOn) << "speed " << speed;
    EXPECT_EQ(f.intMissileY, 412 - perTick[speed]) << "speed " << speed;
    EXPECT_EQ(f.Point(130, f.intMissileY), form::RGB(0, 255, 0));
    EXPECT_EQ(f.Point(130, f.intMissileY + 1), kBlack) << "the old place is erased";
  }
}

TEST(Missile, DestroysALiveInvaderButFliesOnThroughAnExplodingOne) {
  for (bool exploding : {false, true}) {
    SCOPED_TRACE(exploding ? "exploding" : "live");
    Game g;
    Form1& f = g.f;
    g.Play();
    g.Pass();  // images now stand in formation
    if (exploding) {
      f.blnInvDead[26] = true;
      f.inv(25).Picture = form::LoadPicture(form::AppFile("invexpl.bmp"));
    }
    const int x = int(f.inv(25).Left.get()) + 8;
    Shoot(f, x, 300, int(f.inv(25).Top.get()) - 2);
    EXPECT_EQ(f.blnMissileOn, exploding);
    EXPECT_EQ(f.intKills, exploding ? 0 : 1);
    EXPECT_EQ(f.dblScore, exploding ? 0 : 100);
    EXPECT_EQ(f.Timer1.Interval.get(), exploding ? 1000 : 930);
  }
}

TEST(Missile, KillScoresGrowWithTheWaveAndTheKillsAndTheLowestInvaderGives80More) {
  struct Case {
    int wave, kills, target;
    double points;
  };
  const Case cases[] = {
      {1, 0, 26, 100}, {1, 10, 26, 110}, {1, 28, 26, 120}, {3, 0, 26, 300},
      {3, 4, 26, 310}, {3, 7, 26, 320},  {1, 0, 25, 180},  // 25: the first of the bottom row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("wave " + std::to_string(c.wave) + ", " + std::to_string(c.kills) + " kills, invader " +
                 std::to_string(c.target));
    Game g;
    Form1& f = g.f;
    g.Play();
    g.Pass();
    f.intWave = int16_t(c.wave);
    f.intKills = int16_t(c.kills);
    ASSERT_EQ(f.intLowest, 25);
    const int x = int(f.inv(c.target - 1).Left.get()) + 8;
    Shoot(f, x, 300, 200);
    EXPECT_TRUE(f.blnInvDead[c.target]);
    EXPECT_EQ(f.dblScore, c.points);
    EXPECT_EQ(f.intKills, c.kills + 1);
    EXPECT_EQ(g.h.SoundsOf("invader.wav"), 1);
  }
}

TEST(Missile, HitsInAttractModeScoreNothing) {
  Game g;
  Form1& f = g.f;
  g.Pass();
  Shoot(f, int(f.inv(25).Left.get()) + 8, 300, 200);
  EXPECT_TRUE(f.blnInvDead[26]);
  EXPECT_EQ(f.dblScore, 0);
}

TEST(Missile, ShootsDownABombInItsPath) {
  Game g;
  Form1& f = g.f;
  g.Play();
  f.sngBombX[1] = 130;
  f.sngBombY[1] = 380;
  f.Line(130, 380, 132, 382, form::RGB(255, 255, 0), form::BF);
  Shoot(f, 130, 400, 300);
  EXPECT_FALSE(f.blnMissileOn);
  EXPECT_EQ(f.sngBombX[1], 0);
  EXPECT_EQ(f.Point(131, 381), kBlack);
  EXPECT_GT(f.intMissileY, 370);
}

TEST(Missile, ChipsABaseUnlessTheInvasionHasBegun) {
  for (int invasion : {0, 1}) {
    SCOPED_TRACE("invasion " + std::to_string(invasion));
    Game g;
    Form1& f = g.f;
    g.Play();
    f.intInvasion = int16_t(invasion);
    Shoot(f, 180, 412, 300);  // up through base 0
    EXPECT_EQ(f.blnMissileOn, invasion == 1) << "stopped at y " << f.intMissileY;
    if (invasion == 0) {
      EXPECT_GT(f.intMissileY, 340);
      int black = 0;  // beside the missile's own column, in what was solid base
      for (int x = 174; x <= 185; ++x)
        for (int y = 352; y <= 359; ++y) black += (x < 180 || x > 181) && f.Point(float(x), float(y)) == kBlack;
      EXPECT_GT(black, 10) << "chips where it struck";
    }
  }
}

TEST(Cannon, RestsAtZeroOnTheLeftAnd590OnTheRight) {
  struct Case {
    int from, dir, rest;
  };
  for (const Case c : {Case{3, -1, 0}, Case{585, 1, 590}}) {
    Game g;
    Form1& f = g.f;
    f.intCannonX = int16_t(c.from);
    f.intCannonDir = int16_t(c.dir);
    for (int k = 0; k < 12; ++k) f.MoveCannon();
    EXPECT_EQ(f.intCannonX, c.rest);
    EXPECT_EQ(f.Image36.Left.get(), float(c.rest));
  }
}

TEST(Cannon, ThePlayerFiresFromTheMuzzleWithASoundTheAutopilotSilentlyFromHigher) {
  Game g;
  Form1& f = g.f;
  g.h.ClearSounds();
  f.intCannonX = 200;
  f.AutoPilot();
  EXPECT_TRUE(f.blnMissileOn);
  EXPECT_EQ(f.intMissileY, 405);
  EXPECT_EQ(f.intMissileX - f.intCannonX, 14);
  EXPECT_EQ(g.h.SoundsOf("Fire.wav"), 0);

  g.Play();
  f.intCannonX = 200;
  g.h.KeyDown(17, 2);  // Ctrl alone
  g.h.KeyUp(17, 0);
  EXPECT_TRUE(f.blnMissileOn);
  EXPECT_EQ(f.intMissileX, 214);
  EXPECT_EQ(f.intMissileY, 412);
  EXPECT_EQ(g.h.SoundsOf("Fire.wav"), 1);
}

// The formation's layout and march, the animation and its notes, and the bombs.
#include "support.h"

namespace {
struct LayoutCase {
  const char* skill;
  int wave;
  float x1, dx, y1, dy;
};

form::Menu& SkillItem(Form1& f, const std::string& skill) {
  if (skill == "Easy") return f.mnuEasy(10);
  if (skill == "Hard") return f.mnuHard(12);
  return f.mnuMedium(11);
}
}  // namespace

TEST(Formation, WaveLayoutsFollowTheSkillAndStopSinkingAtTheCap) {
  const LayoutCase cases[] = {
      {"Medium", 1, 56, 36, 117, 35}, {"Easy", 1, 46, 26, 112, 30},   {"Hard", 1, 66, 46, 122, 40},
      {"Easy", 10, 46, 26, 256, 30},  {"Easy", 11, 46, 26, 260, 30},  {"Easy", 14, 46, 26, 260, 30},
      {"Medium", 8, 56, 36, 229, 35}, {"Medium", 9, 56, 36, 245, 35}, {"Medium", 12, 56, 36, 245, 35},
      {"Hard", 7, 66, 46, 218, 40},   {"Hard", 8, 66, 46, 220, 40},   {"Hard", 20, 66, 46, 220, 40},
  };
  Game g;
  Form1& f = g.f;
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(std::string(c.skill) + " wave " + std::to_string(c.wave));
    g.h.Choose(SkillItem(f, c.skill));
    f.intWave = int16_t(c.wave);
    f.SetUpWave();
    for (int col = 1; col <= 6; ++col) EXPECT_EQ(f.sngInvX[col], c.x1 + c.dx * float(col - 1));
    for (int row = 1; row <= 5; ++row) EXPECT_EQ(f.sngInvY[(row - 1) * 6 + 1], c.y1 + c.dy * float(row - 1));
    EXPECT_EQ(f.Timer1.Interval.get(), 1000);
    EXPECT_EQ(f.inv(29).Left.get(), f.sngInvX[30]) << "the pause shows the new formation";
    EXPECT_EQ(f.inv(29).Top.get(), f.sngInvY[30]);
  }
}

TEST(Formation, AnEdgeReversesAndSpeedsUpTheMarchThenLowersItOnTheNextPass) {
  Game g;
  Form1& f = g.f;
  f.sngMarchStep = 2;
  for (int i = 1; i <= 30; ++i) f.sngInvX[i] += 600 - 236 - 1;  // column 6 at 599, one step from the edge
  const float y1 = f.sngInvY[1];
  g.Pass();
  EXPECT_TRUE(f.blnAtEdge);
  EXPECT_FLOAT_EQ(f.sngMarchStep, -2.04f);
  EXPECT_EQ(f.sngDescent, 14);
  EXPECT_EQ(f.Timer1.Interval.get(), 930);
  EXPECT_EQ(f.sngInvY[1], y1) << "the descent comes on the next pass";
  g.Pass();
  EXPECT_EQ(f.sngInvY[1], y1 + 14);
  EXPECT_FALSE(f.blnAtEdge);
  EXPECT_FLOAT_EQ(f.sngMarchStep, -2.04f);
}

TEST(Formation, TheMarchStepIsClampedAtFifteenPixelsAPass) {
  Game g;
  Form1& f = g.f;
  g.h.Choose(f.mnuHard(12));
  f.sngMarchStep = 14.9f;
  f.sngInvX[6] = 595;
  g.Pass();
  EXPECT_EQ(f.sngMarchStep, -15.0f);
  EXPECT_EQ(f.sngDescent, 18);
  f.sngInvX[6] = 300;
  f.sngMarchStep = 40;
  g.Pass();
  EXPECT_EQ(f.sngMarchStep, 15.0f);
}

TEST(Formation, OnlyLiveInvadersTurnTheFormationAndCountAsLowest) {
  Game g;
  Form1& f = g.f;
  f.sngInvX[6] = 640;  // far past the edge, but dead
  f.blnInvDead[6] = true;
  for (int i = 25; i <= 30; ++i) f.blnInvDead[i] = true;
  g.Pass();
  EXPECT_FALSE(f.blnAtEdge);
  EXPECT_EQ(f.intLowest, 19) << "the first of the lowest live row";
}

TEST(Formation, AnInvaderBelow300RemovesTheBasesForTheRestOfTheWave) {
  Game g;
  Form1& f = g.f;
  for (int wave : {3, 4}) {
    f.intWave = int16_t(wave);
    f.SetUpWave();
    g.Pass();
    const bool gone = wave == 4;  // the bottom row starts at 289 in wave 3 and at 305 in wave 4
    EXPECT_EQ(f.intInvasion, gone ? 1 : 0) << "wave " << wave;
    for (int b = 0; b <= 4; ++b) EXPECT_EQ(bool(f.imgbases(b).Visible), !gone) << "wave " << wave;
  }
}

TEST(Formation, ALandingEndsTheGameAndTheNextAttractWaveBegins) {
  Game g;
  Form1& f = g.f;
  g.Play();
  f.dblScore = 1234;
  f.intWave = 5;
  f.sngInvY[30] = 391;
  g.Pass();
  EXPECT_EQ(f.intGameState, 1);
  EXPECT_EQ(f.intWave, 1);
  EXPECT_EQ(f.intInvasion, 0);
  EXPECT_EQ(f.dblScore, 1234) << "the score stays on show through attract mode";
  EXPECT_EQ(f.lblRating.Caption.get(), "BEGINNER");
  EXPECT_FALSE(f.lblRating.Visible);
}

TEST(Formation, AnimationSwapsFramesHidesTheFallenAndPlaysFourNotesInTurn) {
  Game g;
  Form1& f = g.f;
  g.h.ClearSounds();
  const form::Picture frame0 = form::LoadPicture(form::AppFile("invader.bmp"));
  const form::Picture frame1 = form::LoadPicture(form::AppFile("invader1.bmp"));
  f.blnInvDead[7] = true;
  f.AnimateInvaders();
  EXPECT_FALSE(f.inv(6).Visible);
  EXPECT_TRUE(f.inv(7).Visible);
  EXPECT_TRUE(f.inv(0).Picture.get() == frame0) << "the first tick after load shows the first frame again";
  f.AnimateInvaders();
  EXPECT_TRUE(f.inv(0).Picture.get() == frame1);
  for (int k = 0; k < 3; ++k) f.AnimateInvaders();
  EXPECT_EQ(g.h.SoundFiles(),
            (std::vector<std::string>{"note1.wav", "note2.wav", "note3.wav", "note4.wav", "note1.wav"}));
}

namespace {
struct BombCase {
  const char* what;
  float x, y;  // slot 1 before the step (fall 1 pixel)
  int cannonX;
  enum { Falls, CannonHit, Chips, Vanishes } outcome;
};
}  // namespace

TEST(Bombs, StrikeOnlyBelow320HitTheCannonWithinItsRangeAndChipOtherwise) {
  const BombCase cases[] = {
      {"over a base but above y 320", 180, 318, 300, BombCase::Falls},
      {"on a base below y 320", 180, 330, 300, BombCase::Chips},
      {"on open ground", 130, 380, 300, BombCase::Falls},
      {"on the cannon's barrel", 312, 401, 300, BombCase::CannonHit},
      {"on the cannon's left edge", 300, 425, 300, BombCase::CannonHit},
      {"on the cannon's track, beyond its range", 329, 425, 300, BombCase::Chips},
      {"past y 450", 312, 450, 300, BombCase::Vanishes},
  };
  for (const BombCase& c : cases) {
    SCOPED_TRACE(c.what);
    Game g;
    Form1& f = g.f;
    g.Play();
    g.h.ClearSounds();
    f.intBombCount = 1;
    f.intCannonX = int16_t(c.cannonX);
    f.MoveCannon();
    f.intCannonDir = 0;
    f.sngBombX[1] = c.x;
    f.sngBombY[1] = c.y;
    f.sngBombV[1] = 1;
    f.MoveBombs();
    switch (c.outcome) {
      case BombCase::Falls:
        EXPECT_EQ(f.sngBombY[1], c.y + 1);
        EXPECT_EQ(f.Point(c.x, c.y + 1), form::RGB(255, 255, 0));
        EXPECT_EQ(f.intLives, 3);
        break;
      case BombCase::CannonHit:
        EXPECT_EQ(f.intLives, 2);
        EXPECT_EQ(f.intCannonX, 1);
        EXPECT_EQ(g.h.SoundsOf("Smallexp.wav"), 1);
        EXPECT_EQ(f.sngBombX[1], 0);
        break;
      case BombCase::Chips: {
        EXPECT_EQ(f.intLives, 3);
        EXPECT_EQ(f.sngBombX[1], 0);
        int black = 0;
        for (int dx = -7; dx <= 7; ++dx)
          for (int dy = -9; dy <= 9; ++dy) black += f.Point(c.x + float(dx), c.y + 1 + float(dy)) == kBlack;
        EXPECT_GT(black, 60) << "the chips leave a dent";
        break;
      }
      case BombCase::Vanishes:
        EXPECT_EQ(f.sngBombX[1], 0);
        EXPECT_EQ(f.intLives, 3);
        break;
    }
  }
}

TEST(Bombs, TheLastLifeLostEndsTheGameAndTheSweepGoesOnWithTheNewWave) {
  Game g;
  Form1& f = g.f;
  g.Play();
  f.intLives = 1;
  f.intCannonX = 300;
  f.MoveCannon();
  f.intBombCount = 3;
  f.sngBombX[2] = 312;
  f.sngBombY[2] = 401;
  f.sngBombV[2] = 1;
  f.MoveBombs();
  EXPECT_EQ(f.intGameState, 1);
  EXPECT_EQ(f.intLives, 0);
  // The sweep restarted from slot 1 after the reset: all three slots hold fresh bombs.
  for (int j = 1; j <= 3; ++j) EXPECT_EQ(f.sngBombV[j], float(1 * 1.05)) << "slot " << j;
}

TEST(Bombs, ACannonHitWhereItIsPutBackShowsItAgainAndItCanBeHitAgain) {
  Game g;
  Form1& f = g.f;
  g.Play();
  f.intBombCount = 1;
  f.intCannonX = 1;
  f.MoveCannon();
  ASSERT_NE(f.Point(13, 405), kBlack) << "the barrel";
  for (int lives = 2; lives >= 1; --lives) {
    f.sngBombX[1] = 13;
    f.sngBombY[1] = 401;
    f.sngBombV[1] = 1;
    f.MoveBombs();
    EXPECT_EQ(f.intLives, lives);
    EXPECT_EQ(f.intCannonX, 1);
    EXPECT_NE(f.Point(13, 405), kBlack) << "the cannon shows where it stands";
  }
}

TEST(Bombs, ThirtyFastBombsEachStartUnderARandomLiveInvader) {
  Game g;
  Form1& f = g.f;
  g.h.Choose(f.mnu30(31));
  g.h.Choose(f.mnuHigh(34));
  for (int i = 1; i <= 30; i += 2) f.blnInvDead[i] = true;
  f.Timer2_Timer();
  for (int j = 1; j <= 30; ++j) {
    bool fromLive = false;
    for (int i = 2; i <= 30; i += 2)
      fromLive = fromLive || (f.sngBombX[j] == f.sngInvX[i] + 5 && f.sngBombY[j] > f.sngInvY[i] + 9 &&
                              f.sngBombY[j] < f.sngInvY[i] + 12);
    EXPECT_TRUE(fromLive) << "slot " << j;
    EXPECT_FLOAT_EQ(f.sngBombV[j], float(float(1 * 1.05) * 1.05)) << "two steps in one tick";
  }
}

TEST(Formation, ALandingAfterAnEdgeOnTheSamePassTurnsTheNewFormation) {
  Game g;
  Form1& f = g.f;
  g.Play();
  f.sngInvX[1] = 5;     // crosses the left edge first in the loop
  f.sngInvY[30] = 391;  // then lands
  g.Pass();
  EXPECT_EQ(f.intGameState, 1);
  EXPECT_EQ(f.Timer1.Interval.get(), 930);
  EXPECT_FLOAT_EQ(f.sngMarchStep, -0.765f);
  const float y1 = f.sngInvY[1];
  g.Pass();
  EXPECT_EQ(f.sngInvY[1], y1 + 14) << "one descent on the new formation's first pass";
}

TEST(Formation, TheWavePauseHoldsTheGameAndInputWaitsUntilItEnds) {
  Game g;
  Form1& f = g.f;
  g.Play();
  const double t0 = g.h.Now();
  g.h.At(t0 + 500, [&] { g.h.KeyDown(13); });
  f.WaveCleared();
  EXPECT_GE(g.h.Now() - t0, 1000);
  EXPECT_FALSE(f.mnuGame(1).Visible) << "Enter arrived during the pause and has not been handled yet";
  EXPECT_TRUE(f.Timer1.Enabled);
  g.h.Advance(1);
  EXPECT_TRUE(f.mnuGame(1).Visible);
}

TEST(Bombs, ALoneInvaderStandingAtXMinus5DropsNothingAndNeverHangsTheGame) {
  Game g;
  Form1& f = g.f;
  for (int i = 1; i <= 30; ++i) f.blnInvDead[i] = i != 12;
  f.sngInvX[12] = -5;  // its bomb would start at x 0, the mark of an empty slot
  f.intBombCount = 3;
  f.MoveBombs();
  for (int j = 1; j <= 3; ++j) EXPECT_EQ(f.sngBombX[j], 0);
  f.sngInvX[12] = 40;
  f.MoveBombs();
  EXPECT_EQ(f.sngBombX[1], 45);
}

TEST(ShootingStar, StepsInItsRandomColourAndGoesOnceBelowY200OrPastItsLife) {
  Game g;
  Form1& f = g.f;
  auto launch = [&](int y, int life) {
    f.intStarX = 300;
    f.intStarY = int16_t(y);
    f.intStarDX = -12;
    f.intStarDY = 7;
    f.intStarLife = int16_t(life);
    f.intStarSteps = 0;
  };
  form::detail::ResetRandom();
  const int green = int(form::Int(form::Rnd() * 255));
  const int blue = int(form::Int(form::Rnd() * 255));
  ASSERT_NE(green, blue);

  launch(50, 100);
  form::detail::ResetRandom();
  f.Timer4_Timer();
  EXPECT_EQ(g.h.Point(300, 50), kBlack);
  EXPECT_EQ(g.h.Point(288, 57), form::RGB(255, green, blue)) << "green is drawn before blue";
  EXPECT_EQ(f.intStarLife, 100);

  launch(195, 100);  // steps to y 202
  f.Timer4_Timer();
  EXPECT_EQ(f.intStarLife, 0);
  EXPECT_EQ(g.h.Point(288, 202), kBlack);

  launch(50, 1);
  f.Timer4_Timer();
  EXPECT_EQ(f.intStarLife, 1) << "one step within its life";
  f.Timer4_Timer();
  EXPECT_EQ(f.intStarLife, 0);
}

// The formation's top is formed in checked 16-bit arithmetic: a wave number that takes it past
// 32767 is the overflow error, not a top that wrapped round or was formed wider.
TEST(Formation, TheTopOfAWaveIsFormedInCheckedIntegerArithmetic) {
  Game g;
  g.f.intWave = 2043;  // 16 x 2043 + 66 = 32754
  g.f.SetUpWave();
  g.f.intWave = 2044;
  try {
    g.f.SetUpWave();
    ADD_FAILURE() << "wave 2044 was set up";
  } catch (const form::detail::RuntimeFailure& e) {
    EXPECT_EQ(e.number, 6);
  }
}

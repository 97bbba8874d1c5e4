// The mothership, wave bonuses and lives, ratings and the status labels.
#include "support.h"

TEST(Mothership, TheBonusGrowsTheNearerItsCentreIsHit) {
  struct Case {
    int d, factor;
    const char* shown;
  };
  const Case cases[] = {{0, 40, " 10000"}, {1, 20, " 5000"}, {3, 16, " 4000"}, {7, 12, " 3000"},
                        {15, 8, " 2000"},  {23, 4, " 1000"}, {31, 2, " 500"},  {32, 1, " 250"}};
  Game g;
  Form1& f = g.f;
  g.Play();
  for (const Case& c : cases) {
    SCOPED_TRACE("d = " + std::to_string(c.d));
    f.dblScore = 0;
    f.blnMotherOn = true;
    f.intMotherX = 200;
    f.intMotherY = 70;
    f.intMissileX = int16_t(200 + 32 - c.d);
    f.MothershipHit();
    EXPECT_EQ(f.intBonusFactor, c.factor);
    EXPECT_EQ(f.dblScore, 250.0 * c.factor);
    EXPECT_EQ(f.lblbonus.Caption.get(), c.shown);
    EXPECT_TRUE(f.lblbonus.Visible);
    EXPECT_EQ(f.lblbonus.Left.get(), 200.0f);
    EXPECT_FALSE(f.blnMotherOn);
    EXPECT_FALSE(f.Imgmothership.Visible);
  }
  // The other side of the centre counts the same.
  f.intMissileX = 200 + 32 + 7;
  f.MothershipHit();
  EXPECT_EQ(f.intBonusFactor, 12);
}

TEST(Mothership, AMissileStrikingTheFlyingShipHitsItAndTheBonusLabelGoesAfter19Passes) {
  Game g;
  Form1& f = g.f;
  g.Play();
  g.h.ClearSounds();
  f.blnMotherOn = true;
  f.blnMotherSound = false;
  f.intMotherX = 100;
  f.intMotherY = 70;
  f.MoveMothership();  // shows the ship at 100, 70
  EXPECT_TRUE(f.Imgmothership.Visible);
  EXPECT_EQ(g.Count("mother.wav"), 1);
  f.blnMissileOn = true;
  f.intMissileX = 132;
  f.intMissileY = 120;
  for (int k = 0; k < 20 && f.blnMissileOn; ++k) f.MoveMissile();
  EXPECT_FALSE(f.blnMotherOn);
  EXPECT_EQ(g.Count("expl.wav"), 1);
  EXPECT_EQ(f.intBonusFactor, 16) << "the ship's data is one pass ahead of its image: d = |103 - 132 + 32|";
  EXPECT_TRUE(f.lblbonus.Visible);
  for (int pass = 1; pass <= 18; ++pass) f.MoveInvaders();
  EXPECT_TRUE(f.lblbonus.Visible);
  f.MoveInvaders();
  EXPECT_FALSE(f.lblbonus.Visible);
}

TEST(Waves, ClearingAWaveGivesItsBonusAndWaves10And20AnExtraLife) {
  struct Case {
    int cleared, lives;
    double bonus;
  };
  // From wave 33 on the bonus no longer fits 16 bits; it goes on growing and the game goes on.
  const Case cases[] = {{1, 3, 2000}, {9, 4, 10000}, {10, 3, 11000}, {19, 4, 20000}, {32, 3, 33000}, {40, 3, 41000}};
  for (const Case& c : cases) {
    SCOPED_TRACE("wave " + std::to_string(c.cleared) + " cleared");
    Game g;
    Form1& f = g.f;
    g.Play();
    f.intWave = int16_t(c.cleared);
    f.dblScore = 0;
    f.WaveCleared();
    EXPECT_EQ(f.intWave, c.cleared + 1);
    EXPECT_EQ(f.intLives, c.lives);
    EXPECT_EQ(f.dblScore, c.bonus);
    EXPECT_EQ(f.intKills, 0);
  }
}

TEST(Waves, TheThirtiethKillSetsUpTheNextWaveInsideTheMissileStep) {
  Game g;
  Form1& f = g.f;
  g.Play();
  g.Pass();
  for (int i = 1; i <= 30; ++i) f.blnInvDead[i] = i != 26;
  f.intKills = 29;
  const int x = int(f.inv(25).Left.get()) + 8;
  f.blnMissileOn = true;
  f.intMissileX = int16_t(x);
  f.intMissileY = 300;
  for (int k = 0; k < 40 && f.blnMissileOn; ++k) f.MoveMissile();
  EXPECT_EQ(f.intWave, 2);
  EXPECT_EQ(f.intKills, 0);
  EXPECT_EQ(f.dblScore, 120 + 2000);
  for (int i = 1; i <= 30; ++i) EXPECT_FALSE(f.blnInvDead[i]);
  EXPECT_EQ(f.sngInvY[1], 35 + 98) << "wave 2 starts 16 lower";
}

TEST(GameOver, TheRatingCountsTheThresholdsTheScoreExceeds) {
  struct Case {
    double score;
    const char* rating;
  };
  const Case cases[] = {{0, "BEGINNER"},      {10000, "BEGINNER"}, {10001, "TRY AGAIN"},   {20001, "SPACE-CADET"},
                        {40001, "WELL DONE"}, {60001, "EXPERT"},   {80001, "INVADER-KING"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rating);
    Game g;
    Form1& f = g.f;
    g.Play();
    f.dblScore = c.score;
    f.dblHighScore = 1e9;  // no name entry here
    f.intGameState = 2;
    f.GameOver();
    EXPECT_EQ(f.lblRating.Caption.get(), c.rating);
    EXPECT_EQ(f.intGameState, 1);
    EXPECT_EQ(f.intRating, 0) << "the reset clears it for the next game";
    EXPECT_FALSE(f.lblGameOver.Visible);
  }
}

TEST(GameOver, DoesNothingUnlessTheGameIsEnding) {
  Game g;
  Form1& f = g.f;
  g.Play();
  f.intWave = 6;
  f.GameOver();
  EXPECT_EQ(f.intGameState, 0);
  EXPECT_EQ(f.intWave, 6);
}

TEST(StatusLabels, ShowScoreLivesWaveAndTheBestWithTheirLeadingBlanks) {
  Game g;
  Form1& f = g.f;
  g.Play();
  f.dblHighScore = 5000;
  f.strHighName = "Ann";
  f.dblScore = 3300;
  f.intLives = 2;
  f.intWave = 7;
  f.lblspeed.Visible = true;
  f.Timer3_Timer();
  EXPECT_EQ(f.Label1.Caption.get(), "High Score:  5000  (Ann)");
  EXPECT_EQ(f.Label2.Caption.get(), "Lives:  2");
  EXPECT_EQ(f.Label3.Caption.get(), "Score:  3300");
  EXPECT_EQ(f.lblwave.Caption.get(), "Wave:  7");
  EXPECT_FALSE(f.lblspeed.Visible);
  EXPECT_FALSE(f.blnNewHigh);
  // Beyond the best, the best follows the score under the name "!".
  f.dblScore = 5250;
  f.Timer3_Timer();
  EXPECT_TRUE(f.blnNewHigh);
  EXPECT_EQ(f.dblHighScore, 5250);
  EXPECT_EQ(f.Label1.Caption.get(), "High Score:  5250  (!)");
}

namespace {
// Sees the screen at every hold of the program, on top of the harness's clock.
struct WatchingClock : form::detail::Clock {
  form::detail::Clock* inner;
  std::function<void(double)> on_hold;
  explicit WatchingClock(form::detail::Clock* c) : inner(c) {}
  double Now() override { return inner->Now(); }
  form::detail::WallTime Wall() override { return inner->Wall(); }
  uint32_t TickCount() override { return inner->TickCount(); }
  void Hold(double ms) override {
    on_hold(ms);
    inner->Hold(ms);
  }
};
}  // namespace

TEST(GameOver, TheConfettiShowsInBatchesWhileTheGameIsHeldThenThePauseFollows) {
  Game g;
  Form1& f = g.f;
  g.Play();
  f.intGameState = 2;
  auto& rt = form::detail::Session::Current();
  WatchingClock watch(rt.clock);
  std::vector<std::pair<double, int>> holds;  // each hold's length and the green boxes shown then
  watch.on_hold = [&](double ms) {
    int n = 0;
    for (int y = 380; y < 436; y += 2)
      for (int x = 60; x < 600; x += 2) {
        const form::Colour c = f.Point(float(x), float(y));
        n += c != kBlack && (c & 0xFF) == 0 && ((c >> 16) & 0xFF) == 0;
      }
    holds.emplace_back(ms, n);
  };
  rt.clock = &watch;
  f.GameOver();
  rt.clock = watch.inner;
  ASSERT_GE(holds.size(), 4u);
  EXPECT_GT(holds[0].second, 0) << "the first batch shows before the rest is drawn";
  EXPECT_GT(holds[1].second, holds[0].second);
  const auto pause = holds[holds.size() - 2], wave = holds.back();
  EXPECT_EQ(pause.first, 2000);
  EXPECT_GT(pause.second, holds[1].second) << "all the confetti stays through the pause";
  EXPECT_EQ(wave.first, 1500);
  EXPECT_EQ(wave.second, 0) << "the new wave starts on a clear screen";
}

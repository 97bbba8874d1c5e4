// The colour probe: only a block's green face strikes, one block a step, in the probes' order.
#include <functional>

#include "fixture.h"

namespace {
struct ProbeCase {
  const char* name;
  std::function<void(Game&)> setup;
  float left, top;  // the ball, 255 × 255
  int struck;       // -1: none
  float wantDX, wantDY;
};
}  // namespace

// Block 20: 600..1815 × 3120..3495; block 21: 1800..3015; block 22: 3000..4215; block 41: 600..1215 × 960..1335.
TEST(HitTest, ProbesStrikeOnlyGreenFacesInTheirOrder) {
  auto without21 = [](Game& g) { g.Strike(21); };
  const ProbeCase cases[] = {
      {"top probe in a face turns even a falling ball up", nullptr, 1000, 3400, 20, 10, -20},
      {"bottom probe in a face", nullptr, 1000, 800, 41, 10, -20},
      {"left probe in a face reverses the horizontal move", without21, 1750, 3200, 20, -10, 20},
      {"right probe in a face", without21, 2844, 3200, 22, -10, 20},
      {"top wins over the side at a corner", without21, 1600, 3300, 20, 10, -20},
      {"the red blink's block is passed through", [](Game& g) { g.f.shpBlock(20).FillColor = form::RGB(255, 0, 0); },
       1000, 3400, -1, 10, 20},
      {"a flickered colour is passed through", [](Game& g) { g.f.shpBlock(20).FillColor = form::RGB(255, 128, 0); },
       1000, 3400, -1, 10, 20},
      {"a face covered by a thick border is passed through",
       [](Game& g) {
         for (int i = 0; i <= 64; ++i) g.f.shpBlock(i).BorderWidth = 29;
       },
       1000, 3400, -1, 10, 20},
      {"black border alone does not deflect", nullptr, 1000, 3498, -1, 10, 20},
  };
  for (const ProbeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Game g;
    g.StepByHand();
    if (c.setup) c.setup(g);
    const int scoreBefore = g.f.intScore;
    g.h.ClearSounds();
    g.Play(c.left, c.top, 10, 20);
    g.f.subHitCheck();
    EXPECT_FLOAT_EQ(g.f.sngBallDX, c.wantDX);
    EXPECT_FLOAT_EQ(g.f.sngBallDY, c.wantDY);
    EXPECT_EQ(g.f.intScore, scoreBefore + (c.struck >= 0 ? 1 : 0)) << "one block at most";
    EXPECT_EQ(g.h.SoundsOf("bounce.wav"), c.struck >= 0 ? 1 : 0);
    if (c.struck >= 0) {
      EXPECT_EQ(g.f.intHitBlock, c.struck);
      EXPECT_FALSE(g.f.shpBlock(c.struck).Visible);
      EXPECT_FALSE(g.f.blnBlockUp[size_t(c.struck)]);
    }
  }
}

TEST_F(Brikkon, StrikeScoresAPointAndTheHighScoreFollows) {
  StepByHand();
  Play(1000, 3400, 0, 20);
  f.subHitCheck();
  EXPECT_EQ(f.intBlocksHit, 1);
  EXPECT_EQ(f.intScore, 1);
  EXPECT_EQ(f.intHighScore, 1);
  h.Advance(100);
  EXPECT_EQ(f.lblScore.Caption, "SCORE: 1");
  EXPECT_EQ(f.lblHighscore.Caption, "HIGHSCORE: 1");
  EXPECT_NE(h.Point(1200, 3300), kGreen) << "the struck block is gone from the window";
}

TEST_F(Brikkon, FindBlockUsesTheRectangleReachingFiveTwipsLowerAndSkipsStruckBlocks) {
  EXPECT_EQ(f.fncFindBlock(1000, 3140), 15) << "the row above reaches 5 twips into this one";
  EXPECT_EQ(f.fncFindBlock(1000, 3141), 20);
  EXPECT_EQ(f.fncFindBlock(600, 3300), 20);
  EXPECT_EQ(f.fncFindBlock(1815, 3500), 20);
  EXPECT_EQ(f.fncFindBlock(1000, 3501), frmBounce::kNoBlock);
  EXPECT_EQ(f.fncFindBlock(599, 3200), frmBounce::kNoBlock);
  EXPECT_EQ(f.fncFindBlock(1810, 3200), 20) << "the lower index wins where neighbours overlap";
  Strike(20);
  EXPECT_EQ(f.fncFindBlock(1810, 3200), 21);
}

// Green that belongs to no standing block strikes nothing: no phantom point, no block 0 counted twice.
// Being the first green probe, it still decides the step: a later probe in a real face strikes nothing.
TEST(HitTest, GreenOutsideEveryStandingBlockStrikesNothing) {
  struct Case {
    const char* name;
    float left, top;           // the ball
    float x0, y0, x1, y1;      // green drawn where no standing block is
    float phantomX, phantomY;  // the first probe that shows it
  } cases[] = {
      {"all four probes on it", 4000, 4200, 3900, 4100, 4300, 4600, 4127.5f, 4200},
      {"the top probe on it, the right probe in block 22's face", 2844, 3200, 2940, 3170, 3000, 3230, 2971.5f, 3200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game g;
    g.StepByHand();
    g.Strike(0);
    g.Strike(21);
    g.h.ClearSounds();
    g.Play(c.left, c.top, 10, 20);
    g.f.Line(c.x0, c.y0, c.x1, c.y1, kGreen, form::BF);
    ASSERT_EQ(g.h.Point(c.phantomX, c.phantomY), kGreen);
    g.f.subHitCheck();
    EXPECT_EQ(g.f.intScore, 2);
    EXPECT_EQ(g.f.intBlocksHit, 2);
    EXPECT_TRUE(g.f.shpBlock(22).Visible);
    EXPECT_FLOAT_EQ(g.f.sngBallDX, 10);
    EXPECT_FLOAT_EQ(g.f.sngBallDY, 20);
    EXPECT_EQ(g.h.SoundsOf("bounce.wav"), 0);
  }
}

// A block number outside 0..64 is the subscript error of the block table, as any bounded array's.
TEST(HitTest, AStrikeOnANumberOutsideTheBlockTableIsTheSubscriptError) {
  for (int block : {-1, 65}) {
    Game g;
    try {
      g.Strike(block);
      ADD_FAILURE() << block << " struck without an error";
    } catch (const form::detail::RuntimeFailure& e) {
      EXPECT_EQ(e.number, 9) << block;
      EXPECT_EQ(e.message, "Subscript out of range") << block;
    }
  }
}

// Game flow: lost balls, game over and the next game, the sheet clock, and the counters' limits.
#include <QAccessible>
#include <string>
#include <utility>
#include <vector>

#include "fixture.h"

TEST_F(Brikkon, LostBallKeepsTheClockTheBonusAndTheStruckBlocks) {
  h.Advance(2000);  // four ticks of the sheet clock
  ASSERT_EQ(f.intTicks, 4);
  ASSERT_EQ(f.intBonus, 176);
  StepByHand();
  Strike(5);
  Play(4000, f.Height, 0, 0);
  f.subMain();
  EXPECT_FALSE(f.blnBallHeld) << "the line is below the window's outer height, not on it";

  Play(4000, f.Height + 1, 0, 0);
  f.subMain();
  EXPECT_TRUE(f.blnBallHeld);
  EXPECT_EQ(f.intBalls, 4);
  EXPECT_FLOAT_EQ(f.shpPad.Top, 5500);
  EXPECT_EQ(f.intTicks, 4);
  EXPECT_EQ(f.intBonus, 176);
  EXPECT_FALSE(f.shpBlock(5).Visible);
  EXPECT_EQ(f.intBlocksHit, 1);
  EXPECT_EQ(f.intScore, 1);
}

TEST_F(Brikkon, FifthLostBallShowsGameOverForFiveSecondsThenAFreshGameAtTheSpeedReached) {
  struct Seen {
    std::string text;
    double at;
    bool titleShown;
  };
  std::vector<Seen> score, sheet;
  f.txtDis1.on_change = [&] { score.push_back({f.txtDis1.Text, h.Now(), f.txtDisplay.Visible}); };
  f.txtDis2.on_change = [&] { sheet.push_back({f.txtDis2.Text, h.Now(), f.txtDisplay.Visible}); };
  Strike(10);
  Strike(11);
  Strike(12);
  f.intBalls = 1;
  Play(4000, f.Height + 1, 0, 0);
  h.Advance(45);

  ASSERT_EQ(score.size(), 1u);
  EXPECT_EQ(score[0].text, "SCORE: 3");
  EXPECT_TRUE(score[0].titleShown);
  ASSERT_EQ(sheet.size(), 1u);
  EXPECT_EQ(sheet[0].text, "SHEET: 1");
  EXPECT_GE(h.Now(), 45 + 5000);
  EXPECT_EQ(f.txtDisplay.Text, "    G A M E   O V E R");
  for (form::TextBox* box : {&f.txtDisplay, &f.txtDis1, &f.txtDis2}) EXPECT_FALSE(box->Visible) << box->Name();

  EXPECT_EQ(f.intBalls, 5);
  EXPECT_EQ(f.intSheet, 1);
  EXPECT_EQ(f.intScore, 0);
  EXPECT_EQ(f.intHighScore, 3);
  EXPECT_EQ(f.Timer1.Interval, 40) << "45 shrunk once more";
  EXPECT_TRUE(f.blnBallHeld);
  for (int i = 0; i <= 64; ++i) EXPECT_TRUE(f.shpBlock(i).Visible) << i;
  h.Advance(100);
  EXPECT_EQ(f.lblHighscore.Caption, "HIGHSCORE: 3");
  EXPECT_EQ(f.lblScore.Caption, "SCORE: 0");
  EXPECT_EQ(f.lblBalls.Caption, "BALLS: 5");
}

TEST(Clock, SheetClockTextsBonusAndTimeBar) {
  struct Case {
    int ticks;
    const char* time;
    const char* bonus;
    float bar;
  } cases[] = {
      {1, " 0: 1", " 179", 43.4f}, {5, " 0: 5", " 175", 217}, {90, " 1:30", " 90", 3906}, {179, " 2:59", " 1", 7768.6f},
      {180, "AGES", " 0", 7812},   {181, "AGES", " 0", 7815}, {400, "AGES", " 0", 7815},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ticks);
    Game g;
    for (int i = 0; i < c.ticks; ++i) g.f.Timer10_Timer();
    EXPECT_EQ(g.f.txtTime.Text, c.time);
    EXPECT_EQ(g.f.txtBonus.Text, c.bonus);
    EXPECT_NEAR(g.f.shpTime.Width, c.bar, 0.1);
  }
}

TEST_F(Brikkon, SheetClockTicksEveryHalfSecond) {
  h.Advance(2600);
  EXPECT_EQ(f.intTicks, 5);
  EXPECT_EQ(f.txtTime.Text, " 0: 5");
}

// Hours of play must not end the program: the score keeps counting, the 16-bit counters stop at their top.
TEST_F(Brikkon, CountersPastTheSixteenBitRangeDoNotEndTheGame) {
  StepByHand();
  f.intScore = 32767;
  f.intHighScore = 32767;
  Strike(3);
  EXPECT_EQ(f.intScore, 32768);
  h.Advance(100);
  EXPECT_EQ(f.lblScore.Caption, "SCORE: 32768");
  EXPECT_EQ(f.lblHighscore.Caption, "HIGHSCORE: 32768");

  f.intTicks = 32767;
  f.Timer10_Timer();
  EXPECT_EQ(f.intTicks, 32767);
  EXPECT_EQ(f.txtTime.Text, "AGES");

  f.intSheet = 32767;
  f.intScore = 0;
  f.subNewSheet();
  EXPECT_EQ(f.intSheet, 32767);
}

TEST_F(Brikkon, ClosingTheWindowDuringTheGameOverWaitEndsTheProgramAtOnce) {
  f.intBalls = 1;
  Play(4000, f.Height + 1, 0, 0);
  h.CloseAt(2000);
  h.Advance(45);
  EXPECT_TRUE(h.ended());
  EXPECT_LT(h.Now(), 45 + 5000);
}

// The sheet clock counts its own half-second ticks: the wall clock stepped under a game (a time
// server, a resume from sleep) changes nothing in it. The clock, the bonus, the score and every
// bounce come as in a game under a clock that stood still.
TEST(Clock, TheWallClockSteppedUnderAGameChangesNothingInIt) {
  struct Trace {
    std::vector<std::pair<std::string, double>> sounds;
    std::string time, bonus;
    int32_t score;
    int balls;
    float bar;
    bool operator==(const Trace&) const = default;
  };
  auto play = [&](bool stepped) {
    Game g;
    g.Play(4000, 4000, 30, -40);
    g.h.AdvanceSteppingTheWallClock(40, 500, stepped);
    Trace t{{}, g.f.txtTime.Text, g.f.txtBonus.Text, g.f.intScore, g.f.intBalls, g.f.shpTime.Width};
    for (const auto& s : g.h.sounds()) t.sounds.emplace_back(s.file, s.at);
    return t;
  };
  const Trace still = play(false), stepped = play(true);
  EXPECT_EQ(still.time, " 0:40");
  ASSERT_FALSE(still.sounds.empty()) << "the ball should have bounced";
  EXPECT_TRUE(stepped == still) << "stepped: " << stepped.time << stepped.bonus << " score " << stepped.score << ", "
                                << stepped.sounds.size() << " sounds; still: " << still.time << still.bonus << " score "
                                << still.score << ", " << still.sounds.size() << " sounds";
}

// The status line, the clock and the bonus as a reader finds them: the labels by their captions,
// the two small boxes by the labels above them, with what they show.
TEST_F(Brikkon, AScreenReaderReadsTheStatusLineTheClockAndTheBonus) {
  h.Advance(600);
  const std::pair<QAccessible::Role, std::string> shown[] = {
      {QAccessible::StaticText, "SCORE: 0"}, {QAccessible::StaticText, "BALLS: 5"},
      {QAccessible::StaticText, "SHEET: 1"}, {QAccessible::StaticText, "HIGHSCORE: 0"},
      {QAccessible::StaticText, "TIME"},     {QAccessible::StaticText, "BONUS"},
  };
  for (const auto& [role, name] : shown) {
    QAccessibleInterface* o = h.Accessible(role, name);
    EXPECT_TRUE(o && !o->state().invisible) << name;
  }
  for (const auto& [name, box] : {std::pair<std::string, form::TextBox*>{"TIME", &f.txtTime}, {"BONUS", &f.txtBonus}}) {
    QAccessibleInterface* o = h.Accessible(QAccessible::EditableText, name);
    ASSERT_TRUE(o) << name;
    EXPECT_EQ(o->text(QAccessible::Value).toStdString(), box->Text.get());
    EXPECT_TRUE(o->state().readOnly) << name;
  }
  EXPECT_EQ(h.AccessibleTree().front()->text(QAccessible::Name).toStdString(), "VUZOZO");
}

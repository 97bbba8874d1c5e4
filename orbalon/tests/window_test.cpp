// The window at load, attract mode and the start of a game.
#include <QAccessible>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "support.h"

TEST(Window, OpensOnGameOverOverAnAttractGameAtWave1) {
  Game g;
  Form1& f = g.f;
  EXPECT_EQ(f.intGameState, 1);
  EXPECT_EQ(f.intWave, 1);
  EXPECT_EQ(f.intLives, 0);
  EXPECT_EQ(f.dblScore, 0);
  EXPECT_TRUE(f.lblGameOver.Visible);
  EXPECT_EQ(f.BackColor.get(), kBlack);
  EXPECT_EQ(g.h.client_width(), 627);
  EXPECT_EQ(g.h.client_height(), 436);
  EXPECT_EQ(f.intCannonX, 1);
  EXPECT_EQ(f.Image36.Left.get(), 1.0f);
  EXPECT_EQ(f.Image36.Top.get(), 400.0f);
  EXPECT_EQ(f.intMissileSpeed, 4);
  EXPECT_EQ(f.intBombCount, 10);
  EXPECT_TRUE(f.blnSoundOn);
  EXPECT_TRUE(f.mnuGame(1).Visible);
  // The design captions stay until the first label tick rewrites them.
  EXPECT_EQ(f.Label3.Caption.get(), "Score : 0");
  g.h.Advance(500);
  EXPECT_EQ(f.Label3.Caption.get(), "Score:  0");
  EXPECT_EQ(f.lblwave.Caption.get(), "Wave:  1");
  // The wave set-up played its call before the pause.
  EXPECT_EQ(g.h.SoundsOf("Sheet.wav"), 1);
}

TEST(Window, WithoutWaveOutputSoundStartsOffWhileTheMenuStaysChecked) {
  form::testing::Harness h(PROGRAM_FILES);
  h.SetWaveDevices(0);
  Form1& f = h.Start<Form1>();
  EXPECT_FALSE(f.blnCanPlay);
  EXPECT_FALSE(f.blnSoundOn);
  EXPECT_TRUE(f.mnuSound(5).Checked);
  h.Advance(3000);
  EXPECT_TRUE(h.sounds().empty());
}

TEST(Window, StartBeginsAGameAtWave1WithThreeLivesAndHidesTheMenuBar) {
  Game g;
  Form1& f = g.f;
  f.dblScore = 4200;  // left over from an attract game
  f.intWave = 3;
  g.Play();
  EXPECT_EQ(f.intGameState, 0);
  EXPECT_EQ(f.intWave, 1);
  EXPECT_EQ(f.intLives, 3);
  EXPECT_EQ(f.dblScore, 0);
  EXPECT_FALSE(f.lblGameOver.Visible);
  for (form::Menu* m : {&f.mnuGame(1), &f.mnuSkill(9), &f.mnuOptions(4), &f.mnuHelp(6), &f.mnuBombs(17),
                        &f.mnuSpeed(13), &f.mnuMissile(27), &f.mnuBombSpeed(32)})
    EXPECT_FALSE(m->Visible) << m->Name();
  // The first pass puts every invader image in formation.
  g.Pass();
  EXPECT_EQ(f.inv(0).Left.get(), 56.0f);
  EXPECT_EQ(f.inv(29).Top.get(), 257.0f);
}

TEST(Window, ADoubleClickDuringPlayOrAttractModeChangesNothing) {
  Game g;
  Form1& f = g.f;
  f.intWave = 4;
  g.h.DblClickAt(300, 250);
  EXPECT_EQ(f.intGameState, 1);
  EXPECT_EQ(f.intWave, 4);
  g.Play();
  f.intWave = 4;
  g.h.DblClickAt(300, 250);
  EXPECT_EQ(f.intGameState, 0);
  EXPECT_EQ(f.intWave, 4);
}

TEST(Window, AttractModeRunsByItselfWithoutScoring) {
  Game g;
  Form1& f = g.f;
  g.h.Advance(120000);
  EXPECT_EQ(f.dblScore, 0);
  EXPECT_NE(f.intGameState, 0);
  EXPECT_GT(g.h.SoundsOf("invader.wav"), 0) << "the autopilot should have shot something";
}

// The game runs on its own timers: the wall clock stepped under it (a time server, a resume from
// sleep) changes nothing. Formation, cannon, bombs and every sound come as under a clock that stood
// still.
TEST(Window, TheWallClockSteppedUnderTheGameChangesNothingInIt) {
  struct Trace {
    std::vector<std::pair<std::string, double>> sounds;
    form::Array<float, 0, 30> x, y;
    int cannon, wave, lives;
    double score;
    bool operator==(const Trace&) const = default;
  };
  auto play = [&](bool stepped) {
    Game g;
    g.h.AdvanceSteppingTheWallClock(40, 1000, stepped);
    const Form1& f = g.f;
    Trace t{{}, f.sngInvX, f.sngInvY, f.intCannonX, f.intWave, f.intLives, f.dblScore};
    for (const auto& s : g.h.sounds()) t.sounds.emplace_back(s.file, s.at);
    return t;
  };
  const Trace still = play(false), stepped = play(true);
  ASSERT_GT(still.sounds.size(), 10u) << "the attract game should have marched and shot";
  EXPECT_TRUE(stepped == still) << stepped.sounds.size() << " sounds against " << still.sounds.size() << ", cannon at "
                                << stepped.cannon << " against " << still.cannon;
}

// What a reader finds of the game: the score line and GAME OVER by their captions, the pictures by
// what they show, the window by the game's name (its caption is blank).
TEST(Window, AScreenReaderReadsTheScoreLineAndTheGameOver) {
  Game g;
  g.h.Advance(500);
  const std::pair<QAccessible::Role, std::string> shown[] = {
      {QAccessible::StaticText, "Wave: 1"},  {QAccessible::StaticText, "Lives: 0"},
      {QAccessible::StaticText, "Score: 0"}, {QAccessible::StaticText, "GAME OVER"},
      {QAccessible::Graphic, "Cannon"},
  };
  for (const auto& [role, name] : shown) {
    QAccessibleInterface* o = g.h.Accessible(role, name);
    EXPECT_TRUE(o && !o->state().invisible) << name;
  }
  int bases = 0, invaders = 0;
  for (QAccessibleInterface* o : g.h.AccessibleTree()) {
    if (o->role() != QAccessible::Graphic) continue;
    bases += o->text(QAccessible::Name) == "Base";
    invaders += o->text(QAccessible::Name) == "Invader";
  }
  EXPECT_EQ(bases, 5);
  EXPECT_EQ(invaders, 30);
  EXPECT_EQ(g.h.AccessibleTree().front()->text(QAccessible::Name).toStdString(), form::AppTitle());
}

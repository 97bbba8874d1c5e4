#include <cmath>

#include "radud_test_support.h"

using Casting = RadudTest;

TEST(CastSteps, StepsFollowTheRatioOfTheTwoDistances) {
  struct Case {
    const char* slot;
    int rune;
    float ratio, step_x, step_y;
  } cases[] = {
      {"past", 13, 1.75f, 57.6f, 100.8f},
      {"past", 25, 2.6666667f, 115.2f, 43.2f},
      {"present", 25, 1.4117647f, 115.2f, 81.6f},
      {"future", 21, 3000.0f, 0.04f, 120.0f},
  };
  for (const Case& c : cases) {
    form::testing::Harness h(PROGRAM_FILES);
    Form1& f = h.Start<Form1>();
    bool past = std::string(c.slot) == "past", present = std::string(c.slot) == "present";
    form::CommandButton& cast = past      ? f.cmd_Cast_Past_Rune
                                : present ? f.cmd_Cast_Present_Rune
                                          : f.cmd_Cast_Future_Rune;
    const form::Integer& rune = past ? f.Past_Rune : present ? f.Present_Rune : f.Future_Rune;
    ASSERT_TRUE(CastUntil(h, cast, rune, c.rune)) << c.slot << " " << c.rune;
    EXPECT_FLOAT_EQ(f.Glide_Ratio, c.ratio) << c.slot << " " << c.rune;
    EXPECT_FLOAT_EQ(past ? f.Past_Step_X : present ? f.Present_Step_X : f.Future_Step_X, c.step_x);
    EXPECT_FLOAT_EQ(past ? f.Past_Step_Y : present ? f.Present_Step_Y : f.Future_Step_Y, c.step_y);
    // 25 steps bring the rune onto the marker, give or take the rounding of the steps.
    int marker = past ? 26 : present ? 27 : 28;
    EXPECT_NEAR(f.img_Rune(c.rune).Top, f.Home_Top[marker], 0.01f);
    EXPECT_NEAR(f.img_Rune(c.rune).Left, f.Home_Left[marker] - (c.rune == 21 ? 1 : 0), 0.01f)
        << "a rune from the first column glides straight down, its Left moving by one twip";
  }
}

TEST_F(Casting, ForwardGlidePausesLessAfterEachStepAndTheReturnGlideNotAtAll) {
  struct Hold {
    double ms;
    float top;  // of the gliding rune as the pause begins
  };
  std::vector<Hold> holds;
  int rune = 0;
  const auto record = [&](double ms) {
    // The drawn rune is the one that has left its cell.
    for (int i = 1; i <= 25 && !rune; ++i)
      if (std::fabs(f.img_Rune(i).Top - f.Home_Top[i]) > 0.5f) rune = i;
    holds.push_back({ms, rune ? float(f.img_Rune(rune).Top) : 0.0f});
  };
  h.WatchHolds(record);
  h.Click(f.cmd_Cast_Past_Rune);
  ASSERT_EQ(holds.size(), 25u);
  ASSERT_EQ(rune, f.Past_Rune);
  float top = f.Home_Top[rune];
  for (int k = 1; k <= 25; ++k) {
    top = top + f.Past_Step_Y;
    EXPECT_NEAR(holds[k - 1].ms, Form1::kForwardGlideMs * 25 * (25 - k) / 7500, 1e-9) << k;
    EXPECT_EQ(holds[k - 1].top, top) << "step " << k << " is made before its pause";
  }

  // A recast: the old rune is home before the first pause, which is the new glide's.
  holds.clear();
  const int first = rune;
  float first_top_at_first_pause = 0;
  h.WatchHolds([&](double ms) {
    if (holds.empty()) first_top_at_first_pause = f.img_Rune(first).Top;
    record(ms);
  });
  rune = 0;
  h.Click(f.cmd_Cast_Past_Rune);
  h.WatchHolds(nullptr);
  ASSERT_EQ(holds.size(), 25u) << "no pause on the way home";
  EXPECT_NEAR(first_top_at_first_pause, f.Home_Top[first], 0.01f);
  EXPECT_EQ(rune, f.Past_Rune) << "the first pause follows the new rune's first step";
  EXPECT_NE(rune, first);
}

TEST_F(Casting, ThreeCastsAlwaysComeFromThreeDifferentRowsOverManySeeds) {
  for (int seed = 1; seed <= 60; ++seed) {
    form::Randomize(double(seed));
    h.Click(f.cmd_Cast_Past_Rune);
    h.Click(f.cmd_Cast_Present_Rune);
    h.Click(f.cmd_Cast_Future_Rune);
    std::set<int> rows{Row(f.Past_Rune), Row(f.Present_Rune), Row(f.Future_Rune)};
    EXPECT_EQ(rows.size(), 3u) << "seed " << seed << ": " << f.Past_Rune << " " << f.Present_Rune << " "
                               << f.Future_Rune;
    // A recast draws from none of the three rows, its own old one included.
    int old_rows[] = {Row(f.Past_Rune), Row(f.Present_Rune), Row(f.Future_Rune)};
    h.Click(f.cmd_Cast_Past_Rune);
    for (int r : old_rows) EXPECT_NE(Row(f.Past_Rune), r) << "seed " << seed;
    // RESET leaves some runes a hair off their cells; their rows are still their rows.
    h.Click(f.cmd_Reset);
  }
}

TEST_F(Casting, FirstCastsMayDrawAnyRuneIncludingTheBlank) {
  std::set<int> drawn;
  // The start tops are 0 until a slot's first cast, and 0 matches no cell.
  for (int seed = 1; seed <= 400 && drawn.size() < 25; ++seed) {
    f.Past_Start_Top = f.Present_Start_Top = f.Future_Start_Top = 0;
    form::Randomize(double(seed));
    f.Pick_Rune();
    drawn.insert(f.Picked_Rune);
  }
  EXPECT_EQ(drawn.size(), 25u);
  EXPECT_EQ(*drawn.begin(), 1);
  EXPECT_EQ(*drawn.rbegin(), 25);
}

TEST_F(Casting, RecastSendsTheOldRuneHomeAndBlanksTheTextFirst) {
  std::vector<std::string> texts;
  Record(f.Text1, texts);
  h.Click(f.cmd_Cast_Past_Rune);
  int first = f.Past_Rune;
  h.Click(f.cmd_Cast_Past_Rune);
  int second = f.Past_Rune;
  EXPECT_NE(Row(first), Row(second));
  EXPECT_EQ(texts, (std::vector<std::string>{f.Rune_Text(first, 1), " ", f.Rune_Text(second, 1)}));
  EXPECT_NEAR(f.img_Rune(first).Top, f.Home_Top[first], 0.01f);
  EXPECT_NEAR(f.img_Rune(first).Left, f.Home_Left[first], 0.01f);
  EXPECT_NEAR(f.img_Rune(second).Top, 4200, 0.01f);
  EXPECT_EQ(f.Past_Home, Form1::False);
}

TEST_F(Casting, GlideEndsWithTheTextOfTheSlotsKindAndTheFocusInItsBox) {
  h.Click(f.cmd_Cast_Present_Rune);
  EXPECT_EQ(f.Text2.Text.get(), f.Rune_Text(f.Present_Rune, 1));
  EXPECT_EQ(f.ActiveControl(), &f.Text2);
  h.Click(f.cmd_PresentInt);  // kind 2
  h.Click(f.cmd_PresentInt);  // kind 0
  h.Click(f.cmd_Cast_Present_Rune);
  EXPECT_EQ(f.Text2.Text.get(), f.Rune_Text(f.Present_Rune, 0)) << "a cast keeps the kind last chosen";
  h.Click(f.cmd_Cast_Future_Rune);
  EXPECT_EQ(f.ActiveControl(), &f.Text3);
  EXPECT_EQ(f.Text3.Text.get(), f.Rune_Text(f.Future_Rune, 1));
}

TEST_F(Casting, CastFromTheAboutScreenShowsTheGridFirst) {
  h.Click(f.cmd_Reset);
  ASSERT_TRUE(f.img_Splash1.Visible);
  h.Click(f.cmd_Cast_Future_Rune);
  EXPECT_FALSE(f.img_Splash1.Visible);
  EXPECT_FALSE(f.lbl_Splash2.Visible);
  EXPECT_TRUE(f.img_Rune(3).Visible);
  EXPECT_EQ(f.cmd_Reset.Caption.get(), "RESET");
  EXPECT_EQ(f.Future_Home, Form1::False);
}

TEST_F(Casting, CastDoesNothingWhileTheZoomViewIsOpen) {
  h.Click(f.img_Rune(4));
  for (form::CommandButton* b : {&f.cmd_Cast_Past_Rune, &f.cmd_Cast_Present_Rune, &f.cmd_Cast_Future_Rune})
    EXPECT_FALSE(b->Enabled);
  double before = h.Now();
  f.cmd_Cast_Past_Rune_Click();
  f.cmd_Cast_Future_Rune_Click();
  EXPECT_EQ(h.Now(), before);
  EXPECT_EQ(f.Past_Home, Form1::True);
  EXPECT_EQ(f.Future_Rune, 0);
  EXPECT_EQ(f.cmd_Reset.Caption.get(), "ABOUT");
}

TEST_F(Casting, ClicksDuringAGlideAreHandledAfterIt) {
  double start = h.Now();
  h.At(start + 100, [&] { h.Click(f.cmd_PastInt); });
  h.Click(f.cmd_Cast_Past_Rune);
  h.Advance(1);
  // Handled after the glide wrote the interpretation: the "?" then shows the phonetic value.
  EXPECT_EQ(f.Past_Kind, 2);
  EXPECT_EQ(f.Text1.Text.get(), f.Rune_Text(f.Past_Rune, 2));
}

TEST_F(Casting, ClosingTheWindowDuringAGlideEndsTheProgramAtOnce) {
  double start = h.Now();
  h.CloseAt(start + 100);
  h.Click(f.cmd_Cast_Past_Rune);
  EXPECT_TRUE(h.ended());
  EXPECT_LT(h.Now() - start, Form1::kForwardGlideMs);
}

// Seeded from the clock at load: whatever time of day the clock shows then (midnight, the day's last
// millisecond, a clock set decades off), three casts give three runes from three rows, and another
// time gives another cast.
TEST(CastingSeed, ThreeRunesFromThreeRowsAtAnyTimeTheClockShowsAtLoad) {
  struct When {
    int year, month, day, hour, minute, second, millisecond;
  } const cases[] = {{2026, 12, 13, 0, 0, 0, 0},
                     {2026, 12, 13, 23, 59, 59, 999},
                     {1970, 1, 1, 12, 0, 0, 0},
                     {2099, 12, 31, 18, 30, 0, 500}};
  std::set<std::vector<int>> casts;
  for (const When& w : cases) {
    SCOPED_TRACE(testing::Message() << w.year << "-" << w.month << "-" << w.day << " " << w.hour << ":" << w.minute);
    form::testing::Harness h(PROGRAM_FILES);
    h.SetWallClock(w.year, w.month, w.day, w.hour, w.minute, w.second, w.millisecond);
    Form1& f = h.Start<Form1>();
    h.Click(f.cmd_Cast_Past_Rune);
    h.Click(f.cmd_Cast_Present_Rune);
    h.Click(f.cmd_Cast_Future_Rune);
    const std::vector<int> cast{f.Past_Rune, f.Present_Rune, f.Future_Rune};
    std::set<int> rows;
    for (int rune : cast) {
      EXPECT_GE(rune, 1);
      EXPECT_LE(rune, 25);
      rows.insert((rune - 1) / 5);
    }
    EXPECT_EQ(rows.size(), 3u);
    casts.insert(cast);
  }
  EXPECT_GT(casts.size(), 1u) << "every time of day gave the same cast";
}
